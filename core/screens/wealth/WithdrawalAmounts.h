#pragma once

#include <string>

namespace tolvar {

// The last four characters of a card number, or the whole number when it is shorter.
std::string cardTail(const std::string& cardNo);
// The fee line of the withdrawal form for an available balance as the service writes it.
std::string feeText(const std::string& available);
// An amount as the receipt shows it: trailing zeros of the decimals dropped, and the point with them.
std::string receiptAmount(const std::string& yuan);

}  // namespace tolvar
