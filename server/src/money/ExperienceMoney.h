#pragma once

#include <string>

#include "Database.h"
#include "Money.h"

namespace tolvar::server {

inline constexpr Cents kRegistrationBonus = 50000;
inline constexpr Cents kShareBonus = 20000;
inline constexpr std::int64_t kExperienceLifetimeSeconds = 90LL * 86400;
inline constexpr const char* kRegistrationBonusName = "注册体验金";
inline constexpr const char* kShareBonusName = "分享体验金";

// Credits experience money; it can be invested but never withdrawn. Call inside a write transaction.
void grantExperienceMoney(Database& db, std::int64_t accountId, const std::string& name, Cents amount,
                          std::int64_t now);
// Experience money that is usable now.
Cents usableExperienceMoney(Database& db, std::int64_t accountId, std::int64_t now);
// The same as a query, for a statement that reads it with other figures: `accountId` and `now` are
// what the SQL names them by (placeholders or columns).
inline std::string usableExperienceMoneySql(const std::string& accountId, const std::string& now) {
    return "SELECT COALESCE(SUM(amount_cents), 0) FROM reds WHERE account_id = " + accountId +
           " AND state = '0' AND expires_at > " + now;
}

}  // namespace tolvar::server
