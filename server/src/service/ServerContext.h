#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "BusinessClock.h"
#include "ConnectionPool.h"
#include "RequestAuth.h"
#include "ServiceLog.h"
#include "ServiceMetrics.h"
#include "Settlement.h"
#include "StoreHealth.h"
#include "WorkPool.h"

namespace tolvar::server {

struct ServerConfig {
    std::string dataDir;
    std::string signingKey;
    std::string publicApiBase;  // used in addresses the service hands out (payment notification)
    std::string publicWebBase;  // bank logos, contract pages, download page
    std::string latestVersion = "1.0.0";
    // A development start: the test hooks and the simulated payment provider exist.
    bool development = false;
    // A share code is accepted only this long after the account's registration (`share_code_window_minutes`).
    std::int64_t shareCodeWindowSeconds = 30 * 60;
    DatabaseAddress database;  // with the deadlines of every call to it
    std::size_t connectionLimit = 16;
    // Who answers, in the access log: several instances behind a load balancer write one log.
    std::string instance;
    // /metrics answers callers beyond loopback too.
    bool openMetrics = false;
    // Created or emptied by this start: no request was answered on it before.
    bool freshStore = true;
    std::size_t passwordThreads = 1;
    std::size_t storeThreads = 1;
    // The health check says a store does not answer once its probe has waited this long.
    std::chrono::milliseconds healthDeadline{2000};
};

// Codes as the simulated handset received them; kept only when tests asked for them.
class CodeOutbox {
  public:
    void deliver(const std::string& mobileNo, const std::string& busiType, const std::string& code);
    std::optional<std::string> latest(const std::string& mobileNo, const std::string& busiType) const;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> codes_;
};

// Everything the endpoints share. Worker threads lease database connections from one pool.
class ServerContext {
  public:
    ServerContext(ServerConfig config, std::string codeKey, std::string providerKey);

    const ServerConfig& config() const { return config_; }
    ConnectionPool& connections() { return connections_; }
    BusinessClock& clock() { return clock_; }
    DueTimes& dueTimes() { return dueTimes_; }
    ReplayGuard& replayGuard() { return replayGuard_; }
    ServiceLog& log() { return log_; }
    CodeOutbox& outbox() { return outbox_; }
    ServiceMetrics& metrics() { return metrics_; }
    StoreHealth& health() { return health_; }
    std::atomic<int>& requestsUnderWay() { return requestsUnderWay_; }
    // Where a request that derives a password key runs.
    WorkPool& passwordWork() { return passwordWork_; }
    // Where a request that uses the store runs: the store's pool when it writes (it waits for its turn
    // and the disk) or when the store is across the network, else null (the listener's own thread).
    WorkPool* storeWorkFor(bool writes);
    // A stopping instance that still serves while a balancer takes it out of its pool.
    void startDraining() { draining_ = true; }
    bool draining() const { return draining_; }
    const std::string& codeKey() const { return codeKey_; }
    const std::string& providerKey() const { return providerKey_; }

    static constexpr std::int64_t kRequestWindowSeconds = 300;
    static constexpr const char* kPartnerId = "201512300000012345";

  private:
    ServerConfig config_;
    std::string codeKey_;
    std::string providerKey_;
    BusinessClock clock_;
    DueTimes dueTimes_;
    ReplayGuard replayGuard_;
    ServiceLog log_;
    CodeOutbox outbox_;
    ServiceMetrics metrics_;
    std::atomic<int> requestsUnderWay_{0};
    std::atomic<bool> draining_{false};
    ConnectionPool connections_;
    WorkPool passwordWork_;
    WorkPool storeWork_;
    // Last: its probes use the guard, and stop before it does.
    StoreHealth health_;
};

}  // namespace tolvar::server
