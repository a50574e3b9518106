#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "Database.h"
#include "Money.h"

namespace tolvar::server {

inline constexpr const char* kEarlyRedemptionRate = "3.6";
inline constexpr std::int64_t kRedemptionDelaySeconds = 86400;
inline constexpr std::int64_t kWithdrawalDelaySeconds = 86400;
inline constexpr const char* kPendingStatus = "处理中";

// When each account next has something to settle, as this instance last read it, so that reads do not
// ask the store every time. What is added later falls due a day after it at the soonest (a
// withdrawal, a redemption), so an entry holds until its due time or a day after it was read, less a
// minute for the clocks of several instances, whichever comes first, and until the clock goes back.
class DueTimes {
  public:
    struct Next {
        std::int64_t day;      // the earliest end day of a holding
        std::int64_t instant;  // the earliest redemption, withdrawal or expiry
    };

    bool nothingDue(std::int64_t accountId, std::int64_t now, std::uint64_t clockTurns) const;
    void learn(std::int64_t accountId, std::int64_t now, Next next, std::uint64_t clockTurns);

  private:
    struct Entry {
        std::int64_t learntAt;
        Next next;
        std::uint64_t clockTurns;
    };
    static constexpr std::size_t kMostAccounts = 1 << 20;

    mutable std::mutex mutex_;
    std::unordered_map<std::int64_t, Entry> entries_;
};

// Pays out matured holdings and finished redemptions, completes withdrawals and expires experience
// money of one account, in one write transaction. Returns whether anything changed. Asks the store
// only when `dueTimes` does not know that nothing is due.
bool settleDueItems(Database& db, std::int64_t accountId, std::int64_t now, DueTimes& dueTimes,
                    std::uint64_t clockTurns);

// Income of an early redemption: the reduced rate over the days the money was invested so far.
Cents earlyRedemptionIncome(Cents principal, std::int64_t valueDay, std::int64_t today);

}  // namespace tolvar::server
