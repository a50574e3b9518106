#include "SqliteDatabase.h"

#include <vector>

namespace tolvar::server {
namespace {

// Another connection holds the lock, or this one read from a snapshot that a commit has since
// outdated: like a serialisation conflict, the work succeeds when run again from the start.
bool isConflict(int result) {
    return (result & 0xff) == SQLITE_BUSY || (result & 0xff) == SQLITE_LOCKED;
}

[[noreturn]] void fail(const std::string& what, int result, const std::string& reason) {
    if (isConflict(result)) throw SerializationFailure(what + ": " + reason);
    if ((result & 0xff) == SQLITE_CORRUPT || (result & 0xff) == SQLITE_NOTADB)
        throw DamagedStore(what + ": " + reason);
    throw DatabaseError(what + ": " + reason);
}

// One writer mutex per database file in this process (a memory database has its own).
std::shared_ptr<std::timed_mutex> writerFor(const std::string& path) {
    static std::mutex registryMutex;
    static std::map<std::string, std::weak_ptr<std::timed_mutex>> registry;
    if (path == ":memory:") return std::make_shared<std::timed_mutex>();
    std::lock_guard lock(registryMutex);
    auto& slot = registry[path];
    auto writer = slot.lock();
    if (!writer) slot = writer = std::make_shared<std::timed_mutex>();
    return writer;
}

// One sync of the write-ahead log per database file in this process, shared by its connections.
std::shared_ptr<GroupSync> logSyncFor(const std::string& path) {
    static std::mutex registryMutex;
    static std::map<std::string, std::weak_ptr<GroupSync>> registry;
    if (path == ":memory:") return nullptr;
    std::lock_guard lock(registryMutex);
    auto& slot = registry[path];
    auto sync = slot.lock();
    if (!sync) slot = sync = std::make_shared<GroupSync>(path + "-wal");
    return sync;
}

std::unique_lock<std::timed_mutex> takeTurn(std::timed_mutex& writer, std::chrono::milliseconds wait) {
    std::unique_lock turn(writer, wait);
    if (!turn.owns_lock())
        throw StoreUnavailable("sqlite: another write held the database for " + describeSeconds(wait));
    return turn;
}

}  // namespace

class SqliteDatabase::SqliteStatement final : public PreparedStatement {
  public:
    SqliteStatement(sqlite3_stmt* handle, std::timed_mutex& writer, std::chrono::milliseconds turnWait)
        : handle_(handle),
          writer_(writer),
          turnWait_(turnWait),
          writes_(sqlite3_stmt_readonly(handle) == 0) {}
    ~SqliteStatement() override { sqlite3_finalize(handle_); }

    void bind(int index, std::int64_t value) override { sqlite3_bind_int64(handle_, index, value); }
    void bind(int index, std::string_view value) override {
        sqlite3_bind_text(handle_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }
    void bindNull(int index) override { sqlite3_bind_null(handle_, index); }

    bool step() override {
        // Outside a transaction a writing statement is its own transaction, until it is reset.
        if (writes_ && !ownTurn_.owns_lock() && sqlite3_get_autocommit(sqlite3_db_handle(handle_)))
            ownTurn_ = takeTurn(writer_, turnWait_);
        const int result = sqlite3_step(handle_);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        fail("sqlite step", result, sqlite3_errmsg(sqlite3_db_handle(handle_)));
    }

    std::int64_t integer(int column) const override { return sqlite3_column_int64(handle_, column); }
    std::string text(int column) const override {
        const auto* bytes = sqlite3_column_text(handle_, column);
        if (!bytes) return {};
        return std::string(reinterpret_cast<const char*>(bytes),
                           static_cast<std::size_t>(sqlite3_column_bytes(handle_, column)));
    }
    bool isNull(int column) const override { return sqlite3_column_type(handle_, column) == SQLITE_NULL; }

    void reset() override {
        sqlite3_reset(handle_);
        sqlite3_clear_bindings(handle_);
        if (ownTurn_.owns_lock()) ownTurn_.unlock();
    }

  private:
    sqlite3_stmt* handle_;
    std::timed_mutex& writer_;
    const std::chrono::milliseconds turnWait_;
    const bool writes_;
    std::unique_lock<std::timed_mutex> ownTurn_;
};

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const std::string& path, StoreDeadlines deadlines) {
    // The memory statistics take a global mutex on every allocation; nothing reads them.
    static const int memoryStatisticsOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)memoryStatisticsOff;
    sqlite3* handle = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &handle, flags, nullptr) != SQLITE_OK) {
        const std::string reason = handle ? sqlite3_errmsg(handle) : "out of memory";
        sqlite3_close(handle);
        throw DatabaseError("cannot open database " + path + ": " + reason);
    }
    std::unique_ptr<SqliteDatabase> db(
        new SqliteDatabase(handle, writerFor(path), logSyncFor(path), deadlines.statement));
    sqlite3_busy_timeout(handle, static_cast<int>(deadlines.statement.count()));
    try {
        // NORMAL: a commit does not wait for the disk while it holds the write lock; a write
        // transaction syncs the log once it has let the next writer in (commit()).
        db->execScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    } catch (const DamagedStore& error) {
        // A file that is not a database at all, or a truncated one, fails here.
        throw DamagedStore("cannot open database " + path + ": " + error.what());
    } catch (const DatabaseError& error) {
        throw DatabaseError("cannot open database " + path + ": " + error.what());
    }
    return db;
}

