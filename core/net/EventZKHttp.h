#pragma once

#include <string>

#include <rapidjson/document.h>

#include "engine/event/Event.h"

namespace tolvar {

// The end of one request, named after its endpoint path. `body` is the answer's body on success and
// a JSON null otherwise; it points into the dispatcher's memory and is valid during the dispatch only.
// `answerLost` is true when no word of the service came back (no connection, a time-out, a dropped
// connection, a status other than 200, a broken or falsely signed envelope): the service may or may not
// have acted on the request.
class EventZKHttp : public engine::CustomEvent {
  public:
    EventZKHttp(const std::string& name, const rapidjson::Value* answerBody, bool lost = false)
        : engine::CustomEvent(name), body(answerBody), answerLost(lost) {}

    const rapidjson::Value* body;
    bool answerLost;
};

}  // namespace tolvar
