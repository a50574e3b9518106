/*
 * Counts password tries in the accounts table, with separate columns for login and trade
 * passwords. A caller takes a try, compares the hash, then reports the outcome through
 * passwordMatched or passwordFailed; the count rises when the try is taken.
 */
#include "PasswordTries.h"

namespace tolvar::server {

bool takePasswordTry(Database& db, PasswordKind kind, std::int64_t accountId, std::int64_t now) {
    db.prepare(kind == PasswordKind::Login
                   ? "UPDATE accounts SET login_failures = login_failures + 1 "
                     "WHERE id = ? AND login_locked_until <= ? AND login_failures < ?"
                   : "UPDATE accounts SET trade_failures = trade_failures + 1 "
                     "WHERE id = ? AND trade_locked_until <= ? AND trade_failures < ?")
        .bindAll(accountId, now, kPasswordTries)
        .run();
    // Test and increment are one statement, so two callers cannot both get the fifth try. A count
    // of 4 becomes 5 and succeeds; the next call changes no row.
    return db.changes() == 1;
}

void passwordMatched(Database& db, PasswordKind kind, std::int64_t accountId, std::int64_t now) {
    if (kind == PasswordKind::Login) {
        db.prepare("UPDATE accounts SET login_failures = 0 WHERE id = ?").bind(1, accountId).run();
        return;
    }
    db.prepare("UPDATE accounts SET trade_failures = 0, trade_verified_at = ? WHERE id = ?")
        .bindAll(now, accountId)
        .run();
}

bool passwordFailed(Database& db, PasswordKind kind, std::int64_t accountId, std::int64_t now) {
    if (kind == PasswordKind::Trade)
        db.prepare("UPDATE accounts SET trade_verified_at = 0 WHERE id = ?").bind(1, accountId).run();
    // Below five tries this changes nothing and the count stays. Locking also resets the count, so
    // five new tries are available once the lock ends.
    db.prepare(kind == PasswordKind::Login ? "UPDATE accounts SET login_failures = 0, login_locked_until = ? "
                                             "WHERE id = ? AND login_failures >= ?"
                                           : "UPDATE accounts SET trade_failures = 0, trade_locked_until = ? "
                                             "WHERE id = ? AND trade_failures >= ?")
        .bindAll(now + kPasswordLockSeconds, accountId, kPasswordTries)
        .run();
    return db.changes() == 1;
}

}  // namespace tolvar::server
