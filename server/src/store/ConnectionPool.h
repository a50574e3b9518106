#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "DatabaseAddress.h"

namespace tolvar::server {

// Connections shared by the worker threads: a request leases one for as long as it runs. At most
// `limit` are open at once (a PostgreSQL server serves a bounded number); a request waits for one
// at most the address's lease deadline.
class ConnectionPool {
  public:
    class Lease {
      public:
        Lease(ConnectionPool& pool, std::unique_ptr<Database> connection)
            : pool_(&pool), connection_(std::move(connection)) {}
        Lease(Lease&& other) noexcept = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (connection_) pool_->giveBack(std::move(connection_));
        }
        Database& operator*() const { return *connection_; }
        Database* operator->() const { return connection_.get(); }

      private:
        ConnectionPool* pool_;
        std::unique_ptr<Database> connection_;
    };

    ConnectionPool(DatabaseAddress address, std::size_t limit);
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    const DatabaseAddress& address() const { return address_; }
    // An idle connection, a new one while fewer than `limit` are open, else the next one given back;
    // StoreUnavailable when none is free within the lease deadline or a new one cannot be opened.
    Lease lease();
    // Closes the idle connections, all of them once no request runs any more (a stopping service).
    void closeAll();

  private:
    void giveBack(std::unique_ptr<Database> connection);

    DatabaseAddress address_;
    std::size_t limit_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Database>> idle_;
    std::size_t open_ = 0;
};

}  // namespace tolvar::server
