/*
 * Holds the store-independent parts: scope guards, the default send-ahead, and helpers for
 * deadlines and retries. The guards swallow DatabaseError, as an exception leaving a destructor
 * would end the process.
 */
#include "Database.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

namespace tolvar::server {

WriteTransaction::~WriteTransaction() {
    if (done_) return;
    try {
        db_.rollback();
    } catch (const DatabaseError&) {
        // A broken connection has no transaction left; the pool will not reuse it.
    }
}

void WriteTransaction::commit() {
    db_.commit();
    // Set only once the commit succeeded, so the destructor still rolls back a failed one.
    done_ = true;
}

ReadTransaction::~ReadTransaction() {
    try {
        db_.endRead();
    } catch (const DatabaseError&) {
        // Left inside its transaction, the connection is not reused.
    }
}

StartupLock::~StartupLock() {
    try {
        db_.unlockStartup();
    } catch (const DatabaseError&) {
    }
}

void Database::sendWithNext(Statement ahead, AheadCheck check) {
    try {
        check(&ahead);
    } catch (const DatabaseError&) {
        // Also reached when `check` itself throws a DatabaseError, so it can be called twice.
        check(nullptr);
        throw;
    }
}

std::string describeSeconds(std::chrono::milliseconds duration) {
    // Rounds to tenths: 2460 ms gives 25 and "2.5 s", 1960 ms gives 20 and "2 s".
    const auto tenths = (duration.count() + 50) / 100;
    return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "") + " s";
}

void pauseAfterConflict(int attempt) {
    thread_local std::minstd_rand random(std::random_device{}());
    // Attempt 1 pauses 100 to 400 microseconds; from attempt 6 on it is 3200 to 12800.
    const int ceilingMicros = 200 << std::min(attempt, 6);
    std::uniform_int_distribution<int> pause(ceilingMicros / 4, ceilingMicros);
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
}

}  // namespace tolvar::server
