/*
 * Flushes a file for many threads: each takes a ticket, queues on syncing_, and returns early if a
 * sync begun after its ticket succeeded.
 */
#include "GroupSync.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Database.h"

namespace tolvar::server {

void GroupSync::sync() {
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = ++asked_;
    lock.unlock();
    const std::lock_guard syncing(syncing_);
    lock.lock();
    if (synced_ >= ticket) return;
    // Read before the flush, since later tickets may stand for writes it misses. If 2 and 3 wait
    // behind 1, ticket 2's sync covers both.
    const std::uint64_t upTo = asked_;
    lock.unlock();
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT) throw DatabaseError("cannot open " + path_ + ": " + std::strerror(errno));
    if (fd >= 0) {
        const bool synced = ::fdatasync(fd) == 0;
        const int error = errno;
        ::close(fd);
        if (!synced) throw DatabaseError("cannot sync " + path_ + ": " + std::strerror(error));
    }
    lock.lock();
    synced_ = std::max(synced_, upTo);
}

}  // namespace tolvar::server
