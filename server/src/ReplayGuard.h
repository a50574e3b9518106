#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DatabaseAddress.h"

namespace tolvar::server {

// Remembers the signatures of accepted requests in the store for as long as their timestamp is
// accepted, so that a captured request works once, on whichever instance it is sent to and after a
// restart. The signature covers the sorted values without their names: a request whose values were
// moved between its parameters, or sent to another endpoint, is the same signed request.
//
// A writer of its own stores what all waiting requests bring with one statement, and each request
// waits until its signature is stored: a request costs a share of one write instead of one commit
// or round trip of its own. On SQLite the signatures live in a file of their own beside the
// database (PATH-seen), so that their writes do not make the connections that read the data drop
// their page caches.
class ReplayGuard {
  public:
    // Clocks of several machines may differ by this much; signatures are kept that much longer.
    static constexpr std::int64_t kClockMarginSeconds = 60;

    // Without an address the signatures are kept in memory (tests).
    explicit ReplayGuard(std::int64_t windowSeconds,
                         DatabaseAddress address = DatabaseAddress::sqliteFile(":memory:"));
    ~ReplayGuard();
    ReplayGuard(const ReplayGuard&) = delete;
    ReplayGuard& operator=(const ReplayGuard&) = delete;

    // True when the signature is new, false for a replay. `sentAt` is the instant the request's
    // timestamp stands for: the signature is kept until that is out of the window either side.
    // Throws DatabaseError when the store cannot record it.
    bool admit(const std::string& signature, std::int64_t sentAt, std::int64_t now);

    // Where the SQLite store at `path` keeps the signatures.
    static std::string sqliteFileBeside(const std::string& path);

  private:
    struct Batch {
        std::vector<std::string> signatures;
        std::vector<std::int64_t> expiresAt;
        std::vector<bool> fresh;
        bool done = false;
        std::string failure;
        std::condition_variable stored;  // only this batch's requests wait on it
    };

    void writeBatches();
    void store(Database& db, Batch& batch);
    std::unique_ptr<Database> openStore() const;

    static constexpr std::int64_t kPurgeIntervalSeconds = 30;
    static constexpr std::size_t kRowsPerStatement = 64;

    std::int64_t window_;
    DatabaseAddress address_;
    std::mutex mutex_;
    std::condition_variable work_;
    std::shared_ptr<Batch> open_ = std::make_shared<Batch>();
    std::int64_t latestNow_ = 0;
    bool writerWaiting_ = false;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace tolvar::server
