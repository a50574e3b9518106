#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Database.h"
#include "Money.h"

namespace tolvar::server {

inline constexpr std::int64_t kMinimumPurchaseYuan = 1000;
inline constexpr std::int64_t kMaximumPurchaseYuan = 10'000'000;
inline constexpr std::int64_t kExperienceMoneyPeriodLimit = 360;

struct Product {
    std::string pid;
    std::int64_t period = 0;
    std::string lowRate, midRate, highRate;
    std::int64_t lowBound = 0, highBound = 0;  // units of 10,000 yuan
    Cents total = 0, sold = 0;

    Cents left() const { return total - sold; }
    // The tier rate of an amount in whole yuan.
    const std::string& rateFor(std::int64_t yuan) const;
};

std::vector<Product> listProducts(Database& db);
std::optional<Product> findProduct(Database& db, const std::string& pid);

// A purchase made today starts earning tomorrow and ends `period` days later.
inline std::int64_t valueDayFor(std::int64_t today) {
    return today + 1;
}

}  // namespace tolvar::server
