#pragma once

#include <string>

namespace tolvar {

// True when the POSIX extended expression `pattern` matches `text`; false when it does not, or
// when the pattern does not compile. Matching is byte-wise whatever the process locale, so a
// bracket of multi-byte characters stands for their bytes.
bool JQ_regex_match(const std::string& text, const std::string& pattern);

}  // namespace tolvar