SqliteDatabase::SqliteDatabase(sqlite3* handle, std::shared_ptr<std::timed_mutex> writer,
                               std::shared_ptr<GroupSync> logSync, std::chrono::milliseconds turnWait)
    : handle_(handle), writer_(std::move(writer)), logSync_(std::move(logSync)), turnWait_(turnWait) {}

SqliteDatabase::~SqliteDatabase() {
    statements_.clear();
    sqlite3_close(handle_);
}

Statement SqliteDatabase::prepare(const std::string& sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        sqlite3_stmt* statement = nullptr;
        const int result =
            sqlite3_prepare_v2(handle_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
        if (result != SQLITE_OK) fail("sqlite prepare", result, sqlite3_errmsg(handle_));
        found =
            statements_.emplace(sql, std::make_unique<SqliteStatement>(statement, *writer_, turnWait_)).first;
    }
    found->second->reset();
    return Statement(*found->second);
}

void SqliteDatabase::execScript(const std::string& sql) {
    char* message = nullptr;
    const int result = sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        const std::string reason = message ? message : "unknown error";
        sqlite3_free(message);
        fail("sqlite exec", result, reason);
    }
}

void SqliteDatabase::beginRead() {
    if (!sqlite3_get_autocommit(handle_)) return;
    prepare("BEGIN").run();
    reading_ = true;
}

void SqliteDatabase::endRead() {
    if (!reading_) return;
    reading_ = false;
    prepare("COMMIT").run();
}

void SqliteDatabase::beginWrite() {
    // A read that settles what fell due writes from a fresh snapshot.
    endRead();
    transactionTurn_ = takeTurn(*writer_, turnWait_);
    try {
        execScript("BEGIN IMMEDIATE");
    } catch (...) {
        transactionTurn_.unlock();
        throw;
    }
}

void SqliteDatabase::commit() {
    execScript("COMMIT");
    transactionTurn_.unlock();
    // Acknowledged once on the disk (a money movement must outlast a power loss); the next writer goes
    // on meanwhile, and commits that wait together share one sync.
    if (logSync_) logSync_->sync();
}

void SqliteDatabase::rollback() {
    try {
        execScript("ROLLBACK");
    } catch (...) {
        if (transactionTurn_.owns_lock()) transactionTurn_.unlock();
        throw;
    }
    if (transactionTurn_.owns_lock()) transactionTurn_.unlock();
}

std::int64_t SqliteDatabase::schemaVersion() {
    auto version = prepare("PRAGMA user_version");
    return version.step() ? version.integer(0) : 0;
}

void SqliteDatabase::setSchemaVersion(std::int64_t version) {
    execScript("PRAGMA user_version = " + std::to_string(version));
}

std::string SqliteDatabase::damage() {
    try {
        auto check = prepare("PRAGMA quick_check(1)");
        const std::string finding = check.step() ? check.text(0) : "no answer";
        return finding == "ok" ? "" : finding;
    } catch (const DamagedStore& error) {
        return error.what();
    }
}

std::string SqliteDatabase::damageReport(const std::string& path) {
    std::string finding;
    try {
        finding = open(path)->damage();
    } catch (const DamagedStore& error) {
        // SQLite's own words, without the path named anyway.
        const std::string message = error.what();
        finding = message.substr(message.rfind(": ") + 2);
    }
    return finding.empty() ? "" : "the database file " + path + " is damaged (" + finding + ")";
}

void SqliteDatabase::eraseAll() {
    std::vector<std::string> tables;
    {
        auto rows =
            prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
        while (rows.step())
            tables.push_back(rows.text(0));
    }
    statements_.clear();
    execScript("PRAGMA foreign_keys=OFF");
    for (const auto& table : tables) {
        std::string quoted;
        for (const char ch : table)
            quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        execScript("DROP TABLE \"" + quoted + "\"");
    }
    execScript("PRAGMA user_version = 0; PRAGMA foreign_keys=ON; VACUUM");
}

}  // namespace tolvar::server
