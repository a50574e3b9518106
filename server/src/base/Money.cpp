#include "Money.h"

namespace tolvar::server {
namespace {

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char ch : text)
        if (ch < '0' || ch > '9') return false;
    return true;
}

constexpr std::int64_t kMaxWholeYuan = 100'000'000'000LL;

}  // namespace

std::optional<std::int64_t> parseWholeYuan(std::string_view text) {
    if (!allDigits(text) || text.size() > 12) return std::nullopt;
    std::int64_t value = 0;
    for (const char ch : text)
        value = value * 10 + (ch - '0');
    if (value > kMaxWholeYuan) return std::nullopt;
    return value;
}

std::optional<Cents> parseYuan(std::string_view text) {
    const auto point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (whole.empty() && fraction.empty()) return std::nullopt;
    if (!fraction.empty() && !allDigits(fraction)) return std::nullopt;
    if (fraction.size() > 2) {
        if (fraction.substr(2).find_first_not_of('0') != std::string_view::npos) return std::nullopt;
        fraction = fraction.substr(0, 2);
    }
    if (whole.empty()) whole = "0";
    const auto yuan = parseWholeYuan(whole);
    if (!yuan) return std::nullopt;
    Cents cents = *yuan * 100;
    if (!fraction.empty()) cents += (fraction[0] - '0') * 10 + (fraction.size() > 1 ? fraction[1] - '0' : 0);
    return cents;
}

std::string formatCents(Cents cents) {
    const bool negative = cents < 0;
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-cents) : static_cast<std::uint64_t>(cents);
    std::string fraction = std::to_string(magnitude % 100);
    if (fraction.size() < 2) fraction.insert(0, "0");
    return (negative ? "-" : "") + std::to_string(magnitude / 100) + "." + fraction;
}

std::string formatSignedCents(Cents cents) {
    return (cents >= 0 ? "+" : "") + formatCents(cents);
}

std::optional<std::int64_t> rateHundredths(std::string_view ratePercent) {
    const auto asCents = parseYuan(ratePercent);
    if (!asCents) return std::nullopt;
    return *asCents;
}

Cents interest(Cents principal, std::string_view ratePercent, std::int64_t days) {
    const auto rate = rateHundredths(ratePercent);
    if (!rate || days <= 0 || principal <= 0) return 0;
    // principal * (rate / 10000) * days / 365; purchases are capped far below where this overflows.
    const std::int64_t denominator = 10000LL * 365;
    return (principal * *rate * days + denominator / 2) / denominator;
}

}  // namespace tolvar::server
