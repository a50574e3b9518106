// The service as operated: several instances behind HAProxy (tools/with-cluster), under load from
// signed clients while instances die, restart or are replaced one at a time.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "ClusterControl.h"
#include "ServerProcess.h"
#include "TestAccounts.h"
#include "TestLedger.h"
#include "WireSigning.h"

namespace tolvar::testing {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr long long kTopUpCents = 200000;
constexpr long long kPurchaseCents = 100000;
constexpr long long kWithdrawalCents = 10000;
constexpr long long kWithdrawalFeeCents = 100;

// What one client asked for and what it was told.
struct Tally {
    int topUps = 0;  // acknowledged (a notice is sent again until it is)
    int purchases = 0, withdrawals = 0;
    int unknownPurchases = 0, unknownWithdrawals = 0;  // cut off: may or may not have been made
    int requests = 0;
};

struct Failure {
    std::string what;
    Clock::time_point sent, ended;
    int httpStatus;
};

class ClusterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!ClusterControl::available())
            GTEST_SKIP() << "needs a cluster: run under tools/with-cluster (ctest does, as Cluster.*)";
        cluster_ = std::make_unique<ClusterControl>();
    }

    ServiceClient front() const {
        ServiceClient client(cluster_->apiBase(), cluster_->caFile(), cluster_->signingKey());
        // One connection per request, so that only a request under way can be cut off by a dying
        // instance.
        client.http().set_keep_alive(false);
        return client;
    }

    static std::string freshMobile() {
        static std::atomic<long long> next{13500000000LL +
                                           (static_cast<long long>(::getpid()) % 1000) * 10000};
        return std::to_string(next++);
    }

    // Registered on instance 1 directly: the SMS code hook knows only its own instance's codes.
    TestUser investor(int serial) const {
        ServiceClient direct(cluster_->instanceApiBase(1), cluster_->caFile(), cluster_->signingKey());
        TestUser user = registerUser(direct, freshMobile());
        bindIdentity(direct, user, "集群", idCardNumber("19800101", serial));
        setTradePassword(direct, user, "147147");
        user.cardNo = bankCardNumber("622202", serial);
        return user;
    }

    // One step of the money a client moves; false when the request was cut off (recorded).
    bool request(ServiceClient& client, const std::string& what, const ParamMap& params,
                 ServiceClient::Answer& answer, std::vector<Failure>& failures, Tally& tally) {
        const auto sent = Clock::now();
        answer = client.get(params);
        ++tally.requests;
        if (answer.httpStatus == 200 && answer.checkValueMatches) return true;
        failures.push_back({what, sent, Clock::now(), answer.httpStatus});
        return false;
    }

    // A top-up paid through the provider's signed notice, sent again until acknowledged, as the
    // provider does.
    void topUp(ServiceClient& client, const TestUser& user, std::vector<Failure>& failures, Tally& tally) {
        ServiceClient::Answer order;
        if (!request(client, "recharge", rechargeParams(user, std::to_string(kTopUpCents / 100)), order,
                     failures, tally))
            return;
        ASSERT_TRUE(order.body.IsObject() && order.body.HasMember("llPayPaymentInfo")) << order.raw;
        const std::string notice = genuineNotice(cluster_->providerKeyFile(), order.body["llPayPaymentInfo"]);
        for (int attempt = 0;; ++attempt) {
            ASSERT_LT(attempt, 50) << "the notice is never acknowledged";
            httplib::Client api(cluster_->apiBase());
            api.set_ca_cert_path(cluster_->caFile().c_str());
            api.enable_server_certificate_verification(true);
            const auto sent = Clock::now();
            const auto answer = api.Post("/payNotice.bl", notice, "application/json");
            ++tally.requests;
            if (answer && answer->status == 200 && answer->body.find("0000") != std::string::npos) break;
            failures.push_back({"payment notice", sent, Clock::now(), answer ? answer->status : 0});
            std::this_thread::sleep_for(50ms);
        }
        ++tally.topUps;
    }

    // A trade password check, then the operation it pays for.
    void checkedOperation(ServiceClient& client, const TestUser& user, const ParamMap& operation, int& made,
                          int& unknown, std::vector<Failure>& failures, Tally& tally) {
        auto check = sessionParams(user, "/user/check_trade_pw.bl");
        check["tradePw"] = user.tradePassword;
        ServiceClient::Answer answer;
        if (!request(client, "check_trade_pw", check, answer, failures, tally)) return;
        ASSERT_EQ(answer.text("statusCode"), "pw_success") << answer.raw;
        if (!request(client, operation.at("baseUrl"), operation, answer, failures, tally)) {
            ++unknown;
            return;
        }
        ASSERT_EQ(answer.text("errorMsg"), "") << answer.raw;
        ++made;
    }

    void moveMoney(ServiceClient& client, const TestUser& user, int round, std::vector<Failure>& failures,
                   Tally& tally) {
        switch (round % 4) {
            case 0:
                topUp(client, user, failures, tally);
                break;
            case 1: {
                auto buy = sessionParams(user, "/dyh/invest.bl");
                buy["pid"] = "P090";
                buy["originAmt"] = std::to_string(kPurchaseCents / 100);
                buy["useRed"] = "N";
                checkedOperation(client, user, buy, tally.purchases, tally.unknownPurchases, failures, tally);
                break;
            }
            case 2: {
                auto withdraw = sessionParams(user, "/money/withdrawals.bl");
                withdraw["cardNo"] = user.cardNo;
                withdraw["openBankNm"] = "深圳南山支行";
                withdraw["moneyOrder"] = std::to_string(kWithdrawalCents / 100);
                withdraw["tradePw"] = "";
                withdraw["cityCode"] = "440300";
                checkedOperation(client, user, withdraw, tally.withdrawals, tally.unknownWithdrawals,
                                 failures, tally);
                break;
            }
            default: {
                ServiceClient::Answer answer;
                request(client, "accountInfo", sessionParams(user, "/user/accountInfo.bl"), answer, failures,
                        tally);
            }
        }
    }

    // Enough for the purchases before the load's top-ups come in.
    void fund(const std::vector<TestUser>& users, std::vector<Tally>& tallies) {
        ServiceClient client = front();
        std::vector<Failure> failures;
        for (std::size_t u = 0; u < users.size(); ++u)
            topUp(client, users[u], failures, tallies[u]);
        ASSERT_TRUE(failures.empty());
    }

    // Every acknowledged operation booked once, those cut off at most once, and the balance exactly
    // what the booked movements make it.
    static void expectLedgerExact(ServiceClient& client, const TestUser& user, const Tally& tally) {
        SCOPED_TRACE(user.mobileNo);
        const int topUps = countOfMovements(client, user, "C");
        const int purchases = countOfMovements(client, user, "B");
        const int withdrawals = countOfMovements(client, user, "T");
        EXPECT_EQ(topUps, tally.topUps);
        EXPECT_GE(purchases, tally.purchases);
        EXPECT_LE(purchases, tally.purchases + tally.unknownPurchases);
        EXPECT_GE(withdrawals, tally.withdrawals);
        EXPECT_LE(withdrawals, tally.withdrawals + tally.unknownWithdrawals);
        EXPECT_EQ(countOfMovements(client, user, "F"), withdrawals);
        const long long expected = topUps * kTopUpCents - purchases * kPurchaseCents -
                                   withdrawals * (kWithdrawalCents + kWithdrawalFeeCents);
        const long long balance =
            centsOf(client.get(sessionParams(user, "/user/userAccountAvlAmt.bl")).text("avlAmt"));
        EXPECT_EQ(balance, expected);
        EXPECT_GE(balance, 0);
        EXPECT_EQ(sumOfMovements(client, user), expected);
    }

    // Clients moving money through the front until finished; then every request must have
    // succeeded and every ledger be exact.
    class SteadyLoad {
      public:
        SteadyLoad(ClusterTest& test, int firstSerial) : test_(test) {
            for (int c = 0; c < kClients; ++c)
                users_.push_back(test.investor(firstSerial + c));
            test.fund(users_, tallies_);
            for (int c = 0; c < kClients; ++c) {
                clients_.emplace_back([this, c] {
                    ServiceClient client = test_.front();
                    for (int round = 0; !done_ || round % 4 != 0; ++round)
                        test_.moveMoney(client, users_[c], round, failures_[c], tallies_[c]);
                });
            }
        }
        ~SteadyLoad() {
            done_ = true;
            for (auto& client : clients_)
                if (client.joinable()) client.join();
        }
        // The requests served; a failed one fails the test, naming `during`.
        int finish(const char* during) {
            done_ = true;
            for (auto& client : clients_)
                client.join();
            int requests = 0;
            for (int c = 0; c < kClients; ++c) {
                requests += tallies_[c].requests;
                for (const auto& failure : failures_[c])
                    ADD_FAILURE() << failure.what << " failed during " << during << " (HTTP "
                                  << failure.httpStatus << ")";
            }
            ServiceClient client = test_.front();
            for (int c = 0; c < kClients; ++c)
                expectLedgerExact(client, users_[c], tallies_[c]);
            return requests;
        }

      private:
        static constexpr int kClients = 6;
        ClusterTest& test_;
        std::vector<TestUser> users_;
        std::vector<Tally> tallies_ = std::vector<Tally>(kClients);
        std::vector<std::vector<Failure>> failures_ = std::vector<std::vector<Failure>>(kClients);
        std::atomic<bool> done_{false};
        std::vector<std::thread> clients_;
    };

    // Whether the next version's migration has reached the cluster's database.
    static bool hasUpgradeColumn() {
        PGconn* connection = PQconnectdb(std::getenv("TOLVAR_POSTGRES_URL"));
        PGresult* result =
            PQexec(connection,
                   "SELECT count(*) FROM information_schema.columns WHERE table_name = 'accounts' "
                   "AND column_name = 'upgrade_note'");
        const bool found =
            PQresultStatus(result) == PGRES_TUPLES_OK && std::string(PQgetvalue(result, 0, 0)) == "1";
        PQclear(result);
        PQfinish(connection);
        return found;
    }

    std::unique_ptr<ClusterControl> cluster_;
};

