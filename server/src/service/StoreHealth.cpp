/*
 * Watches the stores from background threads and answers health questions from the last recorded
 * state. start() gives each probe a thread in keepProbing, which calls runProbe without the lock
 * and records the result under mutex_. problems() and answering() read that state under the same
 * mutex, so they do not wait for a store. answering() turns false for an unreachable or late
 * store; one that is damaged or fails its reads or writes shows in problems() alone.
 */
#include "StoreHealth.h"

#include <atomic>
#include <ctime>
#include <random>

#include "ReplayGuard.h"

namespace tolvar::server {

StoreHealth::StoreHealth(std::vector<Probe> probes, std::chrono::milliseconds deadline, ServiceLog& log,
                         ServiceMetrics& metrics)
    : deadline_(deadline), log_(log), metrics_(metrics) {
    for (auto& probe : probes) {
        watches_.push_back(std::make_unique<Watch>());
        watches_.back()->probe = std::move(probe);
    }
}

void StoreHealth::start() {
    // A watch whose thread already runs is skipped, so a second call starts nothing twice.
    for (auto& watch : watches_)
        if (!watch->thread.joinable())
            watch->thread = std::thread([this, &watch = *watch] { keepProbing(watch); });
}

StoreHealth::~StoreHealth() {
    {
        // Set under the mutex, so that a thread between testing stopping_ and going to sleep
        // cannot miss the wake-up. A probe under way is waited for, so destruction can take as
        // long as that call.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    for (auto& watch : watches_)
        if (watch->thread.joinable()) watch->thread.join();
}

// The caller holds mutex_. With a deadline of 2000 ms, a wait of exactly 2000 ms is not late yet.
bool StoreHealth::late(const Watch& watch, std::chrono::steady_clock::time_point now) const {
    return watch.waitingSince && now - *watch.waitingSince > deadline_;
}

bool StoreHealth::answering() const {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    for (const auto& watch : watches_)
        if (watch->unreachable || late(*watch, now)) return false;
    return true;
}

void StoreHealth::requireAnswering() const {
    if (!answering()) throw StoreUnavailable("a store does not answer its health probe: " + problems());
}

std::string StoreHealth::problems() const {
    const auto now = std::chrono::steady_clock::now();
    std::string found;
    std::lock_guard lock(mutex_);
    for (const auto& watch : watches_) {
        if (late(*watch, now))
            found += watch->probe.name + " does not answer within " + describeSeconds(deadline_) + "\n";
        else if (!watch->problem.empty())
            found += watch->problem + "\n";
    }
    return found;
}

std::string StoreHealth::runProbe(const Probe& probe, std::string& detail, bool& unreachable) {
    unreachable = false;
    // The write runs only after the read has passed: the database probe's write uses the
    // connection its read opened. The catches for the derived errors must stay ahead of the
    // general one, which would take them all.
    for (const bool reading : {true, false}) {
        try {
            (reading ? probe.read : probe.write)();
        } catch (const StoreUnavailable& error) {
            detail = error.what();
            unreachable = true;
            return probe.name + " cannot be reached";
        } catch (const DamagedStore& error) {
            detail = error.what();
            return probe.name + " is damaged";
        } catch (const std::exception& error) {
            detail = error.what();
            return probe.name + (reading ? " reads fail" : " writes fail");
        }
    }
    return "";
}

void StoreHealth::keepProbing(Watch& watch) {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        watch.waitingSince = std::chrono::steady_clock::now();
        // Released while the probe runs, as it may hang; waitingSince, set before, lets other
        // threads see how long it has waited.
        lock.unlock();
        std::string detail;
        bool unreachable = false;
        const std::string problem = runProbe(watch.probe, detail, unreachable);
        lock.lock();
        watch.waitingSince.reset();
        watch.unreachable = unreachable;
        // Compares the short problem and not the detail, so a lasting problem is logged and
        // counted once even if the store's message changes.
        if (problem != watch.problem) {
            if (problem.empty()) {
                log_.line("health: " + watch.probe.name + " is well again");
            } else {
                metrics_.countStoreError();
                log_.line("health: " + problem + ": " + detail);
            }
            watch.problem = problem;
        }
        // Sleeps without the lock and wakes early when the destructor sets stopping_.
        stop_.wait_for(lock, kInterval, [&] { return stopping_; });
    }
}

StoreHealth::Probe databaseProbe(const DatabaseAddress& address) {
    // Opened on first use and again after a failure; used by the probe's thread alone.
    auto connection = std::make_shared<std::unique_ptr<Database>>();
    auto read = [address, connection] {
        try {
            if (!*connection || !(*connection)->reusable()) *connection = connect(address);
            (*connection)->prepare("SELECT 1 FROM accounts LIMIT 1").run();
        } catch (...) {
            connection->reset();
            throw;
        }
    };
    // The fixed id makes repeated probes update one row, so the table does not grow.
    auto write = [connection] {
        (*connection)
            ->prepare(
                "INSERT INTO store_probe (id, probed_at) VALUES (1, ?) "
                "ON CONFLICT (id) DO UPDATE SET probed_at = excluded.probed_at")
            .bind(1, static_cast<std::int64_t>(std::time(nullptr)))
            .run();
    };
    return {"database", std::move(read), std::move(write)};
}

StoreHealth::Probe replayGuardProbe(ReplayGuard& guard) {
    // Unlike any request's signature (hex digits), and unlike another instance's probe; one word, as
    // the guard's log keeps a signature.
    const std::string prefix = "health-probe-" + std::to_string(std::random_device{}()) + "-";
    auto counter = std::make_shared<std::atomic<std::uint64_t>>(0);
    // Kept as a request that changes something is, so that the write reaches the disk or the table.
    auto write = [&guard, prefix, counter] {
        const std::int64_t now = std::time(nullptr);
        // The counter gives each probe a signature not used before. The result of admit is not
        // looked at; a failed write is learned from persistenceFailure() and reported as "writes
        // fail".
        guard.admit(prefix + std::to_string(++*counter), now, now, true);
        if (const auto failure = guard.persistenceFailure()) throw DatabaseError(*failure);
    };
    // The read does nothing, so this store is judged by its write alone.
    return {"replay guard", [] {}, std::move(write)};
}

}  // namespace tolvar::server
