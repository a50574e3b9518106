/*
 * Builds the state the endpoints share and picks the thread pool for store work. Members are
 * initialised in the order the header declares them, so config_ is filled before the guard, the
 * pools and the health check read it.
 */
#include "ServerContext.h"

#include <ctime>

namespace tolvar::server {

void CodeOutbox::deliver(const std::string& mobileNo, const std::string& busiType, const std::string& code) {
    std::lock_guard lock(mutex_);
    // A later code for the same number and type replaces the earlier one.
    codes_[mobileNo + "/" + busiType] = code;
}

std::optional<std::string> CodeOutbox::latest(const std::string& mobileNo,
                                              const std::string& busiType) const {
    std::lock_guard lock(mutex_);
    const auto found = codes_.find(mobileNo + "/" + busiType);
    if (found == codes_.end()) return std::nullopt;
    return found->second;
}

ServerContext::ServerContext(ServerConfig config, std::string codeKey, std::string providerKey)
    : config_(std::move(config)),
      codeKey_(std::move(codeKey)),
      providerKey_(std::move(providerKey)),
      replayGuard_(kRequestWindowSeconds, config_.database,
                   config_.freshStore ? ReplayGuard::Start::Fresh : ReplayGuard::Start::Existing,
                   std::time(nullptr)),
      connections_(config_.database, config_.connectionLimit),
      // Derivations yield to the listeners, so that reads are answered at once during a burst of logins.
      passwordWork_(config_.passwordThreads, 5),
      storeWork_(config_.storeThreads),
      health_({databaseProbe(config_.database), replayGuardProbe(replayGuard_)}, config_.healthDeadline, log_,
              metrics_) {}

// The condition covers the whole "or": on SQLite a write gets storeWork_ and a read null, on
// Postgres both get storeWork_.
WorkPool* ServerContext::storeWorkFor(bool writes) {
    return writes || config_.database.store == DatabaseAddress::Store::Postgres ? &storeWork_ : nullptr;
}

}  // namespace tolvar::server