// Clients move money through HAProxy while instance 1 is killed and started again. A client's
// failures are connection errors of requests under way on the dead instance, or sent before HAProxy
// took it out; every later request succeeds, and the ledger is exact.
TEST_F(ClusterTest, FailoverKillingAnInstanceLosesNoAcknowledgedMoney) {
    constexpr int kClients = 8;
    constexpr int kRoundsBefore = 24, kRoundsAfter = 12;
    std::vector<TestUser> users;
    for (int c = 0; c < kClients; ++c)
        users.push_back(investor(700 + c));

    std::vector<Tally> tallies(kClients);
    std::vector<std::vector<Failure>> failures(kClients), laterFailures(kClients);
    fund(users, tallies);
    std::atomic<int> rounds{0};
    std::atomic<bool> restarted{false};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            ServiceClient client = front();
            for (int round = 0; round < kRoundsBefore; ++round) {
                moveMoney(client, users[c], round, failures[c], tallies[c]);
                ++rounds;
                rounds.notify_all();
            }
            while (!restarted)
                std::this_thread::sleep_for(10ms);
            for (int round = kRoundsBefore; round < kRoundsBefore + kRoundsAfter; ++round)
                moveMoney(client, users[c], round, laterFailures[c], tallies[c]);
        });
    }
    for (int seen = rounds.load(); seen < kClients * kRoundsBefore / 3; seen = rounds.load())
        rounds.wait(seen);
    const auto killedAt = Clock::now();
    cluster_->kill(1);
    const auto goneAt = Clock::now();
    ASSERT_TRUE(cluster_->waitForPoolState(1, false, 10s)) << "HAProxy never took the dead instance out";
    const auto outAt = Clock::now();
    cluster_->start(1);
    ASSERT_TRUE(cluster_->waitForPoolState(1, true, 10s)) << "the restarted instance never rejoined";
    // Requests sent while it rejoins count among the later ones.
    restarted = true;
    for (auto& client : clients)
        client.join();

    // A request fails only when it was under way on the instance as it died, or sent in the moment
    // before HAProxy learnt of it (a connect the dying kernel still took); none once it was out.
    int cutOff = 0, beforeHaproxyKnew = 0, requests = 0;
    for (int c = 0; c < kClients; ++c) {
        requests += tallies[c].requests;
        for (const auto& failure : failures[c]) {
            ++(failure.sent <= goneAt ? cutOff : beforeHaproxyKnew);
            EXPECT_EQ(failure.httpStatus, 0) << failure.what << ": a failure other than a cut connection";
            EXPECT_LE(failure.sent, outAt) << failure.what << " was sent after HAProxy took the instance out";
            EXPECT_GE(failure.ended, killedAt) << failure.what << " failed before the kill";
        }
        for (const auto& failure : laterFailures[c])
            ADD_FAILURE() << failure.what << " failed after the instance rejoined (HTTP "
                          << failure.httpStatus << ")";
    }
    std::printf(
        "failover: %d requests, %d cut off by the killed instance, %d more sent before HAProxy "
        "took it out (%lld ms after the kill)\n",
        requests, cutOff, beforeHaproxyKnew,
        static_cast<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(outAt - killedAt).count()));
    ServiceClient client = front();
    for (int c = 0; c < kClients; ++c)
        expectLedgerExact(client, users[c], tallies[c]);
}

