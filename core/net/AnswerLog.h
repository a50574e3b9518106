#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tolvar {

// The longest part of an answer the diagnostic line shows; the rest is counted, not printed.
inline constexpr std::size_t kAnswerLogBytes = 4096;

// An answer's text for the diagnostic line: the string values of members that hold credentials
// (the session's user name, passwords, verification codes) or name a person read "***", those
// holding an ID, card or mobile number "***" and their last four digits, also inside a string that
// is JSON itself; a text longer than kAnswerLogBytes is cut there with the number of bytes left out.
std::string answerForLog(std::string_view text);

}  // namespace tolvar
