/*
 * Tells new request signatures from repeated ones by inserting them into a table that holds each
 * once. Callers of admit() join the open batch and block; a single writer thread swaps that batch
 * out, stores it and wakes them, so parallel requests share a write. The mutex guards the open
 * batch and the flags, but is released while the database works.
 */
#include "ReplayGuard.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "SqliteDatabase.h"

namespace tolvar::server {
namespace {

bool inMemory(const DatabaseAddress& address) {
    return address.store == DatabaseAddress::Store::Sqlite &&
           (address.location.empty() || address.location == ":memory:");
}

// "INSERT ... VALUES (?, ?), (?, ?) ... ON CONFLICT DO NOTHING RETURNING signature": the rows that
// were new come back, each once, also when a batch holds one signature twice.
std::string insertSql(std::size_t rows) {
    std::string sql = "INSERT INTO seen_requests (signature, expires_at) VALUES ";
    for (std::size_t i = 0; i < rows; ++i)
        sql += i == 0 ? "(?, ?)" : ", (?, ?)";
    return sql + " ON CONFLICT DO NOTHING RETURNING signature";
}

}  // namespace

std::string ReplayGuard::sqliteFileBeside(const std::string& path) {
    return path + "-seen";
}

ReplayGuard::ReplayGuard(std::int64_t windowSeconds, DatabaseAddress address)
    : window_(windowSeconds), address_(std::move(address)), writer_([this] { writeBatches(); }) {}

ReplayGuard::~ReplayGuard() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_one();
    writer_.join();
}

bool ReplayGuard::admit(const std::string& signature, std::int64_t sentAt, std::int64_t now) {
    std::unique_lock lock(mutex_);
    // This reference keeps the batch alive after the writer has replaced open_.
    const std::shared_ptr<Batch> batch = open_;
    const std::size_t index = batch->signatures.size();
    batch->signatures.push_back(signature);
    // With sentAt 1000, a window of 300 and a margin of 60, the row expires at 1360 and is purged
    // only once now is past that.
    batch->expiresAt.push_back(sentAt + window_ + kClockMarginSeconds);
    latestNow_ = std::max(latestNow_, now);
    // A busy writer takes this batch next without being woken.
    if (writerWaiting_) work_.notify_one();
    batch->stored.wait(lock, [&] { return batch->done; });
    // A signature that could not be stored is never reported as new; the caller gets an exception
    // instead.
    if (!batch->failure.empty()) throw DatabaseError(batch->failure);
    return batch->fresh[index];
}

std::unique_ptr<Database> ReplayGuard::openStore() const {
    if (address_.store == DatabaseAddress::Store::Postgres) return connect(address_);
    auto db = SqliteDatabase::open(inMemory(address_) ? ":memory:" : sqliteFileBeside(address_.location));
    // Only this writer uses the file: it keeps the lock instead of taking it for every batch.
    db->execScript(
        "PRAGMA locking_mode=EXCLUSIVE; CREATE TABLE IF NOT EXISTS seen_requests (signature TEXT NOT NULL "
        "PRIMARY KEY, "
        "expires_at INTEGER NOT NULL); "
        "CREATE INDEX IF NOT EXISTS seen_requests_by_expiry ON seen_requests(expires_at);");
    return db;
}

void ReplayGuard::store(Database& db, Batch& batch) {
    const std::size_t count = batch.signatures.size();
    batch.fresh.assign(count, false);
    for (std::size_t first = 0; first < count; first += kRowsPerStatement) {
        const std::size_t rows = std::min(kRowsPerStatement, count - first);
        auto insert = db.prepare(insertSql(rows));
        // Parameters count from 1, two per row: row 0 binds 1 and 2, row 1 binds 3 and 4.
        for (std::size_t row = 0; row < rows; ++row)
            insert.bind(static_cast<int>(2 * row + 1), batch.signatures[first + row])
                .bind(static_cast<int>(2 * row + 2), batch.expiresAt[first + row]);
        std::unordered_set<std::string> inserted;
        while (insert.step())
            inserted.insert(insert.text(0));
        // erase() succeeds once per returned signature. For a, b, a with b already stored, only a
        // comes back, and fresh becomes true, false, false.
        for (std::size_t row = first; row < first + rows; ++row)
            batch.fresh[row] = inserted.erase(batch.signatures[row]) != 0;
    }
}

void ReplayGuard::writeBatches() {
    std::unique_ptr<Database> db;
    std::int64_t nextPurge = 0;
    std::unique_lock lock(mutex_);
    while (true) {
        writerWaiting_ = true;
        work_.wait(lock, [&] { return stopping_ || !open_->signatures.empty(); });
        writerWaiting_ = false;
        // Tests for an empty batch rather than stopping_, so requests still waiting at shutdown
        // are stored before the thread ends.
        if (open_->signatures.empty()) return;
        // Swapped under the lock: later callers join the new batch, and nobody appends to this one
        // while it is stored.
        const std::shared_ptr<Batch> batch = std::exchange(open_, std::make_shared<Batch>());
        const std::int64_t now = latestNow_;
        lock.unlock();
        try {
            if (!db || !db->reusable()) db = openStore();
            if (now >= nextPurge) {
                db->prepare("DELETE FROM seen_requests WHERE expires_at < ?").bind(1, now).run();
                nextPurge = now + kPurgeIntervalSeconds;
            }
            store(*db, *batch);
        } catch (const std::exception& error) {
            // Written without the lock, which works because callers read it only after done is set
            // under the lock. Dropping the connection makes the next batch open a new one.
            batch->failure = std::string("replay guard: ") + error.what();
            db.reset();
        }
        lock.lock();
        batch->done = true;
        batch->stored.notify_all();
    }
}

}  // namespace tolvar::server
