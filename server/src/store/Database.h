#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tolvar::server {

// The storage interface of the service. Two stores implement it: SQLite (one file, the embedded
// default) and PostgreSQL (shared by several instances). Endpoints write SQL in the dialect both
// understand: `?` or `?N` placeholders, COALESCE, ON CONFLICT, RETURNING, no bare booleans in results.

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Another transaction changed what this one read or wrote; the work may succeed when run again.
struct SerializationFailure : DatabaseError {
    using DatabaseError::DatabaseError;
};

// The store did not answer within its deadline or cannot be reached: the request is answered 503
// (try again later) instead of waiting.
struct StoreUnavailable : DatabaseError {
    using DatabaseError::DatabaseError;
};

// The store's file is damaged (not a database, truncated, failing its check): it must be restored.
struct DamagedStore : DatabaseError {
    using DatabaseError::DatabaseError;
};

// How long one call to a store may take, so that a hung store (a stopped host, a network black
// hole) costs a request seconds instead of a thread for ever.
struct StoreDeadlines {
    std::chrono::milliseconds connect{3000};    // a new connection, from the first packet to ready
    std::chrono::milliseconds statement{5000};  // one statement or script, from sending to its answer
    std::chrono::milliseconds leaseWait{2000};  // waiting for a pooled connection while all are busy
};

// "2.5 s": how a deadline reads in messages.
std::string describeSeconds(std::chrono::milliseconds duration);

// What a store implements for one prepared statement of one connection.
class PreparedStatement {
  public:
    virtual ~PreparedStatement() = default;
    virtual void bind(int index, std::int64_t value) = 0;
    virtual void bind(int index, std::string_view value) = 0;
    virtual void bindNull(int index) = 0;
    virtual bool step() = 0;
    virtual std::int64_t integer(int column) const = 0;
    virtual std::string text(int column) const = 0;
    virtual bool isNull(int column) const = 0;
    // Forgets bindings and rows, so the statement can be bound again.
    virtual void reset() = 0;
};

// One use of a prepared statement; values are always bound, never spliced into the SQL text.
class Statement {
  public:
    explicit Statement(PreparedStatement& prepared) : prepared_(&prepared) {}
    Statement(Statement&& other) noexcept : prepared_(other.prepared_) { other.prepared_ = nullptr; }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;
    // Resetting ends the statement's read snapshot as soon as the caller is done with it.
    ~Statement() {
        if (prepared_) prepared_->reset();
    }

    Statement& bind(int index, std::int64_t value) {
        prepared_->bind(index, value);
        return *this;
    }
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, std::string_view value) {
        prepared_->bind(index, value);
        return *this;
    }
    Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
    Statement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
    Statement& bindNull(int index) {
        prepared_->bindNull(index);
        return *this;
    }

    template <typename... Values>
    Statement& bindAll(const Values&... values) {
        int index = 0;
        (bind(++index, values), ...);
        return *this;
    }

    // True while a row is available.
    bool step() { return prepared_->step(); }
    // Runs to completion, for statements without rows.
    void run() {
        while (step()) {
        }
    }

    std::int64_t integer(int column) const { return prepared_->integer(column); }
    std::string text(int column) const { return prepared_->text(column); }
    bool isNull(int column) const { return prepared_->isNull(column); }

    PreparedStatement& prepared() const { return *prepared_; }

  private:
    PreparedStatement* prepared_;
};

// One connection, used by one thread at a time, with a cache of prepared statements.
class Database {
  public:
    virtual ~Database() = default;
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The returned statement is ready to bind; it lives as long as the connection.
    virtual Statement prepare(const std::string& sql) = 0;
    // Statements without parameters or rows, separated by semicolons.
    virtual void execScript(const std::string& sql) = 0;
    // Rows inserted, changed or deleted by the last statement that ran.
    virtual std::int64_t changes() const = 0;

    // What sees the rows of a statement sent ahead (sendWithNext), or null when it failed.
    using AheadCheck = std::function<void(Statement* rows)>;
    // Sends `ahead`, bound, together with the next statement that runs on this connection (after any
    // sent ahead before it): one round trip for all to a store across the network. `check` sees its
    // rows before that statement's are read; what it throws ends that statement. A local store runs
    // it at once.
    virtual void sendWithNext(Statement ahead, AheadCheck check);
    // Sends a statement still waiting for a next one on its own.
    virtual void sendPending() {}

    // A transaction in which every read and write sees no other transaction's changes half-way:
    // SQLite takes the write lock up front; PostgreSQL runs it serialisable, and a conflict
    // surfaces as SerializationFailure (at any statement or at commit).
    virtual void beginWrite() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // The statements of a request that only reads share one snapshot: on SQLite one lock for all of
    // them instead of one each. A write transaction begun meanwhile ends the read first. Nothing on a
    // store across the network, where it would cost two round trips.
    virtual void beginRead() {}
    virtual void endRead() {}

    // Migration bookkeeping: how many scripts have been applied, and a script in this store's dialect.
    virtual std::int64_t schemaVersion() = 0;
    virtual void setSchemaVersion(std::int64_t version) = 0;
    virtual std::string adaptScript(std::string_view script) const = 0;
    // Held while one instance migrates and seeds, so that instances starting together take turns.
    virtual void lockStartup() = 0;
    virtual void unlockStartup() = 0;
    // Drops every table of the service (--reset).
    virtual void eraseAll() = 0;
    // Other clients' connections to the same database, as other instances hold them (SQLite: none).
    virtual std::int64_t otherConnections() = 0;

    // False once the connection is broken or left inside a transaction: it must not be reused.
    virtual bool reusable() const = 0;
};

// Runs an "INSERT ... RETURNING id" and gives the new row's id.
template <typename... Values>
std::int64_t insertReturningId(Database& db, const std::string& sql, const Values&... values) {
    auto statement = db.prepare(sql);
    statement.bindAll(values...);
    if (!statement.step()) throw DatabaseError("no id returned by: " + sql);
    return statement.integer(0);
}

// Rolls back unless committed; see Database::beginWrite.
class WriteTransaction {
  public:
    explicit WriteTransaction(Database& db) : db_(db) { db_.beginWrite(); }
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void commit();

  private:
    Database& db_;
    bool done_ = false;
};

// Holds a read (Database::beginRead) for a scope.
class ReadTransaction {
  public:
    explicit ReadTransaction(Database& db) : db_(db) { db_.beginRead(); }
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

  private:
    Database& db_;
};

// Holds Database::lockStartup for a scope.
class StartupLock {
  public:
    explicit StartupLock(Database& db) : db_(db) { db_.lockStartup(); }
    ~StartupLock();
    StartupLock(const StartupLock&) = delete;
    StartupLock& operator=(const StartupLock&) = delete;

  private:
    Database& db_;
};

inline constexpr int kConflictAttempts = 40;
// A short random pause that grows with the attempt, so that conflicting requests spread out.
void pauseAfterConflict(int attempt);

// Runs `work`, again from the start while the store reports a serialisation conflict (the failed
// transaction has rolled back by then). The work must read everything it decides on afresh.
template <typename Work>
auto retryOnConflict(Work&& work) -> decltype(work()) {
    for (int attempt = 1;; ++attempt) {
        try {
            return work();
        } catch (const SerializationFailure&) {
            if (attempt >= kConflictAttempts) throw;
        }
        pauseAfterConflict(attempt);
    }
}

}  // namespace tolvar::server
