#pragma once

#include <libpq-fe.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Database.h"

namespace tolvar::server {

// The store for several instances: one PostgreSQL database reached through libpq. Statements are
// prepared on the server once per connection; `?` and `?N` become `$N`, integers are sent as int8
// and texts as text. Write transactions run serialisable; SQLSTATE 40001 and 40P01 surface as
// SerializationFailure. Every exchange with the server waits at most its deadline: a connection
// that misses one is given up (StoreUnavailable). A connection the server has closed while it was
// idle (a restart) is replaced before anything is sent on it, unless it was inside a transaction.
// Statements sent ahead go in one pipeline with the next one (libpq's pipeline mode).
class PostgresDatabase final : public Database {
  public:
    // `uri`: "postgresql://user:password@host:port/dbname".
    static std::unique_ptr<PostgresDatabase> open(const std::string& uri, StoreDeadlines deadlines = {});
    ~PostgresDatabase() override;

    Statement prepare(const std::string& sql) override;
    void execScript(const std::string& sql) override;
    std::int64_t changes() const override { return changes_; }
    void sendWithNext(Statement ahead, AheadCheck check) override;
    void sendPending() override;
    void beginWrite() override;
    void commit() override;
    void rollback() override;
    std::int64_t schemaVersion() override;
    void setSchemaVersion(std::int64_t version) override;
    std::string adaptScript(std::string_view script) const override { return adaptScriptText(script); }
    void lockStartup() override;
    void unlockStartup() override;
    void eraseAll() override;
    std::int64_t otherConnections() override;
    bool reusable() const override;

    // A migration script in PostgreSQL's words: 64-bit integers, generated ids as identity columns.
    static std::string adaptScriptText(std::string_view script);
    // The SQL with `?` and `?N` placeholders written as `$N`, and the number of parameters.
    static std::string numberPlaceholders(std::string_view sql, int& parameterCount);

  private:
    class PostgresStatement;
    struct ResultDeleter {
        void operator()(PGresult* result) const { PQclear(result); }
    };
    using Result = std::unique_ptr<PGresult, ResultDeleter>;
    using Clock = std::chrono::steady_clock;

    PostgresDatabase(PGconn* connection, std::string uri, StoreDeadlines deadlines);
    static PGconn* connectWithin(const std::string& uri, std::chrono::milliseconds deadline);
    // Sends with `send` and waits for the whole answer; throws for a failure, returns the result.
    Result exchange(const std::function<int(PGconn*)>& send, const char* what,
                    std::chrono::milliseconds deadline);
    Result exchange(const std::function<int(PGconn*)>& send, const char* what) {
        return exchange(send, what, deadlines_.statement);
    }
    void runScript(const std::string& sql, std::chrono::milliseconds deadline);
    // Before anything is sent: a fresh connection in place of one the server closed while it was
    // idle, or of one given up; inside a transaction such a connection fails the statement instead.
    void makeSendable();
    Result awaitResult(std::chrono::milliseconds deadline);
    // Reads until a whole result is in; StoreUnavailable once `until` passes.
    void readWhileBusy(Clock::time_point until, std::chrono::milliseconds deadline);
    // Runs the statements sent ahead and `next` (when given) in one pipeline.
    void runPipeline(PostgresStatement* next);
    void awaitPipelineEnd(Clock::time_point until);

    struct Ahead {
        Statement statement;
        AheadCheck check;
    };

    PGconn* connection_;
    std::string uri_;
    StoreDeadlines deadlines_;
    bool inTransaction_ = false;
    // Missed a deadline: what it still owes may arrive at any time, so nothing more goes over it.
    bool abandoned_ = false;
    std::int64_t changes_ = 0;
    int preparedCount_ = 0;
    std::vector<Ahead> ahead_;
    std::map<std::string, std::unique_ptr<PostgresStatement>, std::less<>> statements_;
};

}  // namespace tolvar::server
