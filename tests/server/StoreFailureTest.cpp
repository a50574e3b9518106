#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "ServerProcess.h"
#include "TestAccounts.h"

namespace tolvar::testing {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct PlainAnswer {
    int status = 0;  // 0: no answer
    std::string body;
    double seconds = 0;
};

PlainAnswer plainGet(const std::string& base, const std::string& caFile, const std::string& path) {
    httplib::Client client(base);
    if (base.rfind("https://", 0) == 0) {
        client.set_ca_cert_path(caFile.c_str());
        client.enable_server_certificate_verification(true);
    }
    client.set_read_timeout(std::chrono::seconds(15));
    client.set_connection_timeout(std::chrono::seconds(15));
    const auto start = Clock::now();
    const auto answer = client.Get(path);
    PlainAnswer plain;
    plain.seconds = secondsSince(start);
    if (answer) {
        plain.status = answer->status;
        plain.body = answer->body;
    }
    return plain;
}

PlainAnswer health(const ServerProcess& server, const std::string& base) {
    return plainGet(base, server.caFile(), "/healthz");
}

// Asks /healthz on both listeners until `status` comes, for at most `limit` seconds; the seconds
// it took.
double secondsUntilHealth(const ServerProcess& server, int status, double limit) {
    const auto start = Clock::now();
    while (secondsSince(start) < limit) {
        if (health(server, server.apiBase()).status == status &&
            health(server, server.webBase()).status == status)
            return secondsSince(start);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
}

// A signed request that reads the store: its HTTP status (0: no answer; 500 also for an envelope
// of code 500) and how long it took.
std::pair<int, double> askTheStore(const ServerProcess& server) {
    ServiceClient client(server);
    const auto start = Clock::now();
    const auto answer = client.get({{"baseUrl", "/user/check_mobile_no.bl"}, {"mobileNo", "13612345678"}});
    return {answer.code == 500 ? 500 : answer.httpStatus, secondsSince(start)};
}

// A hung PostgreSQL costs each request its deadline, not a thread for ever: signed requests get 503
// within the store deadlines, the health check answers at once and says 503, static pages and the
// health check are served while eighty health checks and requests that need the store are under way,
// and all is well again once the cluster is thawed.
TEST(StoreFailureTest, AHungDatabaseIsAnswered503WithinItsDeadlinesAndPagesStillServed) {
    if (!TestDatabase::onPostgres()) GTEST_SKIP() << "a SQLite file cannot hang";
    const auto server = ServerProcess::start();
    ASSERT_EQ(askTheStore(*server).first, 200);
    double seconds503 = 0;
    {
        const FrozenCluster frozen;
        std::vector<std::future<std::pair<int, double>>> stuck;
        for (int i = 0; i < 20; ++i)
            stuck.push_back(std::async(std::launch::async, [&] { return askTheStore(*server); }));
        std::vector<std::future<PlainAnswer>> checks;
        for (int i = 0; i < 80; ++i)
            checks.push_back(std::async(std::launch::async, [&, i] {
                return health(*server, i % 2 ? server->webBase() : server->apiBase());
            }));
        const PlainAnswer page = plainGet(server->webBase(), "", "/agreement/contract.html");
        EXPECT_EQ(page.status, 200);
        EXPECT_LT(page.seconds, 1.0) << "a static page waited on the store";
        for (auto& check : checks) {
            const PlainAnswer answer = check.get();
            EXPECT_NE(answer.status, 0);
            EXPECT_LT(answer.seconds, 1.0) << "the health check waited on the store";
        }
        seconds503 = secondsUntilHealth(*server, 503, 4);
        EXPECT_GT(seconds503, 0) << "the health check never said 503 for a hung store";
        EXPECT_NE(health(*server, server->webBase()).body.find("database"), std::string::npos);
        for (auto& request : stuck) {
            const auto [status, seconds] = request.get();
            EXPECT_EQ(status, 503);
            EXPECT_LT(seconds, 12.0);
        }
        // Once the health check knows, a request is refused at once.
        const auto [status, seconds] = askTheStore(*server);
        EXPECT_EQ(status, 503);
        EXPECT_LT(seconds, 0.5);
        std::printf("hung store: health 503 after %.1f s, then a signed request 503 after %.2f s\n",
                    seconds503, seconds);
    }
    EXPECT_GE(secondsUntilHealth(*server, 200, 15), 0) << "no health once thawed";
    EXPECT_EQ(askTheStore(*server).first, 200);
}

// A stop ends the process within its bound whatever the store does (here 3 s instead of 15 s, as
// the deadlines alone end the waits in about 10 s).
TEST(StoreFailureTest, AStopEndsTheServiceWithinItsBoundWhileTheDatabaseHangs) {
    if (!TestDatabase::onPostgres()) GTEST_SKIP() << "a SQLite file cannot hang";
    ::setenv("TOLVAR_STOP_TIMEOUT", "3", 1);
    const auto server = ServerProcess::start();
    ::unsetenv("TOLVAR_STOP_TIMEOUT");
    ASSERT_EQ(askTheStore(*server).first, 200);
    const FrozenCluster frozen;
    std::vector<std::future<std::pair<int, double>>> stuck;
    for (int i = 0; i < 20; ++i)
        stuck.push_back(std::async(std::launch::async, [&] { return askTheStore(*server); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto stopAsked = Clock::now();
    EXPECT_EQ(server->stop(), 1) << "cut short";
    const double stopSeconds = secondsSince(stopAsked);
    EXPECT_LT(stopSeconds, 4.0);
    EXPECT_NE(server->log().find("tolvar-server stopped: not done within 3 s, ended"), std::string::npos);
    std::printf("hung store: the stop took %.1f s\n", stopSeconds);
    for (auto& request : stuck)
        request.get();
}

// After a restart of the cluster every pooled connection is stale: each is replaced before anything
// is sent on it, so no request fails and the health check stays 200.
TEST(StoreFailureTest, ARestartedDatabaseFailsNoRequest) {
    if (!TestDatabase::onPostgres()) GTEST_SKIP() << "a SQLite file cannot restart";
    const TestDatabase database;
    ServerProcess::Options options;
    options.database = database.address();
    const auto server = ServerProcess::start(options);
    const auto together = [&] {
        std::vector<std::future<std::pair<int, double>>> requests;
        for (int i = 0; i < 12; ++i)
            requests.push_back(std::async(std::launch::async, [&] { return askTheStore(*server); }));
        for (auto& request : requests)
            EXPECT_EQ(request.get().first, 200);
    };
    together();  // several pooled connections
    database.endConnections();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    together();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(askTheStore(*server).first, 200);
        EXPECT_EQ(health(*server, server->apiBase()).status, 200);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
    EXPECT_EQ(server->log().find("error in"), std::string::npos) << server->log();
}

// A table held by a transaction of the test's own, so that every statement on it waits.
class TableLock {
  public:
    TableLock(const std::string& address, const std::string& table)
        : connection_(PQconnectdb(address.c_str())) {
        PQclear(PQexec(connection_, "BEGIN"));
        PGresult* locked = PQexec(connection_, ("LOCK TABLE " + table + " IN ACCESS EXCLUSIVE MODE").c_str());
        ok_ = PQresultStatus(locked) == PGRES_COMMAND_OK;
        PQclear(locked);
    }
    ~TableLock() { PQfinish(connection_); }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;
    bool ok() const { return ok_; }

  private:
    PGconn* connection_;
    bool ok_ = false;
};

// The health check covers every store a request needs: a replay guard that does not answer makes it
// 503 while the database itself answers, and signed requests get 503 instead of waiting.
TEST(StoreFailureTest, AReplayGuardThatDoesNotAnswerMakesTheHealthCheck503) {
    if (!TestDatabase::onPostgres()) GTEST_SKIP() << "the guard's file on SQLite is the service's alone";
    const TestDatabase database;
    ServerProcess::Options options;
    options.database = database.address();
    const auto server = ServerProcess::start(options);
    ASSERT_EQ(askTheStore(*server).first, 200);
    {
        const TableLock lock(database.address(), "seen_requests");
        ASSERT_TRUE(lock.ok());
        EXPECT_GT(secondsUntilHealth(*server, 503, 4), 0);
        const std::string body = health(*server, server->apiBase()).body;
        EXPECT_NE(body.find("replay guard"), std::string::npos) << body;
        EXPECT_EQ(body.find("database"), std::string::npos) << body;
        const auto [status, seconds] = askTheStore(*server);
        EXPECT_EQ(status, 503);
        EXPECT_LT(seconds, 12.0);
    }
    EXPECT_GE(secondsUntilHealth(*server, 200, 15), 0);
    EXPECT_EQ(askTheStore(*server).first, 200);
}

// Statements that wait on a lock cost each request at most the statement deadline (5 s), also those
// queued behind them, and once the health check has seen it every new request is refused at once.
TEST(StoreFailureTest, RequestsOnALockedTableAreAnswered503WithinTheStatementDeadline) {
    if (!TestDatabase::onPostgres()) GTEST_SKIP() << "SQLite's readers do not wait on a writer";
    const TestDatabase database;
    ServerProcess::Options options;
    options.database = database.address();
    const auto server = ServerProcess::start(options);
    ASSERT_EQ(askTheStore(*server).first, 200);
    const TableLock lock(database.address(), "accounts");
    ASSERT_TRUE(lock.ok());
    std::vector<std::future<std::pair<int, double>>> requests;
    for (int i = 0; i < 24; ++i)
        requests.push_back(std::async(std::launch::async, [&] { return askTheStore(*server); }));
    double slowest = 0;
    for (auto& request : requests) {
        const auto [status, seconds] = request.get();
        EXPECT_EQ(status, 503);
        slowest = std::max(slowest, seconds);
    }
    EXPECT_LT(slowest, 6.5);
    const auto [status, seconds] = askTheStore(*server);
    EXPECT_EQ(status, 503);
    EXPECT_LT(seconds, 0.5);
    std::printf("locked table: 24 requests 503 within %.1f s, then one within %.2f s\n", slowest, seconds);
}

void limitFileSize(pid_t pid, rlim_t bytes) {
    const rlimit limit{bytes, RLIM_INFINITY};
    ASSERT_EQ(::prlimit(pid, RLIMIT_FSIZE, &limit, nullptr), 0);
}

// While no write reaches the disk (here a file-size limit of 0 on the service, as a full disk looks
// to it) the health check says 503 and why, on both listeners; it is well again by itself once a
// write succeeds.
TEST(StoreFailureTest, TheHealthCheckIs503WhileWritesFailAndRecoversByItself) {
    if (TestDatabase::onPostgres()) GTEST_SKIP() << "the service's own files are on SQLite only";
    const auto server = ServerProcess::start();
    ASSERT_EQ(askTheStore(*server).first, 200);
    limitFileSize(server->pid(), 0);
    EXPECT_GT(secondsUntilHealth(*server, 503, 5), 0) << "the health check did not see the failing writes";
    const std::string body = health(*server, server->webBase()).body;
    for (const char* store : {"database writes fail", "replay guard writes fail"})
        EXPECT_NE(body.find(store), std::string::npos) << body;
    ServiceClient client(*server);
    const auto sendCode = [&](const char* mobileNo) {
        return client
            .get({{"baseUrl", "/sms/send_sms_verify.bl"}, {"mobileNo", mobileNo}, {"busiType", "reg"}})
            .text("statusCode");
    };
    EXPECT_NE(sendCode("13612340071"), "send_sms_success") << "a change answered while nothing is written";
    limitFileSize(server->pid(), RLIM_INFINITY);
    EXPECT_GT(secondsUntilHealth(*server, 200, 5), 0) << "no recovery once writes succeed";
    EXPECT_EQ(sendCode("13612340072"), "send_sms_success");
}

// A damaged file stops the start with the message that names it, whichever file of the service it is
// and however it is damaged; a damaged database file also says how to restore it.
TEST(StoreFailureTest, TheStartRefusesADamagedFileOfEitherStore) {
    if (TestDatabase::onPostgres()) GTEST_SKIP() << "the files are SQLite's";
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        const char* file;
        bool truncate;  // else overwritten with bytes that are neither a database nor a log
        const char* says;
    } cases[] = {
        {"main file truncated", "tolvar.db", true, "the database file "},
        {"main file not a database", "tolvar.db", false, "the database file "},
        {"guard log not a log", "tolvar.db-seen", false, "the replay guard's file "},
    };
    for (const auto& c : cases) {
        const fs::path folder =
            fs::temp_directory_path() / ("tolvar-damage-" + std::to_string(::getpid()) + "-" + c.file);
        fs::remove_all(folder);
        ServerProcess::Options options;
        options.dataDir = (folder / "data").string();
        {
            const auto server = ServerProcess::start(options);
            ServiceClient client(*server);
            for (int i = 0; i < 20; ++i)
                registerUser(client, "136100000" + std::to_string(10 + i));
            ASSERT_EQ(server->stop(), 0);
        }
        const fs::path file = fs::path(options.dataDir) / c.file;
        ASSERT_TRUE(fs::exists(file)) << c.name;
        if (c.truncate)
            fs::resize_file(file, fs::file_size(file) / 2);
        else
            for (std::ofstream out(file, std::ios::binary | std::ios::trunc); out.tellp() < 8192;)
                out << "not a line of a database or a log\n";
        std::string refusal;
        try {
            ServerProcess::start(options);
        } catch (const std::runtime_error& error) {
            refusal = error.what();
        }
        EXPECT_NE(refusal.find(c.says + file.string() + " is damaged ("), std::string::npos)
            << c.name << ": " << refusal;
        if (std::string(c.file) == "tolvar.db") {
            EXPECT_NE(refusal.find("restore it as server/README.md says"), std::string::npos) << c.name;
        }
        fs::remove_all(folder);
    }
}

}  // namespace
}  // namespace tolvar::testing
