/*
 * Wraps a SQLite connection, its statements and its write transactions. Database compiles each SQL
 * text once and lends the handle out as a Statement, so preparing the same text again while an
 * earlier Statement is in use resets that one too.
 */
#include "Database.h"

namespace tolvar::server {

Statement& Statement::bind(int index, std::int64_t value) {
    sqlite3_bind_int64(handle_, index, value);
    return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go away before
    // step().
    sqlite3_bind_text(handle_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindNull(int index) {
    sqlite3_bind_null(handle_, index);
    return *this;
}

bool Statement::step() {
    const int result = sqlite3_step(handle_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    throw DatabaseError(std::string("sqlite step: ") + sqlite3_errmsg(sqlite3_db_handle(handle_)));
}

void Statement::run() {
    while (step()) {
    }
}

std::string Statement::text(int column) const {
    const auto* bytes = sqlite3_column_text(handle_, column);
    if (!bytes) return {};
    // The length is read after sqlite3_column_text, whose conversion to text can change it.
    return std::string(reinterpret_cast<const char*>(bytes),
                       static_cast<std::size_t>(sqlite3_column_bytes(handle_, column)));
}

std::unique_ptr<Database> Database::open(const std::string& path) {
    sqlite3* handle = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &handle, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed;
        // the message is copied first.
        const std::string reason = handle ? sqlite3_errmsg(handle) : "out of memory";
        sqlite3_close(handle);
        throw DatabaseError("cannot open database " + path + ": " + reason);
    }
    std::unique_ptr<Database> db(new Database(handle));
    sqlite3_busy_timeout(handle, 10000);
    db->execScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    return db;
}

Database::~Database() {
    // sqlite3_close refuses to close a connection that has unfinalized statements.
    for (auto& [sql, statement] : statements_)
        sqlite3_finalize(statement);
    sqlite3_close(handle_);
}

void Database::fail(const std::string& what) const {
    throw DatabaseError(what + ": " + sqlite3_errmsg(handle_));
}

Statement Database::prepare(const std::string& sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) !=
            SQLITE_OK)
            fail("sqlite prepare");
        found = statements_.emplace(sql, statement).first;
    }
    // A reset alone keeps the old bindings; clearing them makes a forgotten parameter NULL instead
    // of the previous caller's value.
    sqlite3_reset(found->second);
    sqlite3_clear_bindings(found->second);
    return Statement(found->second);
}

void Database::execScript(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string reason = message ? message : "unknown error";
        sqlite3_free(message);
        throw DatabaseError("sqlite exec: " + reason);
    }
}

WriteTransaction::WriteTransaction(Database& db) : db_(db) {
    // If this throws, the destructor does not run, so no ROLLBACK is sent for a transaction that
    // never began.
    db_.execScript("BEGIN IMMEDIATE");
}

WriteTransaction::~WriteTransaction() {
    if (!done_) {
        try {
            db_.execScript("ROLLBACK");
        } catch (const DatabaseError&) {
        }
    }
}

void WriteTransaction::commit() {
    db_.execScript("COMMIT");
    // Reached only when COMMIT succeeded; otherwise the destructor rolls back.
    done_ = true;
}

}  // namespace tolvar::server
