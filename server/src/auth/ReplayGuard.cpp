#include "ReplayGuard.h"

#include <algorithm>
#include <utility>

#include "Database.h"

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

constexpr std::int64_t kPurgeIntervalSeconds = 30;
constexpr std::size_t kRowsPerStatement = 64;

}  // namespace

struct ReplayGuard::Batch {
    std::vector<std::string> signatures;
    std::vector<std::int64_t> expiresAt;
    std::vector<bool> fresh;
    bool done = false;
    std::string failure;
    bool unavailable = false;  // the store did not answer in time: the request may try again
};

std::string ReplayGuard::sqliteFileBeside(const std::string& path) {
    return path + "-seen";
}

ReplayGuard::ReplayGuard(std::int64_t windowSeconds, DatabaseAddress address, Start start, std::int64_t now)
    : window_(windowSeconds), address_(std::move(address)) {
    if (address_.store != DatabaseAddress::Store::Sqlite || inMemory(address_)) return;
    // A signature is kept at most this long after it was written: sent a window ahead, kept a window
    // and the margin after.
    const std::int64_t longest = 2 * window_ + kClockMarginSeconds;
    log_ = std::make_unique<SignatureLog>(sqliteFileBeside(address_.location), longest, now,
                                          start == Start::Fresh);
    for (const auto& entry : log_->takeLoaded())
        remember(entry.signature, entry.expiresAt, now);
    if (start == Start::Existing && !log_->foundAtStart()) refuseBefore_ = now;
}

ReplayGuard::~ReplayGuard() = default;

bool ReplayGuard::admit(const std::string& signature, std::int64_t sentAt, std::int64_t now, bool durable,
                        Database* connection) {
    if (sentAt < refuseBefore_) return false;
    const std::int64_t expiresAt = sentAt + window_ + kClockMarginSeconds;
    if (!remember(signature, expiresAt, now)) return false;
    try {
        if (log_) log_->append(signature, expiresAt, now, durable);
        if (address_.store == DatabaseAddress::Store::Postgres) {
            if (durable || !connection) return storeShared(signature, expiresAt, now);
            sendShared(*connection, signature, expiresAt, now);
        }
    } catch (const DatabaseError&) {
        // Not kept, so not answered: the same request may come again.
        forget(signature);
        throw;
    }
    return true;
}

void ReplayGuard::sendShared(Database& connection, const std::string& signature, std::int64_t expiresAt,
                             std::int64_t now) {
    purgeShared(connection, now);
    static const std::string oneRow = insertSql(1);
    auto insert = connection.prepare(oneRow);
    insert.bind(1, signature).bind(2, expiresAt);
    connection.sendWithNext(std::move(insert), [this, signature](Statement* rows) {
        if (!rows) {
            forget(signature);
            return;
        }
        if (!rows->step()) throw ReplayedElsewhere();
        noteFailure(std::nullopt);
    });
}

void ReplayGuard::purgeShared(Database& connection, std::int64_t now) {
    std::int64_t due = nextPurge_.load();
    if (now < due || !nextPurge_.compare_exchange_strong(due, now + kPurgeIntervalSeconds)) return;
    connection.prepare("DELETE FROM seen_requests WHERE expires_at < ?").bind(1, now).run();
}

void ReplayGuard::forget(const std::string& signature) {
    std::lock_guard lock(memoryMutex_);
    seen_.erase(signature);
}

bool ReplayGuard::remember(const std::string& signature, std::int64_t expiresAt, std::int64_t now) {
    std::lock_guard lock(memoryMutex_);
    forgetExpired(now);
    if (!seen_.insert(signature).second) return false;
    byExpiry_[expiresAt].push_back(signature);
    return true;
}

void ReplayGuard::forgetExpired(std::int64_t now) {
    while (!byExpiry_.empty() && byExpiry_.begin()->first < now) {
        for (const auto& signature : byExpiry_.begin()->second)
            seen_.erase(signature);
        byExpiry_.erase(byExpiry_.begin());
    }
}

// Adds the signature to the open batch. The first request that finds no batch being written writes
// the open one, its own signature among them; the others wait for their batch's answer.
bool ReplayGuard::storeShared(const std::string& signature, std::int64_t expiresAt, std::int64_t now) {
    std::unique_lock lock(sharedMutex_);
    if (!open_) open_ = std::make_shared<Batch>();
    const std::shared_ptr<Batch> batch = open_;
    const std::size_t index = batch->signatures.size();
    batch->signatures.push_back(signature);
    batch->expiresAt.push_back(expiresAt);
    while (!batch->done) {
        if (sharedWriting_) {
            sharedDone_.wait(lock);
            continue;
        }
        sharedWriting_ = true;
        const std::shared_ptr<Batch> taken = std::exchange(open_, nullptr);
        lock.unlock();
        try {
            writeShared(*taken, now);
            noteFailure(std::nullopt);
        } catch (const std::exception& error) {
            taken->failure = std::string("replay guard: ") + error.what();
            taken->unavailable = dynamic_cast<const StoreUnavailable*>(&error) != nullptr;
            shared_.reset();
            noteFailure(taken->failure);
        }
        lock.lock();
        taken->done = true;
        sharedWriting_ = false;
        sharedDone_.notify_all();
    }
    if (batch->unavailable) throw StoreUnavailable(batch->failure);
    if (!batch->failure.empty()) throw DatabaseError(batch->failure);
    return batch->fresh[index];
}

void ReplayGuard::writeShared(Batch& batch, std::int64_t now) {
    if (!shared_ || !shared_->reusable()) shared_ = connect(address_);
    purgeShared(*shared_, now);
    const std::size_t count = batch.signatures.size();
    batch.fresh.assign(count, false);
    for (std::size_t first = 0; first < count; first += kRowsPerStatement) {
        const std::size_t rows = std::min(kRowsPerStatement, count - first);
        auto insert = shared_->prepare(insertSql(rows));
        for (std::size_t row = 0; row < rows; ++row)
            insert.bind(static_cast<int>(2 * row + 1), batch.signatures[first + row])
                .bind(static_cast<int>(2 * row + 2), batch.expiresAt[first + row]);
        std::unordered_set<std::string> inserted;
        while (insert.step())
            inserted.insert(insert.text(0));
        for (std::size_t row = first; row < first + rows; ++row)
            batch.fresh[row] = inserted.erase(batch.signatures[row]) != 0;
    }
}

void ReplayGuard::noteFailure(std::optional<std::string> failure) {
    std::lock_guard lock(failureMutex_);
    failure_ = std::move(failure);
}

std::optional<std::string> ReplayGuard::persistenceFailure() const {
    if (log_) return log_->failure();
    std::lock_guard lock(failureMutex_);
    return failure_;
}

}  // namespace tolvar::server
