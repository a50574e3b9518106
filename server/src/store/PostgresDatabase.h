#pragma once

#include <libpq-fe.h>

#include <map>
#include <memory>
#include <string>

#include "Database.h"

namespace tolvar::server {

// The store for several instances: one PostgreSQL database reached through libpq. Statements are
// prepared on the server once per connection; `?` and `?N` become `$N`, integers are sent as int8
// and texts as text. Write transactions run serialisable; SQLSTATE 40001 and 40P01 surface as
// SerializationFailure.
class PostgresDatabase final : public Database {
  public:
    // `uri`: "postgresql://user:password@host:port/dbname".
    static std::unique_ptr<PostgresDatabase> open(const std::string& uri);
    ~PostgresDatabase() override;

    Statement prepare(const std::string& sql) override;
    void execScript(const std::string& sql) override;
    std::int64_t changes() const override { return changes_; }
    void beginWrite() override { execScript("BEGIN ISOLATION LEVEL SERIALIZABLE"); }
    void commit() override;
    void rollback() override { execScript("ROLLBACK"); }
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
    explicit PostgresDatabase(PGconn* connection);
    // Throws for a failed result (and clears it); returns it otherwise.
    PGresult* checked(PGresult* result, const char* what);

    PGconn* connection_;
    std::int64_t changes_ = 0;
    int preparedCount_ = 0;
    std::map<std::string, std::unique_ptr<PostgresStatement>, std::less<>> statements_;
};

}  // namespace tolvar::server
