#include "core/screens/wealth/WithdrawalAmounts.h"

namespace tolvar {

std::string feeText(const std::string& available) {
    return "提现费用：1.00元 丨 可转出余额" + available + "元";
}

std::string receiptAmount(const std::string& yuan) {
    // Without a point the zeros belong to the number: "100" stays, while "100.00" becomes "100"
    // and "99.50" becomes "99.5".
    if (yuan.find('.') == std::string::npos) return yuan;
    std::string shown = yuan;
    while (!shown.empty() && shown.back() == '0')
        shown.pop_back();
    if (!shown.empty() && shown.back() == '.') shown.pop_back();
    return shown;
}

}  // namespace tolvar
