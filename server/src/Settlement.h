#pragma once

#include <cstdint>

#include "Database.h"
#include "Money.h"

namespace tolvar::server {

inline constexpr const char* kEarlyRedemptionRate = "3.6";
inline constexpr std::int64_t kRedemptionDelaySeconds = 86400;
inline constexpr std::int64_t kWithdrawalDelaySeconds = 86400;
inline constexpr const char* kPendingStatus = "处理中";

// Pays out matured holdings and finished redemptions, completes withdrawals and expires experience
// money of one account, in one write transaction. Returns whether anything changed.
bool settleDueItems(Database& db, std::int64_t accountId, std::int64_t now);

// Income of an early redemption: the reduced rate over the days the money was invested so far.
Cents earlyRedemptionIncome(Cents principal, std::int64_t valueDay, std::int64_t today);

}  // namespace tolvar::server
