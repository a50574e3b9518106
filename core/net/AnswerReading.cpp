/*
 * Unpacks answer events for callers. The body getter reduces the bad cases to null, and the text
 * readers take a null body, a non-object or a wrongly typed member without failing.
 */
#include "core/net/AnswerReading.h"

#include "core/net/EventZKHttp.h"
#include "engine/base/Log.h"

namespace tolvar::answer {

const rapidjson::Value* body(engine::CustomEvent* ev) {
    // The cast gives null for a null event as well as for one of another type.
    const auto* answer = dynamic_cast<EventZKHttp*>(ev);
    if (answer == nullptr || answer->body == nullptr || answer->body->IsNull()) return nullptr;
    return answer->body;
}

std::string text(const rapidjson::Value* body, const char* member) {
    if (body == nullptr || !body->IsObject()) return {};
    const auto found = body->FindMember(member);
    if (found == body->MemberEnd() || !found->value.IsString()) return {};
    // The explicit length keeps a string with an embedded NUL whole.
    return {found->value.GetString(), found->value.GetStringLength()};
}

std::string text(const rapidjson::Value& object, const char* member, const std::string& fallback) {
    // FindMember may be called on an object only, so other types leave here.
    if (!object.IsObject()) return fallback;
    const auto found = object.FindMember(member);
    if (found == object.MemberEnd() || !found->value.IsString()) return fallback;
    return {found->value.GetString(), found->value.GetStringLength()};
}

void logUnknown(const rapidjson::Value* body) {
    engine::logLine("unknown server response : %s", text(body, "statusMessage").c_str());
}

}  // namespace tolvar::answer
