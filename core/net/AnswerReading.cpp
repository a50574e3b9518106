/*
 * Gives screens null-tolerant access to an answer. body() reduces the event to a pointer or null,
 * the pointer overloads of member() and text() accept that null, and missing or wrongly typed
 * members come back as null, nothing or a fallback. Pointers from here reach into the event's
 * document and last no longer than its dispatch, while the text functions return copies a screen
 * may keep.
 */
#include "core/net/AnswerReading.h"

#include "core/net/EventZKHttp.h"
#include "engine/base/Log.h"

namespace tolvar::answer {

const rapidjson::Value* body(engine::CustomEvent* ev) {
    const auto* answer = dynamic_cast<EventZKHttp*>(ev);
    // A failed request carries a JSON null, not a null pointer; both become nullptr here, so
    // callers test once.
    if (answer == nullptr || answer->body == nullptr || answer->body->IsNull()) return nullptr;
    return answer->body;
}

bool lost(engine::CustomEvent* ev) {
    const auto* answer = dynamic_cast<EventZKHttp*>(ev);
    return answer != nullptr && answer->answerLost;
}

const rapidjson::Value* member(const rapidjson::Value* object, const char* name) {
    return object == nullptr ? nullptr : member(*object, name);
}

const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    const auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

std::optional<std::string> textIfPresent(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* found = member(object, name);
    if (found == nullptr || !found->IsString()) return std::nullopt;
    return std::string(found->GetString(), found->GetStringLength());
}

std::string text(const rapidjson::Value* body, const char* name) {
    return body == nullptr ? std::string() : textIfPresent(*body, name).value_or("");
}

std::string text(const rapidjson::Value& object, const char* name, const std::string& fallback) {
    return textIfPresent(object, name).value_or(fallback);
}

void logUnknown(const rapidjson::Value* body) {
    engine::logLine("unknown server response : %s", text(body, "statusMessage").c_str());
}

}  // namespace tolvar::answer
