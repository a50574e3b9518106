#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvar::server {

// The characters of valid UTF-8 (no overlong forms, no surrogates, nothing beyond U+10FFFF), or
// nullopt: answers carry stored texts as they are, and a JSON reader refuses broken ones.
std::optional<std::u32string> decodeUtf8(std::string_view text);

// A text from outside that may be stored: valid UTF-8 of 1 to `maxCharacters` characters, none of
// them a control character.
bool isStorableText(std::string_view text, std::size_t maxCharacters);

}  // namespace tolvar::server
