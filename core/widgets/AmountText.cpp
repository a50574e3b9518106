#include "core/widgets/AmountText.h"

#include <algorithm>
#include <cctype>

namespace tolvar {
namespace {

// Up to 15 digits of whole units, far inside what the smallest units can hold.
constexpr std::size_t kMaxWholeDigits = 15;

bool allDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

std::optional<long long> plainAmount(const std::string& text, int decimals) {
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const bool pointed = point != std::string::npos;
    const std::string fraction = pointed ? text.substr(point + 1) : "";
    if (whole.empty() || whole.size() > kMaxWholeDigits || !allDigits(whole) || !allDigits(fraction))
        return std::nullopt;
    if (pointed && (fraction.empty() || fraction.size() > static_cast<std::size_t>(std::max(decimals, 0))))
        return std::nullopt;
    long long amount = std::stoll(whole);
    for (int place = 0; place < decimals; ++place)
        amount =
            amount * 10 + (static_cast<std::size_t>(place) < fraction.size() ? fraction[place] - '0' : 0);
    return amount;
}

std::optional<long long> parseCents(const std::string& yuan) {
    return plainAmount(yuan, 2);
}

}  // namespace tolvar
