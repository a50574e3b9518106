#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvar::server {

using Cents = std::int64_t;

// "1234.5" -> 123450. Plain decimal only: digits with at most one point and no sign, whose value has
// at most two decimals ("100." and ".5" are fine, so are zeros after the second decimal).
std::optional<Cents> parseYuan(std::string_view text);
// Whole yuan, digits only ("0" allowed).
std::optional<std::int64_t> parseWholeYuan(std::string_view text);
// 123450 -> "1234.50"; negative values get a leading '-'.
std::string formatCents(Cents cents);
// With an explicit sign: "+10.00", "-1000.00".
std::string formatSignedCents(Cents cents);

// Interest on `principal` at `ratePercent` (decimal text such as "7.5") over `days`, rounded half up.
Cents interest(Cents principal, std::string_view ratePercent, std::int64_t days);
// The rate as hundredths of a percent ("7.5" -> 750); nullopt for malformed text.
std::optional<std::int64_t> rateHundredths(std::string_view ratePercent);

}  // namespace tolvar::server
