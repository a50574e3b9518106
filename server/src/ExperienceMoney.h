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

}  // namespace tolvar::server