// Each instance in turn drains (SIGTERM), stops, starts again and rejoins, while clients keep
// moving money: not one request fails.
TEST_F(ClusterTest, RollingRestartFailsNoRequest) {
    ASSERT_GE(cluster_->instances(), 2) << "a rolling restart needs two instances";
    SteadyLoad load(*this, 800);
    std::vector<std::chrono::milliseconds> drains;
    for (int k = 1; k <= cluster_->instances(); ++k) {
        std::this_thread::sleep_for(500ms);
        drains.push_back(cluster_->terminate(k));
        EXPECT_NE(cluster_->log(k).find("tolvar-server stopped"), std::string::npos) << "instance " << k;
        cluster_->start(k);
        ASSERT_TRUE(cluster_->waitForPoolState(k, true, 10s)) << "instance " << k << " never rejoined";
    }
    std::this_thread::sleep_for(500ms);
    const int requests = load.finish("the rolling restart");
    for (std::size_t k = 0; k < drains.size(); ++k)
        std::printf("rolling restart: instance %zu took %lld ms from SIGTERM to its end\n", k + 1,
                    static_cast<long long>(drains[k].count()));
    std::printf("rolling restart: %d requests served\n", requests);
}

// A new version whose migration is marked safe beside running instances replaces the old one
// instance by instance under load, with no failed request; one whose migration is not marked so is
// refused while an instance of the old version still runs.
TEST_F(ClusterTest, SchemaUpgradeReplacesInstancesOneAtATime) {
    ASSERT_GE(cluster_->instances(), 2) << "an upgrade across the cluster needs two instances";
    SteadyLoad load(*this, 900);
    std::this_thread::sleep_for(500ms);

    cluster_->terminate(1);
    EXPECT_FALSE(cluster_->tryStart(1, {}, TOLVAR_SERVER_NEXT_offline));
    EXPECT_NE(cluster_->log(1).find("must run with every instance stopped"), std::string::npos)
        << cluster_->log(1);
    EXPECT_FALSE(hasUpgradeColumn()) << "the refused migration left a change behind";

    cluster_->start(1, {}, TOLVAR_SERVER_NEXT_live);
    ASSERT_TRUE(cluster_->waitForPoolState(1, true, 10s));
    EXPECT_TRUE(hasUpgradeColumn());
    // The old instance 2 works on the new schema; then it is replaced too.
    std::this_thread::sleep_for(1s);
    cluster_->terminate(2);
    cluster_->start(2, {}, TOLVAR_SERVER_NEXT_live);
    ASSERT_TRUE(cluster_->waitForPoolState(2, true, 10s));
    std::this_thread::sleep_for(500ms);
    const int requests = load.finish("the upgrade");
    std::printf("schema upgrade: %d requests served while both instances were replaced\n", requests);
}

