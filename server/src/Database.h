#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tolvar::server {

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One prepared statement; values are always bound, never spliced into the SQL text.
class Statement {
  public:
    explicit Statement(sqlite3_stmt* handle) : handle_(handle) {}
    Statement(Statement&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;
    // Resetting ends the statement's read snapshot as soon as the caller is done with it.
    ~Statement() {
        if (handle_) sqlite3_reset(handle_);
    }

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, std::string_view value);
    Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
    Statement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
    Statement& bindNull(int index);

    template <typename... Values>
    Statement& bindAll(const Values&... values) {
        int index = 0;
        (bind(++index, values), ...);
        return *this;
    }

    // True while a row is available.
    bool step();
    // Runs to completion, for statements without rows.
    void run();

    std::int64_t integer(int column) const { return sqlite3_column_int64(handle_, column); }
    std::string text(int column) const;
    bool isNull(int column) const { return sqlite3_column_type(handle_, column) == SQLITE_NULL; }

  private:
    sqlite3_stmt* handle_;
};

// One connection (used by one thread at a time) with a cache of prepared statements.
class Database {
  public:
    static std::unique_ptr<Database> open(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The returned statement is reset and ready to bind; it lives as long as the connection.
    Statement prepare(const std::string& sql);
    void execScript(const std::string& sql);
    std::int64_t lastInsertId() const { return sqlite3_last_insert_rowid(handle_); }
    int changes() const { return sqlite3_changes(handle_); }

  private:
    explicit Database(sqlite3* handle) : handle_(handle) {}
    [[noreturn]] void fail(const std::string& what) const;

    sqlite3* handle_;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

// BEGIN IMMEDIATE takes the write lock up front, so two money movements never interleave.
class WriteTransaction {
  public:
    explicit WriteTransaction(Database& db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void commit();

  private:
    Database& db_;
    bool done_ = false;
};

}  // namespace tolvar::server
