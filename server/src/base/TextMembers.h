#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tolvar::server {

// What the payment provider and its simulation are sent: one JSON object whose text members are the
// fields; members of other types are ignored.
struct TextMembers {
    enum class Outcome { Read, Malformed, TooDeep };
    Outcome outcome = Outcome::Malformed;
    std::map<std::string, std::string> fields;
};

// Objects and arrays nested deeper than this are refused: no body the service reads nests at all.
inline constexpr int kMaxJsonDepth = 8;

// Reads the object without recursion and stops at the first level beyond kMaxJsonDepth, so a
// body of nothing but brackets costs neither stack nor memory.
TextMembers readTextMembers(std::string_view json);

}  // namespace tolvar::server
