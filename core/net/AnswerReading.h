#pragma once

#include <optional>
#include <string>

#include <rapidjson/document.h>

#include "engine/event/Event.h"

// Reading the service's answers on screens.
namespace tolvar::answer {

// The answer body of an EventZKHttp; null when the request failed (already reported to the user).
const rapidjson::Value* body(engine::CustomEvent* ev);
// True when the request of an EventZKHttp got no word of the service: it may have acted or not.
bool lost(engine::CustomEvent* ev);
// A member of an object; null when `object` is null or not an object (the JSON library asserts on
// member access to anything else) or has no such member. Every screen reads answers through these.
const rapidjson::Value* member(const rapidjson::Value* object, const char* name);
const rapidjson::Value* member(const rapidjson::Value& object, const char* name);
// A string member of an object; nothing when the object, the member or its string type is missing.
std::optional<std::string> textIfPresent(const rapidjson::Value& object, const char* member);
// A string member of an object body; "" when the body, the member or its string type is missing.
std::string text(const rapidjson::Value* body, const char* member);
// A string member of an object; `fallback` when the member is missing or not a string.
std::string text(const rapidjson::Value& object, const char* member, const std::string& fallback);
// For a status word the screen does not handle.
void logUnknown(const rapidjson::Value* body);

}  // namespace tolvar::answer
