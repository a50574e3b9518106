/*
 * Turns the texts of a withdrawal into whole cents, a card number's tail and the lines shown to
 * the user.
 */
#include "core/screens/wealth/WithdrawalAmounts.h"

#include <cctype>
#include <limits>

namespace tolvar {

std::optional<long long> parseCents(const std::string& yuan) {
    const std::size_t point = yuan.find('.');
    const std::string whole = yuan.substr(0, point);
    const std::string decimals = point == std::string::npos ? "" : yuan.substr(point + 1);
    const auto digitsOnly = [](const std::string& text) {
        for (const char c : text)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        return true;
    };
    // Up to 15 digits of yuan, far inside what the cents can hold.
    if (whole.empty() || whole.size() > 15 || decimals.size() > 2 || !digitsOnly(whole) ||
        !digitsOnly(decimals))
        return std::nullopt;
    // A point needs decimals after it: "5." is refused.
    if (point != std::string::npos && decimals.empty()) return std::nullopt;
    long long cents = std::stoll(whole) * 100;
    // A single decimal counts tens of cents: "99.5" gives 9900 + 5 x 10 = 9950, "99.01" gives 9900
    // + 1 = 9901.
    if (!decimals.empty()) cents += std::stoll(decimals) * (decimals.size() == 1 ? 10 : 1);
    return cents;
}

std::string cardTail(const std::string& cardNo) {
    // The length check keeps the unsigned subtraction from wrapping.
    return cardNo.size() < 4 ? cardNo : cardNo.substr(cardNo.size() - 4);
}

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
