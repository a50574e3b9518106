/*
 * Brings one account up to date: pays out holdings that have ended or whose redemption is due,
 * clears pending T movements and moves expired reds to state 4. settleDueItems first asks one
 * query whether anything is due and opens a write transaction only then. The changes commit
 * together, so a payout and the new state of its holding are stored as one.
 */
#include "Settlement.h"

#include <string>
#include <vector>

#include "BusinessClock.h"

namespace tolvar::server {
namespace {

// These conditions must match the statements in settleDueItems, or due items would be missed or a
// transaction opened for nothing. end_day is compared with the day, the other times with now.
bool anythingDue(Database& db, std::int64_t accountId, std::int64_t now, std::int64_t today) {
    auto due = db.prepare(
        "SELECT CASE WHEN EXISTS(SELECT 1 FROM holdings WHERE account_id = ?1 AND "
        "((state = 'holding' AND end_day <= ?2) OR (state = 'redeeming' AND redeem_due_at <= ?3))) "
        "OR EXISTS(SELECT 1 FROM movements WHERE account_id = ?1 AND kind = 'T' AND status = ?4 "
        "AND settle_at <= ?3) "
        "OR EXISTS(SELECT 1 FROM reds WHERE account_id = ?1 AND state = '0' AND expires_at <= ?3) "
        "THEN 1 ELSE 0 END");
    due.bindAll(accountId, today, now, std::string(kPendingStatus));
    return due.step() && due.integer(0) != 0;
}

struct DueHolding {
    std::int64_t id;
    std::int64_t period;
    Cents origin;
    Cents income;
    std::string state;
};

// Credits principal plus income, for example 1,000,000 + 5,000 = 1,005,000 cents, and moves the
// holding to a state that is not selected again. It must run inside the caller's transaction.
void payOut(Database& db, std::int64_t accountId, const DueHolding& holding, std::int64_t now) {
    const Cents payout = holding.origin + holding.income;
    db.prepare("UPDATE accounts SET balance_cents = balance_cents + ? WHERE id = ?")
        .bindAll(payout, accountId)
        .run();
    // A holding that reached its end gets a new R movement; for a redeeming one the existing R
    // movement is updated instead.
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

// Days count from valueDay: a value day of 101 and today at 111 pass 10 days to interest.
Cents earlyRedemptionIncome(Cents principal, std::int64_t valueDay, std::int64_t today) {
    return interest(principal, kEarlyRedemptionRate, today - valueDay);
}

bool settleDueItems(Database& db, std::int64_t accountId, std::int64_t now) {
    const std::int64_t today = BusinessClock::dayOf(now);
    if (!anythingDue(db, accountId, now, today)) return false;

    WriteTransaction transaction(db);
    // Holdings are selected again inside the transaction, as another run may have paid them since
    // the first check. They are read in full before payOut updates the same table.
    std::vector<DueHolding> due;
    {
        // A holding at its end is paid its income_cents; a redeeming one gets the amount already
        // stored in paid_income_cents.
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

    // Only the status is cleared here; no balance changes for these movements.
    db.prepare(
          "UPDATE movements SET status = '' WHERE account_id = ? AND kind = 'T' AND status = ? "
          "AND settle_at <= ?")
        .bindAll(accountId, std::string(kPendingStatus), now)
        .run();
    db.prepare("UPDATE reds SET state = '4' WHERE account_id = ? AND state = '0' AND expires_at <= ?")
        .bindAll(accountId, now)
        .run();
    transaction.commit();
    // True means something was due at the first check, even if another run settled it in between.
    return true;
}

}  // namespace tolvar::server
