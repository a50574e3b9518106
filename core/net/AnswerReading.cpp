#include "core/net/AnswerReading.h"

#include "core/net/EventZKHttp.h"
#include "engine/base/Log.h"

namespace tolvar::answer {

const rapidjson::Value* body(engine::CustomEvent* ev) {
    const auto* answer = dynamic_cast<EventZKHttp*>(ev);
    if (answer == nullptr || answer->body == nullptr || answer->body->IsNull()) return nullptr;
    return answer->body;
}

std::optional<std::string> textIfPresent(const rapidjson::Value& object, const char* member) {
    if (!object.IsObject()) return std::nullopt;
    const auto found = object.FindMember(member);
    if (found == object.MemberEnd() || !found->value.IsString()) return std::nullopt;
    return std::string(found->value.GetString(), found->value.GetStringLength());
}

std::string text(const rapidjson::Value* body, const char* member) {
    return body == nullptr ? std::string() : textIfPresent(*body, member).value_or("");
}

std::string text(const rapidjson::Value& object, const char* member, const std::string& fallback) {
    return textIfPresent(object, member).value_or(fallback);
}

void logUnknown(const rapidjson::Value* body) {
    engine::logLine("unknown server response : %s", text(body, "statusMessage").c_str());
}

}  // namespace tolvar::answer
