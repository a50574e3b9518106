#pragma once

#include <sqlite3.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Database.h"
#include "GroupSync.h"

namespace tolvar::server {

// The embedded store: one file in WAL mode, any number of connections in one or more processes. A
// write transaction's commit returns once it is on the disk.
// Connections of one process to one file take turns to write through a mutex: SQLite's own busy
// handler would make them sleep in steps of milliseconds instead. A connection waits for its turn,
// and for another process's lock, at most the statement deadline (then StoreUnavailable).
class SqliteDatabase final : public Database {
  public:
    static std::unique_ptr<SqliteDatabase> open(const std::string& path, StoreDeadlines deadlines = {});
    ~SqliteDatabase() override;

    Statement prepare(const std::string& sql) override;
    void execScript(const std::string& sql) override;
    std::int64_t changes() const override { return sqlite3_changes64(handle_); }
    void beginWrite() override;
    void commit() override;
    void rollback() override;
    void beginRead() override;
    void endRead() override;
    std::int64_t schemaVersion() override;
    void setSchemaVersion(std::int64_t version) override;
    std::string adaptScript(std::string_view script) const override { return std::string(script); }
    // BEGIN IMMEDIATE already makes one starting process wait for the other.
    void lockStartup() override {}
    void unlockStartup() override {}
    void eraseAll() override;
    std::int64_t otherConnections() override { return 0; }
    bool reusable() const override { return sqlite3_get_autocommit(handle_) != 0; }

    // What SQLite's quick check finds wrong with the file (its first finding), or "" when nothing.
    std::string damage();
    // "the database file PATH is damaged (FINDING)" for the file at `path`, also when it cannot even be
    // opened as a database; "" when nothing is wrong.
    static std::string damageReport(const std::string& path);

  private:
    class SqliteStatement;
    SqliteDatabase(sqlite3* handle, std::shared_ptr<std::timed_mutex> writer,
                   std::shared_ptr<GroupSync> logSync, std::chrono::milliseconds turnWait);

    sqlite3* handle_;
    std::shared_ptr<std::timed_mutex> writer_;
    std::shared_ptr<GroupSync> logSync_;  // null for a memory database
    std::chrono::milliseconds turnWait_;
    std::unique_lock<std::timed_mutex> transactionTurn_;
    bool reading_ = false;
    std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> statements_;
};

}  // namespace tolvar::server
