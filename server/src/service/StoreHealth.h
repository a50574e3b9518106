#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DatabaseAddress.h"
#include "ServiceLog.h"
#include "ServiceMetrics.h"

namespace tolvar::server {

class ReplayGuard;

// Whether every store a request needs answers and takes writes. Each store is probed on a thread of
// its own, once a second, so that the health check never waits on a store: a store is unhealthy
// while its last probe failed, or while its probe has been waiting for it longer than the deadline.
// A change either way is logged once.
class StoreHealth {
  public:
    // Throws when the store does not answer (a read) or does not take a write.
    struct Probe {
        std::string name;
        std::function<void()> read;
        std::function<void()> write;
    };

    // Probes nothing until started: all is well until then.
    StoreHealth(std::vector<Probe> probes, std::chrono::milliseconds deadline, ServiceLog& log,
                ServiceMetrics& metrics);
    ~StoreHealth();
    StoreHealth(const StoreHealth&) = delete;
    StoreHealth& operator=(const StoreHealth&) = delete;

    // Starts the probes' threads, once the stores are ready (migrated).
    void start();

    // "" while all is well; else what is wrong, one store per line.
    std::string problems() const;
    // False while a store does not answer its probe (late, or cannot be reached): a request that
    // needs the stores is then answered 503 at once instead of waiting out their deadlines.
    bool answering() const;
    // Throws StoreUnavailable unless answering().
    void requireAnswering() const;

    static constexpr std::chrono::milliseconds kInterval{1000};

  private:
    struct Watch {
        Probe probe;
        std::string problem;
        bool unreachable = false;
        std::optional<std::chrono::steady_clock::time_point> waitingSince;
        std::thread thread;
    };

    void keepProbing(Watch& watch);
    // What the probe found wrong ("" when nothing), with the store's own words for the log.
    static std::string runProbe(const Probe& probe, std::string& detail, bool& unreachable);
    bool late(const Watch& watch, std::chrono::steady_clock::time_point now) const;

    std::chrono::milliseconds deadline_;
    ServiceLog& log_;
    ServiceMetrics& metrics_;
    mutable std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::vector<std::unique_ptr<Watch>> watches_;
};

// The main database: a read of the accounts, then a write of the probe's row, on a connection of
// the probe's own.
StoreHealth::Probe databaseProbe(const DatabaseAddress& address);
// The replay guard, through its own door: it records a signature of the probe's own.
StoreHealth::Probe replayGuardProbe(ReplayGuard& guard);

}  // namespace tolvar::server