// A backup taken with pg_dump while the instances serve, restored into a new database: an instance on
// it has every account's money of the backup's moment, its ledger exact, and refuses a request it had
// answered before the backup.
TEST_F(ClusterTest, ABackupRestoredIntoANewDatabaseServesTheMoneyOfItsTime) {
    const char* url = std::getenv("TOLVAR_POSTGRES_URL");
    ASSERT_NE(url, nullptr);
    std::vector<TestUser> users = {investor(950), investor(951)};
    std::vector<Tally> tallies(users.size());
    fund(users, tallies);
    ServiceClient client = front();
    std::vector<Failure> failures;
    for (std::size_t u = 0; u < users.size(); ++u)
        moveMoney(client, users[u], 1, failures, tallies[u]);  // a purchase each
    const std::string answered =
        wire::requestTarget(sessionParams(users[0], "/user/accountInfo.bl"), "6060",
                            wire::timestamp(std::time(nullptr)), cluster_->signingKey());
    ASSERT_EQ(client.getRaw(answered).code, 101);

    char pattern[] = "/tmp/tolvar-backup.XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::string folder = pattern;
    const std::string dump = folder + "/tolvar.dump";
    ASSERT_EQ(std::system(("pg_dump --format=custom --file='" + dump + "' '" + url + "'").c_str()), 0);
    for (std::size_t u = 0; u < users.size(); ++u) {
        Tally after;
        topUp(client, users[u], failures, after);  // after the backup: not in it
    }
    ASSERT_TRUE(failures.empty());

    const std::string restoredUrl = std::string(url).substr(0, std::string(url).rfind('/')) + "/restored";
    ASSERT_EQ(std::system(("psql --quiet '" + std::string(url) + "' -c 'CREATE DATABASE restored'").c_str()),
              0);
    ASSERT_EQ(std::system(("pg_restore --no-owner --dbname='" + restoredUrl + "' '" + dump + "'").c_str()),
              0);
    // The keys come from the instances' folder, as the backup steps say.
    const std::string data = folder + "/data";
    std::filesystem::create_directories(data);
    for (const char* key : {"code.key", "provider.key"})
        std::filesystem::copy_file(std::filesystem::path(cluster_->providerKeyFile()).parent_path() / key,
                                   std::filesystem::path(data) / key);
    ServerProcess::Options options;
    options.database = restoredUrl;
    options.dataDir = data;
    options.signingKey = cluster_->signingKey();
    auto restored = ServerProcess::start(options);
    ServiceClient onRestored(*restored);
    for (std::size_t u = 0; u < users.size(); ++u)
        expectLedgerExact(onRestored, users[u], tallies[u]);
    EXPECT_EQ(onRestored.getRaw(answered).code, 204)
        << "a request answered before the backup was taken again";
    EXPECT_EQ(onRestored.get(sessionParams(users[0], "/user/accountInfo.bl")).code, 101);
    restored.reset();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tolvar::testing
