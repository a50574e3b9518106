#include "ExperienceMoney.h"

namespace tolvar::server {

void grantExperienceMoney(Database& db, std::int64_t accountId, const std::string& name, Cents amount,
                          std::int64_t now) {
    db.prepare(
          "INSERT INTO reds (account_id, name, amount_cents, state, expires_at, created_at) "
          "VALUES (?, ?, ?, '0', ?, ?)")
        .bindAll(accountId, name, amount, now + kExperienceLifetimeSeconds, now)
        .run();
}

Cents usableExperienceMoney(Database& db, std::int64_t accountId, std::int64_t now) {
    static const std::string sql = usableExperienceMoneySql("?1", "?2");
    auto sum = db.prepare(sql);
    sum.bindAll(accountId, now);
    return sum.step() ? sum.integer(0) : 0;
}

}  // namespace tolvar::server
