#pragma once

#include <string>

namespace tolvar::answer {

// The status words with which the service refuses a real name and ID-card number; the screens show
// the service's message for each.
bool isIdentityRefusal(const std::string& status);

}  // namespace tolvar::answer
