/*
 * Lends out database connections and takes them back when a Lease ends. open_ counts the idle, the
 * leased and those just being opened, and lease() keeps it within limit_. A Lease points back to
 * its pool, so the pool must outlive it.
 */
#include "ConnectionPool.h"

namespace tolvar::server {

ConnectionPool::ConnectionPool(DatabaseAddress address, std::size_t limit)
    : address_(std::move(address)), limit_(limit == 0 ? 1 : limit) {}

ConnectionPool::Lease ConnectionPool::lease() {
    {
        std::unique_lock lock(mutex_);
        const auto wait = address_.deadlines.leaseWait;
        if (!returned_.wait_for(lock, wait, [&] { return !idle_.empty() || open_ < limit_; }))
            throw StoreUnavailable("no store connection free within " + describeSeconds(wait));
        if (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(connection));
        }
        // Reserves the place before the lock goes, so that two threads cannot both take the last
        // one; a failed connect gives it back.
        ++open_;
    }
    // Connecting takes a round trip or more; other threads keep leasing meanwhile.
    try {
        return Lease(*this, connect(address_));
    } catch (...) {
        std::lock_guard lock(mutex_);
        --open_;
        returned_.notify_one();
        throw;
    }
}

void ConnectionPool::closeAll() {
    std::vector<std::unique_ptr<Database>> closing;
    {
        std::lock_guard lock(mutex_);
        // Swapped out, so that the connections close after the mutex is released. With 5 open and
        // 3 idle, open_ becomes 2.
        closing.swap(idle_);
        open_ -= closing.size();
    }
}

void ConnectionPool::giveBack(std::unique_ptr<Database> connection) {
    const bool keep = connection->reusable();
    if (!keep) connection.reset();
    std::lock_guard lock(mutex_);
    if (keep)
        idle_.push_back(std::move(connection));
    else
        --open_;
    returned_.notify_one();
}

}  // namespace tolvar::server
