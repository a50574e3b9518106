#pragma once

#include <string>

#include "core/screens/product/ZKHomeProducts.h"

// What every purchase screen agrees on about an amount in whole yuan: the accepted range, the rate tier it
// falls in and the profit it earns.
namespace tolvar::amount {

inline constexpr long long kMinimumYuan = 1000;
inline constexpr long long kMaximumYuan = 10000000;
// The tier bounds the calculator uses for every product, in units of 10,000 yuan.
inline constexpr int kCalculatorLowBound = 3;
inline constexpr int kCalculatorHighBound = 10;

// The typed text as the C library reads it: leading digits, 0 when there are none; clamped to int.
int parseYuan(const std::string& text);
// 1,000 to 10,000,000 inclusive.
bool isAccepted(long long yuan);
// The record key of the rate for `yuan`: below low x 10,000 the low rate, below high x 10,000 the middle
// one, else the high one.
ProductKey tierRateKey(long long yuan, int lowBound, int highBound);
// The tier of a product record's own bounds (`low`, `hight`).
ProductKey productTierRateKey(long long yuan, const engine::Value& record);
// The expected profit of `yuan` at `ratePercent` a year over `days`, reckoned in single precision.
float expectedProfit(int yuan, float ratePercent, int days);
// Two decimals, rounded to the nearest.
std::string moneyText(double value);
// The rate as a stream writes a float (six significant digits, no trailing zeros) and "% ".
std::string rateText(float ratePercent);
// A record's string read as a float or an int, 0 when it does not start with a number.
float recordFloat(const engine::Value& record, ProductKey key);
int recordInt(const engine::Value& record, ProductKey key);

}  // namespace tolvar::amount
