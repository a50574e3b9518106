#include "PostgresDatabase.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <vector>

namespace tolvar::server {
namespace {

constexpr Oid kInt8 = 20;
constexpr Oid kText = 25;
// Any fixed number: instances preparing the schema take turns on this advisory lock.
constexpr long long kStartupLockKey = 7402516031;
// Another instance migrating and seeding holds the startup lock this long at most.
constexpr std::chrono::milliseconds kStartupLockWait{60000};

using Clock = std::chrono::steady_clock;

// False when `until` passes before the socket is ready for `events`.
bool waitForSocket(int socket, short events, Clock::time_point until) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0) return false;
        pollfd watched{socket, events, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(std::min<long long>(left.count(), 60000)));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return true;  // libpq's next call reports what is wrong
    }
}

// An idle connection has nothing to read unless the server ended it (a restart sends its farewell
// and closes).
bool closedWhileIdle(PGconn* connection) {
    pollfd watched{PQsocket(connection), POLLIN, 0};
    return PQsocket(connection) < 0 || ::poll(&watched, 1, 0) != 0;
}

// The server went away or refuses connections for now: the store is unavailable, not broken.
bool isUnavailableState(const char* state) {
    return state && (std::strncmp(state, "08", 2) == 0 || std::strncmp(state, "57P", 3) == 0);
}

// The primary message and the SQLSTATE only: details may quote the values of a row.
[[noreturn]] void fail(const PGresult* result, PGconn* connection, const char* what) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const std::string message = std::string("postgresql ") + what + ": " +
                                (primary ? primary : PQerrorMessage(connection)) +
                                (state ? std::string(" (") + state + ")" : std::string());
    // Serialisation failure, deadlock, a lock not granted in time: the work may succeed when run again.
    if (state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0 ||
                  std::strcmp(state, "55P03") == 0))
        throw SerializationFailure(message);
    if (isUnavailableState(state) || PQstatus(connection) != CONNECTION_OK) throw StoreUnavailable(message);
    throw DatabaseError(message);
}

bool succeeded(const PGresult* result) {
    const auto status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

void ignoreNotice(void*, const char*) {}

}  // namespace

class PostgresDatabase::PostgresStatement final : public PreparedStatement {
  public:
    PostgresStatement(PostgresDatabase& owner, std::string sql, int parameterCount)
        : owner_(owner),
          sql_(std::move(sql)),
          values_(static_cast<std::size_t>(parameterCount)),
          bound_(static_cast<std::size_t>(parameterCount), false),
          types_(static_cast<std::size_t>(parameterCount), 0) {}

    void bind(int index, std::int64_t value) override { set(index, std::to_string(value), kInt8); }
    void bind(int index, std::string_view value) override { set(index, std::string(value), kText); }
    void bindNull(int index) override {
        slot(index);
        bound_[static_cast<std::size_t>(index - 1)] = false;
    }

    bool step() override {
        if (!result_) execute();
        return ++row_ < PQntuples(result_.get());
    }

    std::int64_t integer(int column) const override {
        return std::strtoll(PQgetvalue(result_.get(), row_, column), nullptr, 10);
    }
    std::string text(int column) const override {
        return std::string(PQgetvalue(result_.get(), row_, column),
                           static_cast<std::size_t>(PQgetlength(result_.get(), row_, column)));
    }
    bool isNull(int column) const override { return PQgetisnull(result_.get(), row_, column) != 0; }

    void reset() override {
        result_.reset();
        row_ = -1;
        std::fill(bound_.begin(), bound_.end(), false);
    }

    // The connection was replaced: the server knows none of the names prepared before.
    void forgetPrepared() { names_.clear(); }

    // Sends the statement and takes its answer (with a statement sent ahead, in one pipeline).
    void execute() {
        // A replaced connection must be in place before the names prepared on it are looked up.
        owner_.makeSendable();
        if (!owner_.ahead_.empty()) {
            owner_.runPipeline(this);
            return;
        }
        preparedName();
        take(owner_.exchange([&](PGconn* connection) { return send(connection); }, "statement"));
    }

    // Prepared once for each combination of parameter types the callers bind.
    const std::string& preparedName() {
        std::string signature;
        for (std::size_t i = 0; i < types_.size(); ++i)
            signature += bound_[i] ? std::to_string(types_[i]) + "," : "0,";
        auto found = names_.find(signature);
        if (found != names_.end()) return found->second;
        std::vector<Oid> types(types_.size());
        for (std::size_t i = 0; i < types.size(); ++i)
            types[i] = bound_[i] ? types_[i] : 0;
        std::string name = "s" + std::to_string(++owner_.preparedCount_);
        owner_.exchange(
            [&](PGconn* connection) {
                return PQsendPrepare(connection, name.c_str(), sql_.c_str(), static_cast<int>(types.size()),
                                     types.data());
            },
            "prepare");
        return names_.emplace(signature, std::move(name)).first->second;
    }

