#pragma once

#include <string>

namespace tolvar {

// The last four characters of a card number, or the whole number when it is shorter.
std::string cardTail(const std::string& cardNo);

}  // namespace tolvar
