/*
 * Turns typed or recorded text into whole yuan, picks the rate key for an amount and reckons its
 * profit. recordInt goes through parseYuan, so a record's tier bounds are clamped just like a
 * typed amount.
 */
#include "core/screens/product/AmountRules.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace tolvar::amount {

int parseYuan(const std::string& text) {
    // strtoll saturates at its own limits, so even a thirty-digit number ends up as INT_MAX.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

bool isAccepted(long long yuan) {
    return yuan >= kMinimumYuan && yuan <= kMaximumYuan;
}

ProductKey tierRateKey(long long yuan, int lowBound, int highBound) {
    // With bounds 3 and 10, 29,999 is low, 30,000 middle and 100,000 high. Widening before the
    // multiplication keeps a large bound from overflowing int.
    if (yuan < static_cast<long long>(lowBound) * 10000) return PRODUCT_L_RATE;
    if (yuan < static_cast<long long>(highBound) * 10000) return PRODUCT_M_RATE;
    return PRODUCT_H_RATE;
}

ProductKey productTierRateKey(long long yuan, const engine::Value& record) {
    return tierRateKey(yuan, recordInt(record, PRODUCT_LOW), recordInt(record, PRODUCT_HIGHT));
}

float expectedProfit(int yuan, float ratePercent, int days) {
    // 10,000 yuan at 7.3 percent for 50 days: 10,000 x 0.073 x 50 / 365 = 100.
    return (static_cast<float>(yuan) * (ratePercent / 100)) * (static_cast<float>(days) / 365);
}

std::string moneyText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string rateText(float ratePercent) {
    std::ostringstream text;
    text << ratePercent << "% ";
    return text.str();
}

float recordFloat(const engine::Value& record, ProductKey key) {
    return std::strtof(productField(record, key).c_str(), nullptr);
}

int recordInt(const engine::Value& record, ProductKey key) {
    return parseYuan(productField(record, key));
}

}  // namespace tolvar::amount