    // Sends the bound values to the statement prepared for them (preparedName first).
    int send(PGconn* connection) {
        const std::string& name = preparedName();
        std::vector<const char*> values(values_.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = bound_[i] ? values_[i].c_str() : nullptr;
        return PQsendQueryPrepared(connection, name.c_str(), static_cast<int>(values.size()), values.data(),
                                   nullptr, nullptr, 0);
    }

    // The statement's answer, succeeded.
    void take(Result result) {
        owner_.changes_ = std::strtoll(PQcmdTuples(result.get()), nullptr, 10);
        result_ = std::move(result);
        row_ = -1;
    }

  private:
    std::size_t slot(int index) {
        if (index < 1 || static_cast<std::size_t>(index) > values_.size())
            throw DatabaseError("no parameter " + std::to_string(index) + " in: " + sql_);
        return static_cast<std::size_t>(index - 1);
    }

    void set(int index, std::string value, Oid type) {
        const std::size_t at = slot(index);
        values_[at] = std::move(value);
        bound_[at] = true;
        types_[at] = type;
    }

    PostgresDatabase& owner_;
    std::string sql_;
    std::vector<std::string> values_;
    std::vector<bool> bound_;
    std::vector<Oid> types_;
    std::map<std::string, std::string> names_;
    Result result_;
    int row_ = -1;
};

std::unique_ptr<PostgresDatabase> PostgresDatabase::open(const std::string& uri, StoreDeadlines deadlines) {
    PGconn* connection = connectWithin(uri, deadlines.connect);
    return std::unique_ptr<PostgresDatabase>(new PostgresDatabase(connection, uri, deadlines));
}

// libpq's own connect_timeout counts whole seconds, from 2 up; this loop keeps any deadline.
PGconn* PostgresDatabase::connectWithin(const std::string& uri, std::chrono::milliseconds deadline) {
    const auto until = Clock::now() + deadline;
    PGconn* connection = PQconnectStart(uri.c_str());
    if (!connection) throw StoreUnavailable("cannot connect to postgresql: out of memory");
    auto state = PGRES_POLLING_WRITING;
    while (PQstatus(connection) != CONNECTION_BAD && state != PGRES_POLLING_OK &&
           state != PGRES_POLLING_FAILED) {
        if (!waitForSocket(PQsocket(connection), state == PGRES_POLLING_READING ? POLLIN : POLLOUT, until)) {
            PQfinish(connection);
            throw StoreUnavailable("cannot connect to postgresql: no answer within " +
                                   describeSeconds(deadline));
        }
        state = PQconnectPoll(connection);
    }
    if (PQstatus(connection) != CONNECTION_OK) {
        const std::string reason = PQerrorMessage(connection);
        PQfinish(connection);
        throw StoreUnavailable("cannot connect to postgresql: " + reason);
    }
    PQsetNoticeProcessor(connection, ignoreNotice, nullptr);
    return connection;
}

PostgresDatabase::PostgresDatabase(PGconn* connection, std::string uri, StoreDeadlines deadlines)
    : connection_(connection), uri_(std::move(uri)), deadlines_(deadlines) {}

void PostgresDatabase::makeSendable() {
    const bool lost = abandoned_ || PQstatus(connection_) != CONNECTION_OK;
    if (inTransaction_) {
        if (lost) throw StoreUnavailable("postgresql: the connection was lost inside a transaction");
        return;
    }
    if (!lost && !closedWhileIdle(connection_)) return;
    PGconn* fresh = connectWithin(uri_, deadlines_.connect);
    PQfinish(connection_);
    connection_ = fresh;
    abandoned_ = false;
    for (auto& [sql, statement] : statements_)
        statement->forgetPrepared();
}

void PostgresDatabase::readWhileBusy(Clock::time_point until, std::chrono::milliseconds deadline) {
    while (PQisBusy(connection_)) {
        if (!waitForSocket(PQsocket(connection_), POLLIN, until)) {
            abandoned_ = true;
            throw StoreUnavailable("postgresql: no answer within " + describeSeconds(deadline));
        }
        // A broken connection: PQgetResult says so.
        if (!PQconsumeInput(connection_)) return;
    }
}

PostgresDatabase::Result PostgresDatabase::awaitResult(std::chrono::milliseconds deadline) {
    const auto until = Clock::now() + deadline;
    // The first failure of a script counts; otherwise its last result.
    Result kept;
    for (;;) {
        readWhileBusy(until, deadline);
        Result next(PQgetResult(connection_));
        if (!next) return kept;
        if (!kept || succeeded(kept.get())) kept = std::move(next);
    }
}

PostgresDatabase::Result PostgresDatabase::exchange(const std::function<int(PGconn*)>& send, const char* what,
                                                    std::chrono::milliseconds deadline) {
    makeSendable();
    if (!send(connection_)) fail(nullptr, connection_, what);
    Result result = awaitResult(deadline);
    if (!result || !succeeded(result.get())) fail(result.get(), connection_, what);
    return result;
}

void PostgresDatabase::sendWithNext(Statement ahead, AheadCheck check) {
    ahead_.push_back(Ahead{std::move(ahead), std::move(check)});
}

void PostgresDatabase::sendPending() {
    if (!ahead_.empty()) runPipeline(nullptr);
}

// The statements sent ahead, `next` if there is one, and a sync in one send; their answers come back in
// one go. Each check sees its rows in turn; once one fails or throws, the later ones see null.
void PostgresDatabase::runPipeline(PostgresStatement* next) {
    std::vector<Ahead> ahead = std::move(ahead_);
    ahead_.clear();
    std::vector<PostgresStatement*> sent;
    for (auto& statement : ahead)
        sent.push_back(&static_cast<PostgresStatement&>(statement.statement.prepared()));
    if (next) sent.push_back(next);
    std::vector<Result> results;
    std::size_t checked = 0;
    try {
        // Preparing takes exchanges of its own, outside the pipeline.
        for (PostgresStatement* statement : sent)
            statement->preparedName();
        const auto until = Clock::now() + deadlines_.statement;
        if (!PQenterPipelineMode(connection_)) fail(nullptr, connection_, "pipeline");
        for (PostgresStatement* statement : sent)
            if (!statement->send(connection_)) fail(nullptr, connection_, "pipeline");
        if (!PQpipelineSync(connection_)) fail(nullptr, connection_, "pipeline");
        for (std::size_t i = 0; i < sent.size(); ++i)
            results.push_back(awaitResult(deadlines_.statement));
        awaitPipelineEnd(until);
        if (!PQexitPipelineMode(connection_)) fail(nullptr, connection_, "pipeline");
        // The pipeline ran as one implicit transaction: one failure rolled every statement of it back.
        for (const Result& result : results)
            if (!result || !succeeded(result.get())) fail(result.get(), connection_, "statement");
        for (std::size_t i = 0; i < sent.size(); ++i)
            sent[i]->take(std::move(results[i]));
        while (checked < ahead.size()) {
            // Counted before it runs: a check that throws has had its rows.
            ++checked;
            ahead[checked - 1].check(&ahead[checked - 1].statement);
        }
    } catch (...) {
        for (std::size_t i = checked; i < ahead.size(); ++i)
            ahead[i].check(nullptr);
        throw;
    }
}

void PostgresDatabase::awaitPipelineEnd(Clock::time_point until) {
    for (int empty = 0;;) {
        readWhileBusy(until, deadlines_.statement);
        Result next(PQgetResult(connection_));
        if (next && PQresultStatus(next.get()) == PGRES_PIPELINE_SYNC) return;
        // Nothing more to read and no sync: the connection is not where the pipeline left it.
        if (!next && (++empty > 1 || PQstatus(connection_) != CONNECTION_OK))
            fail(nullptr, connection_, "pipeline");
    }
}

PostgresDatabase::~PostgresDatabase() {
    for (auto& ahead : ahead_)
        ahead.check(nullptr);
    statements_.clear();
    PQfinish(connection_);
}

std::string PostgresDatabase::numberPlaceholders(std::string_view sql, int& parameterCount) {
    std::string out;
    out.reserve(sql.size() + 16);
    parameterCount = 0;
    char quote = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char ch = sql[i];
        if (quote) {
            out += ch;
            if (ch == quote) quote = 0;
            continue;
        }
        if (ch == '\'' || ch == '"') {
            quote = ch;
            out += ch;
            continue;
        }
        if (ch != '?') {
            out += ch;
            continue;
        }
        // "?N" names parameter N; a bare "?" is one more than the highest so far, as in SQLite.
        std::size_t end = i + 1;
        while (end < sql.size() && sql[end] >= '0' && sql[end] <= '9')
            ++end;
        const int number =
            end > i + 1 ? std::atoi(std::string(sql.substr(i + 1, end - i - 1)).c_str()) : parameterCount + 1;
        parameterCount = std::max(parameterCount, number);
        out += "$" + std::to_string(number);
        i = end - 1;
    }
    return out;
}

