#include "PostgresDatabase.h"

#include <algorithm>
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

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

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
        Result prepared(PQprepare(owner_.connection_, name.c_str(), sql_.c_str(),
                                  static_cast<int>(types.size()), types.data()));
        if (!prepared || !succeeded(prepared.get())) fail(prepared.get(), owner_.connection_, "prepare");
        return names_.emplace(signature, std::move(name)).first->second;
    }

    void execute() {
        const std::string& name = preparedName();
        std::vector<const char*> values(values_.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = bound_[i] ? values_[i].c_str() : nullptr;
        Result result(PQexecPrepared(owner_.connection_, name.c_str(), static_cast<int>(values.size()),
                                     values.data(), nullptr, nullptr, 0));
        if (!result || !succeeded(result.get())) fail(result.get(), owner_.connection_, "statement");
        owner_.changes_ = std::strtoll(PQcmdTuples(result.get()), nullptr, 10);
        result_ = std::move(result);
        row_ = -1;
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

std::unique_ptr<PostgresDatabase> PostgresDatabase::open(const std::string& uri) {
    PGconn* connection = PQconnectdb(uri.c_str());
    if (!connection || PQstatus(connection) != CONNECTION_OK) {
        const std::string reason = connection ? PQerrorMessage(connection) : "out of memory";
        PQfinish(connection);
        throw DatabaseError("cannot connect to postgresql: " + reason);
    }
    PQsetNoticeProcessor(connection, ignoreNotice, nullptr);
    return std::unique_ptr<PostgresDatabase>(new PostgresDatabase(connection));
}

PostgresDatabase::PostgresDatabase(PGconn* connection) : connection_(connection) {}

PostgresDatabase::~PostgresDatabase() {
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
    found->second->reset();
    return Statement(*found->second);
}

PGresult* PostgresDatabase::checked(PGresult* result, const char* what) {
    if (!result || !succeeded(result)) {
        Result owned(result);
        fail(result, connection_, what);
    }
    return result;
}

void PostgresDatabase::execScript(const std::string& sql) {
    Result result(checked(PQexec(connection_, sql.c_str()), "script"));
    changes_ = std::strtoll(PQcmdTuples(result.get()), nullptr, 10);
}

void PostgresDatabase::commit() {
    Result result(checked(PQexec(connection_, "COMMIT"), "commit"));
    // COMMIT of a transaction that had failed answers ROLLBACK instead of an error.
    if (std::strcmp(PQcmdStatus(result.get()), "ROLLBACK") == 0)
        throw DatabaseError("postgresql commit: the transaction had failed and was rolled back");
}

void PostgresDatabase::lockStartup() {
    execScript("SELECT pg_advisory_lock(" + std::to_string(kStartupLockKey) + ")");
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
    return PQstatus(connection_) == CONNECTION_OK && PQtransactionStatus(connection_) == PQTRANS_IDLE;
}

}  // namespace tolvar::server
