#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "DatabaseAddress.h"
#include "SignatureLog.h"

namespace tolvar::server {

class Database;

// A read's signature was in the shared table already: another instance, or this one, took it first.
struct ReplayedElsewhere : std::runtime_error {
    ReplayedElsewhere() : std::runtime_error("replayed") {}
};

// Remembers the signatures of accepted requests for as long as their timestamp is accepted, so that
// a captured request works once, on whichever instance it is sent to and after a restart. The
// signature covers the sorted values without their names: a request whose values were moved between
// its parameters, or sent to another endpoint, is the same signed request.
//
// It decides in memory, at once. What it saw is kept so that a restart refuses it too: on SQLite in
// an append-only log beside the database, written by whichever request finds no write under way
// (the others leave their signatures for that write and go on), read back at start; a request that
// changes anything goes on only once its signature is on the disk. On PostgreSQL every instance
// stores its signatures in the shared table and a request goes on once the table took its signature,
// so that only one instance answers it: a change's waiting requests share one statement; a read's
// signature goes with the read's first statement on its own connection, one round trip for both.
class ReplayGuard {
  public:
    // Clocks of several machines may differ by this much; signatures are kept that much longer.
    static constexpr std::int64_t kClockMarginSeconds = 60;

    // What the guard finds at start.
    enum class Start {
        Fresh,     // a new or emptied database: nothing was answered before
        Existing,  // what earlier runs saw is read back; without it, every earlier request is refused
    };

    // Without an address the signatures are kept in memory alone (tests).
    explicit ReplayGuard(std::int64_t windowSeconds,
                         DatabaseAddress address = DatabaseAddress::sqliteFile(":memory:"),
                         Start start = Start::Fresh, std::int64_t now = 0);
    ~ReplayGuard();
    ReplayGuard(const ReplayGuard&) = delete;
    ReplayGuard& operator=(const ReplayGuard&) = delete;

    // True when the signature is new, false for a replay. `sentAt` is the instant the request's
    // timestamp stands for: the signature is kept until that is out of the window either side.
    // `durable`: the request changes something, and its signature must survive a power loss before it
    // goes on. Throws DatabaseError when the store cannot record what it must (StoreUnavailable when it
    // does not answer in time). `connection`: the read's own, which sends the signature to the shared
    // table with its next statement (Database::sendWithNext); a replay found there throws
    // ReplayedElsewhere from that statement.
    bool admit(const std::string& signature, std::int64_t sentAt, std::int64_t now, bool durable = false,
               Database* connection = nullptr);

    // Why the last attempt to keep a signature failed, or nullopt once one succeeded again.
    std::optional<std::string> persistenceFailure() const;

    // Where the SQLite store at `path` keeps the signatures.
    static std::string sqliteFileBeside(const std::string& path);

  private:
    struct Batch;

    bool remember(const std::string& signature, std::int64_t expiresAt, std::int64_t now);
    void forgetExpired(std::int64_t now);
    bool storeShared(const std::string& signature, std::int64_t expiresAt, std::int64_t now);
    void sendShared(Database& connection, const std::string& signature, std::int64_t expiresAt,
                    std::int64_t now);
    // Deletes the expired rows of the shared table, every half minute.
    void purgeShared(Database& connection, std::int64_t now);
    void forget(const std::string& signature);
    void writeShared(Batch& batch, std::int64_t now);
    void noteFailure(std::optional<std::string> failure);

    std::int64_t window_;
    DatabaseAddress address_;
    // Requests stamped before this instant are refused: a guard that starts without its log cannot tell
    // which of them it answered.
    std::int64_t refuseBefore_ = 0;

    std::mutex memoryMutex_;
    std::unordered_set<std::string> seen_;
    std::map<std::int64_t, std::vector<std::string>> byExpiry_;

    std::unique_ptr<SignatureLog> log_;  // SQLite

    // PostgreSQL: the open batch, and whether a request is writing one.
    std::mutex sharedMutex_;
    std::condition_variable sharedDone_;
    std::shared_ptr<Batch> open_;
    bool sharedWriting_ = false;
    std::unique_ptr<Database> shared_;
    std::atomic<std::int64_t> nextPurge_{0};

    mutable std::mutex failureMutex_;
    std::optional<std::string> failure_;
};

}  // namespace tolvar::server