Statement PostgresDatabase::prepare(const std::string& sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        int parameterCount = 0;
        std::string numbered = numberPlaceholders(sql, parameterCount);
        found =
            statements_
                .emplace(sql, std::make_unique<PostgresStatement>(*this, std::move(numbered), parameterCount))
                .first;
    }
    // Bound again while it waits ahead, it would be sent with the new values: it goes first.
    const auto waitingAhead = [&](const Ahead& ahead) {
        return &ahead.statement.prepared() == found->second.get();
    };
    if (std::any_of(ahead_.begin(), ahead_.end(), waitingAhead)) sendPending();
    found->second->reset();
    return Statement(*found->second);
}

void PostgresDatabase::runScript(const std::string& sql, std::chrono::milliseconds deadline) {
    sendPending();
    Result result = exchange([&](PGconn* connection) { return PQsendQuery(connection, sql.c_str()); },
                             "script", deadline);
    changes_ = std::strtoll(PQcmdTuples(result.get()), nullptr, 10);
}

void PostgresDatabase::execScript(const std::string& sql) {
    runScript(sql, deadlines_.statement);
}

void PostgresDatabase::beginWrite() {
    execScript("BEGIN ISOLATION LEVEL SERIALIZABLE");
    inTransaction_ = true;
}

void PostgresDatabase::rollback() {
    // Over either way: a lost connection has rolled back on the server.
    const bool lost = abandoned_ || PQstatus(connection_) != CONNECTION_OK;
    inTransaction_ = false;
    if (!lost) execScript("ROLLBACK");
}

