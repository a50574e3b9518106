#include "PasswordTries.h"

#include <chrono>
#include <thread>

namespace tolvar::server {
namespace {

// Time to wait for a try under way to end: many hash comparisons, far less than a client waits.
constexpr auto kTryWaitLimit = std::chrono::seconds(10);
constexpr auto kTryPollInterval = std::chrono::milliseconds(5);

// The statement for one kind: each "@" becomes the prefix of that kind's columns.
std::string forKind(PasswordKind kind, const std::string& sql) {
    const std::string prefix = kind == PasswordKind::Login ? "login_" : "trade_";
    std::string out;
    for (std::size_t at = 0; at < sql.size();) {
        const std::size_t mark = sql.find('@', at);
        if (mark == std::string::npos) {
            out += sql.substr(at);
            break;
        }
        out += sql.substr(at, mark - at) + prefix;
        at = mark + 1;
    }
    return out;
}

std::string releasedTry(PasswordKind kind) {
    return forKind(kind,
                   "@tries_under_way = CASE WHEN @tries_under_way > 0 THEN @tries_under_way - 1 ELSE 0 END");
}

bool isLocked(Database& db, PasswordKind kind, std::int64_t accountId, std::int64_t now) {
    auto row = db.prepare(forKind(kind, "SELECT @locked_until FROM accounts WHERE id = ?"));
    row.bind(1, accountId);
    return row.step() && row.integer(0) > now;
}

// Tries a crash or a lost connection left under way end once none was taken for a while.
void dropAbandonedTries(Database& db, PasswordKind kind, std::int64_t accountId, std::int64_t now) {
    db.prepare(forKind(kind,
                       "UPDATE accounts SET @tries_under_way = 0 "
                       "WHERE id = ? AND @tries_under_way > 0 AND @tries_taken_at < ?"))
        .bindAll(accountId, now - kAbandonedTrySeconds)
        .run();
}

}  // namespace

bool takePasswordTry(Database& db, PasswordKind kind, std::int64_t accountId, std::int64_t now) {
    const auto deadline = std::chrono::steady_clock::now() + kTryWaitLimit;
    for (;;) {
        db.prepare(forKind(kind,
                           "UPDATE accounts SET @tries_under_way = @tries_under_way + 1, "
                           "@tries_taken_at = ? WHERE id = ? AND @locked_until <= ? AND "
                           "@failures + @tries_under_way < ?"))
            .bindAll(now, accountId, now, kPasswordTries)
            .run();
        if (db.changes() == 1) return true;
        if (isLocked(db, kind, accountId, now)) return false;
        dropAbandonedTries(db, kind, accountId, now);
        if (std::chrono::steady_clock::now() >= deadline)
            throw DatabaseError("the password tries of an account stayed in use");
        std::this_thread::sleep_for(kTryPollInterval);
    }
}

void passwordMatched(Database& db, PasswordKind kind, std::int64_t accountId, std::int64_t now) {
    if (kind == PasswordKind::Login) {
        db.prepare("UPDATE accounts SET login_failures = 0, " + releasedTry(kind) + " WHERE id = ?")
            .bind(1, accountId)
            .run();
        return;
    }
    db.prepare("UPDATE accounts SET trade_failures = 0, trade_verified_at = ?, " + releasedTry(kind) +
               " WHERE id = ?")
        .bindAll(now, accountId)
        .run();
}

bool passwordFailed(Database& db, PasswordKind kind, std::int64_t accountId, std::int64_t now) {
    if (kind == PasswordKind::Trade)
        db.prepare("UPDATE accounts SET trade_verified_at = 0 WHERE id = ?").bind(1, accountId).run();
    // One statement counts the wrong try and locks at the fifth: its right-hand sides all see the
    // row as it was.
    db.prepare(
          forKind(kind, "UPDATE accounts SET " + releasedTry(kind) +
                            ", @failures = CASE WHEN @failures + 1 >= ? THEN 0 ELSE @failures + 1 END"
                            ", @locked_until = CASE WHEN @failures + 1 >= ? THEN ? ELSE @locked_until END "
                            "WHERE id = ?"))
        .bindAll(kPasswordTries, kPasswordTries, now + kPasswordLockSeconds, accountId)
        .run();
    return isLocked(db, kind, accountId, now);
}

}  // namespace tolvar::server
