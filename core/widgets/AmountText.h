#pragma once

#include <optional>
#include <string>

namespace tolvar {

// What an amount field holds when it holds a plain amount: digits, then optionally a point and one to
// `decimals` digits ("100", "99.01" with two). The amount in units of the last decimal (hundredths
// of a yuan with two); empty for anything else ("100.123", "100.", ".5", "1e3", " 100", "-5").
std::optional<long long> plainAmount(const std::string& text, int decimals);

// A plain amount of yuan with at most two decimals, in cents.
std::optional<long long> parseCents(const std::string& yuan);

}  // namespace tolvar
