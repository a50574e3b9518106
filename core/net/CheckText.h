#pragma once

#include <string>

#include <rapidjson/document.h>

namespace tolvar {

// The compact text an answer's check value is computed over. Both sides write it from a parsed value,
// so whitespace and number spelling in the transmitted text do not matter, only the values do.
std::string writeCheckText(const rapidjson::Value& value);
// md5hex of that text, computed while it is written, so a large answer is never copied whole.
std::string checkTextMd5Hex(const rapidjson::Value& value);

}  // namespace tolvar