void PostgresDatabase::commit() {
    const Result result =
        exchange([](PGconn* connection) { return PQsendQuery(connection, "COMMIT"); }, "commit");
    inTransaction_ = false;
    // COMMIT of a transaction that had failed answers ROLLBACK instead of an error.
    if (std::strcmp(PQcmdStatus(result.get()), "ROLLBACK") == 0)
        throw DatabaseError("postgresql commit: the transaction had failed and was rolled back");
}

void PostgresDatabase::lockStartup() {
    runScript("SELECT pg_advisory_lock(" + std::to_string(kStartupLockKey) + ")", kStartupLockWait);
    execScript("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
}

std::int64_t PostgresDatabase::otherConnections() {
    auto others = prepare(
        "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND usename = current_user "
        "AND pid <> pg_backend_pid()");
    return others.step() ? others.integer(0) : 0;
}

void PostgresDatabase::unlockStartup() {
    execScript("SELECT pg_advisory_unlock(" + std::to_string(kStartupLockKey) + ")");
}

std::int64_t PostgresDatabase::schemaVersion() {
    auto version = prepare("SELECT COALESCE(MAX(version), 0) FROM schema_version");
    return version.step() ? version.integer(0) : 0;
}

void PostgresDatabase::setSchemaVersion(std::int64_t version) {
    execScript("DELETE FROM schema_version");
    prepare("INSERT INTO schema_version (version) VALUES (?)").bind(1, version).run();
}

std::string PostgresDatabase::adaptScriptText(std::string_view script) {
    static const std::regex generatedId(R"(\bINTEGER PRIMARY KEY\b)");
    static const std::regex integer(R"(\bINTEGER\b)");
    const std::string identities = std::regex_replace(std::string(script), generatedId,
                                                      "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    return std::regex_replace(identities, integer, "BIGINT");
}

void PostgresDatabase::eraseAll() {
    std::vector<std::string> tables;
    {
        auto rows = prepare("SELECT tablename FROM pg_tables WHERE schemaname = current_schema()");
        while (rows.step())
            tables.push_back(rows.text(0));
    }
    for (const auto& table : tables) {
        char* quoted = PQescapeIdentifier(connection_, table.c_str(), table.size());
        if (!quoted) throw DatabaseError("postgresql: cannot quote a table name");
        const std::string drop = std::string("DROP TABLE IF EXISTS ") + quoted + " CASCADE";
        PQfreemem(quoted);
        execScript(drop);
    }
    execScript("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
}

bool PostgresDatabase::reusable() const {
    return !abandoned_ && ahead_.empty() && PQstatus(connection_) == CONNECTION_OK &&
           PQtransactionStatus(connection_) == PQTRANS_IDLE;
}

}  // namespace tolvar::server
