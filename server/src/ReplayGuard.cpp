#include "ReplayGuard.h"

namespace tolvar::server {

bool ReplayGuard::admit(Database& db, const std::string& signature, std::int64_t sentAt, std::int64_t now) {
    std::int64_t due = nextPurge_.load();
    if (now >= due && nextPurge_.compare_exchange_strong(due, now + kPurgeIntervalSeconds))
        db.prepare("DELETE FROM seen_requests WHERE expires_at < ?").bind(1, now).run();
    db.prepare("INSERT INTO seen_requests (signature, expires_at) VALUES (?, ?) ON CONFLICT DO NOTHING")
        .bindAll(signature, sentAt + window_ + kClockMarginSeconds)
        .run();
    return db.changes() == 1;
}

}  // namespace tolvar::server
