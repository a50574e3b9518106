#include "Settlement.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "BusinessClock.h"

namespace tolvar::server {
namespace {

// The earliest of each kind of item still to settle; the largest value where there is none.
DueTimes::Next nextDue(Database& db, std::int64_t accountId) {
    auto due = db.prepare(
        "SELECT (SELECT MIN(end_day) FROM holdings WHERE account_id = ?1 AND state = 'holding'), "
        "(SELECT MIN(redeem_due_at) FROM holdings WHERE account_id = ?1 AND state = 'redeeming'), "
        "(SELECT MIN(settle_at) FROM movements WHERE account_id = ?1 AND kind = 'T' AND status = ?2), "
        "(SELECT MIN(expires_at) FROM reds WHERE account_id = ?1 AND state = '0')");
    due.bindAll(accountId, std::string(kPendingStatus));
    constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
    DueTimes::Next next{kNever, kNever};
    if (!due.step()) return next;
    if (!due.isNull(0)) next.day = due.integer(0);
    for (int column = 1; column <= 3; ++column)
        if (!due.isNull(column)) next.instant = std::min(next.instant, due.integer(column));
    return next;
}

struct DueHolding {
    std::int64_t id;
    std::int64_t period;
    Cents origin;
    Cents income;
    std::string state;
};

void payOut(Database& db, std::int64_t accountId, const DueHolding& holding, std::int64_t now) {
    const Cents payout = holding.origin + holding.income;
    db.prepare("UPDATE accounts SET balance_cents = balance_cents + ? WHERE id = ?")
        .bindAll(payout, accountId)
        .run();
    if (holding.state == "holding") {
        db.prepare(
              "UPDATE holdings SET state = 'matured', paid_income_cents = income_cents, settled_at = ? "
              "WHERE id = ?")
            .bindAll(now, holding.id)
            .run();
        db.prepare(
              "INSERT INTO movements (account_id, kind, title, cash_cents, trade_cents, period, holding_id, "
              "created_at) VALUES (?, 'R', ?, ?, ?, ?, ?, ?)")
            .bindAll(accountId, "到期赎回" + std::to_string(holding.period) + "天产品", payout, payout,
                     holding.period, holding.id, now)
            .run();
    } else {
        db.prepare("UPDATE holdings SET state = 'redeemed', settled_at = ? WHERE id = ?")
            .bindAll(now, holding.id)
            .run();
        db.prepare("UPDATE movements SET cash_cents = ?, status = '' WHERE holding_id = ? AND kind = 'R'")
            .bindAll(payout, holding.id)
            .run();
    }
}

}  // namespace

Cents earlyRedemptionIncome(Cents principal, std::int64_t valueDay, std::int64_t today) {
    return interest(principal, kEarlyRedemptionRate, today - valueDay);
}

bool DueTimes::nothingDue(std::int64_t accountId, std::int64_t now, std::uint64_t clockTurns) const {
    // Instances' clocks may differ by a minute, as the replay guard allows.
    constexpr std::int64_t kSoonestNewDue = std::min(kRedemptionDelaySeconds, kWithdrawalDelaySeconds) - 60;
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(accountId);
    if (found == entries_.end()) return false;
    const Entry& entry = found->second;
    return entry.clockTurns == clockTurns && now >= entry.learntAt && now < entry.learntAt + kSoonestNewDue &&
           now < entry.next.instant && BusinessClock::dayOf(now) < entry.next.day;
}

void DueTimes::learn(std::int64_t accountId, std::int64_t now, Next next, std::uint64_t clockTurns) {
    std::lock_guard lock(mutex_);
    if (entries_.size() >= kMostAccounts) entries_.clear();
    entries_[accountId] = Entry{now, next, clockTurns};
}

bool settleDueItems(Database& db, std::int64_t accountId, std::int64_t now, DueTimes& dueTimes,
                    std::uint64_t clockTurns) {
    if (dueTimes.nothingDue(accountId, now, clockTurns)) return false;
    const std::int64_t today = BusinessClock::dayOf(now);
    const DueTimes::Next next = nextDue(db, accountId);
    if (next.day > today && next.instant > now) {
        dueTimes.learn(accountId, now, next, clockTurns);
        return false;
    }

    WriteTransaction transaction(db);
    std::vector<DueHolding> due;
    {
        auto holdings = db.prepare(
            "SELECT id, period, origin_cents, CASE state WHEN 'holding' THEN income_cents ELSE "
            "paid_income_cents "
            "END, state FROM holdings WHERE account_id = ? AND "
            "((state = 'holding' AND end_day <= ?) OR (state = 'redeeming' AND redeem_due_at <= ?))");
        holdings.bindAll(accountId, today, now);
        while (holdings.step())
            due.push_back({holdings.integer(0), holdings.integer(1), holdings.integer(2), holdings.integer(3),
                           holdings.text(4)});
    }
    for (const auto& holding : due)
        payOut(db, accountId, holding, now);

    db.prepare(
          "UPDATE movements SET status = '' WHERE account_id = ? AND kind = 'T' AND status = ? "
          "AND settle_at <= ?")
        .bindAll(accountId, std::string(kPendingStatus), now)
        .run();
    db.prepare("UPDATE reds SET state = '4' WHERE account_id = ? AND state = '0' AND expires_at <= ?")
        .bindAll(accountId, now)
        .run();
    transaction.commit();
    return true;
}

}  // namespace tolvar::server
