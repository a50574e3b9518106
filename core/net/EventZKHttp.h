#pragma once

#include <string>

#include <rapidjson/document.h>

#include "engine/event/Event.h"

namespace tolvar {

// The end of one request, named after its endpoint path. `body` is the answer's body on success and
// a JSON null otherwise; it points into the dispatcher's memory and is valid during the dispatch only.
class EventZKHttp : public engine::CustomEvent {
  public:
    EventZKHttp(const std::string& name, const rapidjson::Value* answerBody)
        : engine::CustomEvent(name), body(answerBody) {}

    const rapidjson::Value* body;
};

}  // namespace tolvar
