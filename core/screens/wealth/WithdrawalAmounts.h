#pragma once

#include <string>

namespace tolvar {

// The fee line of the withdrawal form for an available balance as the service writes it.
std::string feeText(const std::string& available);
// An amount as the receipt shows it: trailing zeros of the decimals dropped, and the point with them.
std::string receiptAmount(const std::string& yuan);

}  // namespace tolvar
