// Several service instances on one PostgreSQL database, as behind a load balancer: whatever one
// instance accepted, refused or counted holds on the other.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "ServerProcess.h"
#include "TestAccounts.h"
#include "TestDatabase.h"
#include "TestLedger.h"
#include "WireSigning.h"

namespace tolvar::testing {
namespace {

// Two instances sharing one database, one data folder (so one code key and one provider key) and
// one signing key. Each has its own certificate; each client trusts the one it talks to.
struct Pair {
    // Both stay null when the suite runs without PostgreSQL; the fixture's accessors dereference
    // them unchecked and rely on the skip in SetUp.
    std::unique_ptr<ServerProcess> first, second;
};

class SeveralInstancesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!TestDatabase::onPostgres()) return;
        database_ = std::make_unique<TestDatabase>();
        // mkdtemp writes the name it chose over the X's, so the pattern has to be a writable
        // array.
        char pattern[] = "/tmp/tolvar-instances.XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("cannot create a temporary folder");
        root_ = pattern;
        pair_ = startPair();
    }
    // The servers go before the database they are connected to, and the folder last, as their data
    // lies in it. The error_code overload keeps a failed removal from throwing, and an empty
    // root_, left by a skipped suite, removes nothing.
    static void TearDownTestSuite() {
        pair_ = {};
        database_.reset();
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }
    void SetUp() override {
        if (!TestDatabase::onPostgres())
            GTEST_SKIP() << "several instances need PostgreSQL: run under tools/with-postgres "
                            "(ctest does, as ServerInstancesOnPostgres)";
    }

    // The counter gives each pair a data folder of its own, data1 for the suite's pair and data2
    // for the next, while all pairs use the one database. It needs database_ and root_ to be set.
    static Pair startPair() {
        static int folders = 0;
        ServerProcess::Options options;
        options.database = database_->address();
        options.dataDir = root_ + "/data" + std::to_string(++folders);
        options.signingKey = "InstancesShareOneKey0123456789";
        Pair pair;
        pair.first = ServerProcess::start(options);
        pair.second = ServerProcess::start(options);
        return pair;
    }

    static ServerProcess& first() { return *pair_.first; }
    static ServerProcess& second() { return *pair_.second; }
    // Each process counts up from a block of 10000 numbers chosen by its pid: pid 4321 starts at
    // 13600000000 + 321 * 10000 = 13603210000. The tests share one database, so each account needs
    // a number not used before.
    static std::string freshMobile() {
        static std::atomic<long long> next{13600000000LL +
                                           (static_cast<long long>(::getpid()) % 1000) * 10000};
        return std::to_string(next++);
    }
    // Starts at an even number below 1000 and wraps: pid 4321 gives 642, 643, up to 999, then 0. A
    // serial comes back only after 1000 calls.
    static int freshSerial() {
        static std::atomic<int> next{static_cast<int>(::getpid() % 500) * 2};
        return next++ % 1000;
    }

    // A user with identity, trade password and `amount` topped up, registered through `server`.
    static TestUser investor(ServerProcess& server, const std::string& amount) {
        ServiceClient client(server);
        TestUser user = registerUser(client, freshMobile());
        bindIdentity(client, user, "多实例", idCardNumber("19800101", freshSerial()));
        setTradePassword(client, user, "258258");
        topUp(client, server, user, amount);
        return user;
    }

    static std::string balance(ServiceClient& client, const TestUser& user) {
        return client.get(sessionParams(user, "/user/userAccountAvlAmt.bl")).text("avlAmt");
    }

    static ParamMap purchase(const TestUser& user, const std::string& pid) {
        auto buy = sessionParams(user, "/dyh/invest.bl");
        buy["pid"] = pid;
        buy["originAmt"] = "1000";
        buy["useRed"] = "N";
        return buy;
    }

    // Code 101 is not enough: errorMsg must be present and empty, so an answer without that field
    // counts as not accepted. IsObject comes before HasMember, which may only be asked of an
    // object.
    static bool accepted(const ServiceClient::Answer& answer) {
        return answer.code == 101 && answer.body.IsObject() && answer.body.HasMember("errorMsg") &&
               answer.text("errorMsg").empty();
    }

    static inline std::unique_ptr<TestDatabase> database_;
    static inline std::string root_;
    static inline Pair pair_;
};

// Reads that run statements, a read refused before it runs any, and a change: each answered once,
// whichever instance the copy reaches.
TEST_F(SeveralInstancesTest, ARequestReplayedToTheOtherInstanceIsRefused) {
    ServiceClient one(first()), other(second());
    const ParamMap products = {{"baseUrl", "/dyh/invest_money.bl"}, {"userName", ""}, {"mobileNo", ""}};
    ParamMap wrongParameter = products;
    wrongParameter["unknown"] = "1";
    const ParamMap codeRequest = {
        {"baseUrl", "/sms/send_sms_verify.bl"}, {"mobileNo", "13700001111"}, {"busiType", "reg"}};
    const struct {
        const char* what;
        ParamMap params;
    } requests[] = {{"a read", products}, {"a refused read", wrongParameter}, {"a change", codeRequest}};
    const std::string ts = wire::timestamp(std::time(nullptr));
    int rn = 4711;
    for (const auto& request : requests) {
        SCOPED_TRACE(request.what);
        // The numbers run 4711 and 4712 for the read, 4713 and 4714 for the refused read, 4715 and
        // 4716 for the change. One instance sees the first of each two first, the other instance
        // the second, so the refusal is tested in both directions.
        const std::string firstRn = std::to_string(rn++), secondRn = std::to_string(rn++);
        // 204: refused as a replay; the first copy gets its answer, a refusal of its own among them.
        EXPECT_NE(one.getSigned(request.params, firstRn, ts).code, 204);
        EXPECT_EQ(other.getSigned(request.params, firstRn, ts).code, 204);
        EXPECT_EQ(one.getSigned(request.params, firstRn, ts).code, 204);
        EXPECT_NE(other.getSigned(request.params, secondRn, ts).code, 204);
        EXPECT_EQ(one.getSigned(request.params, secondRn, ts).code, 204);
    }
}

// A code sent by one instance is checked by the other; a login locked on one is locked on both.
TEST_F(SeveralInstancesTest, CodesAndLockOutsHoldOnBothInstances) {
    ServiceClient one(first()), other(second());
    const std::string mobileNo = freshMobile();
    ASSERT_EQ(one.get({{"baseUrl", "/sms/send_sms_verify.bl"}, {"mobileNo", mobileNo}, {"busiType", "reg"}})
                  .text("statusCode"),
              "send_sms_success");
    const std::string code = latestSmsCode(one, mobileNo, "reg");
    ASSERT_EQ(code.size(), 6u);
    const auto registered = other.get({{"baseUrl", "/user/regist_user.bl"},
                                       {"mobileNo", mobileNo},
                                       {"smsCode", code},
                                       {"userPw", "right-pw"},
                                       {"clientSide", "android"}});
    ASSERT_EQ(registered.text("statusCode"), "regist_success") << registered.raw;

    // The five wrong tries alternate, three on the first instance and two on the second. Instances
    // that counted on their own would stand at three and two; the lock below needs them added up.
    for (int i = 0; i < 5; ++i) {
        ServiceClient& client = i % 2 == 0 ? one : other;
        client.get({{"baseUrl", "/user/login.bl"}, {"loginId", mobileNo}, {"userPw", "wrong-pw"}});
    }
    // Asks with the right password, as a wrong one would fail even without a lock.
    for (ServiceClient* client : {&one, &other})
        EXPECT_EQ(client->get({{"baseUrl", "/user/login.bl"}, {"loginId", mobileNo}, {"userPw", "right-pw"}})
                      .text("statusMessage"),
                  "密码错误次数过多，请15分钟后再试");
}

TEST_F(SeveralInstancesTest, ThirtyParallelPurchasesAfterOneCheckBuyOnce) {
    // 50000.00 would pay for all thirty purchases of 1000.00, so it is not money that stops the
    // other twenty-nine but the single trade password check.
    const TestUser user = investor(first(), "50000.00");
    ServiceClient one(first());
    checkTradePassword(one, user);

    std::atomic<int> bought{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 30; ++t) {
        // t is captured by value because the loop goes on changing it; the references hold because
        // the threads are joined before the test returns.
        threads.emplace_back([&, t] {
            ServiceClient own(t % 2 == 0 ? first() : second());
            if (accepted(own.get(purchase(user, "P090")))) ++bought;
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(bought.load(), 1);
    ServiceClient other(second());
    EXPECT_EQ(balance(other, user), "49000.00");
    EXPECT_EQ(sumOfMovements(other, user), 4900000);
}

// Each withdrawal asks for the whole balance (less the fee) after its own trade password check.
TEST_F(SeveralInstancesTest, ParallelWithdrawalsOfTheWholeBalancePayOnce) {
    const TestUser user = investor(first(), "5000.00");
    std::atomic<int> paid{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 12; ++t) {
        threads.emplace_back([&, t] {
            ServiceClient own(t % 2 == 0 ? first() : second());
            // The check goes to the instance that does not get the withdrawal, so each withdrawal
            // depends on a check made on the other one.
            ServiceClient crossed(t % 2 == 0 ? second() : first());
            auto check = sessionParams(user, "/user/check_trade_pw.bl");
            check["tradePw"] = user.tradePassword;
            if (crossed.get(check).text("statusCode") != "pw_success") return;
            auto withdraw = sessionParams(user, "/money/withdrawals.bl");
            withdraw["cardNo"] = user.cardNo;
            withdraw["openBankNm"] = "成都支行";
            // With the fee this takes all of the 5000.00, as the final balance of 0.00 shows, so
            // nothing is left for a second payment.
            withdraw["moneyOrder"] = "4999.00";
            withdraw["tradePw"] = "";
            withdraw["cityCode"] = "510100";
            if (accepted(own.get(withdraw))) ++paid;
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(paid.load(), 1);
    ServiceClient one(first());
    EXPECT_EQ(balance(one, user), "0.00");
    EXPECT_EQ(sumOfMovements(one, user), 0);
}

// Purchases run on both instances; one is killed half-way. The other answers every request, and
// every purchase that was answered as bought is booked (those cut off may or may not be).
TEST_F(SeveralInstancesTest, KillingOneInstanceMidLoadLosesNothing) {
    // A pair of its own, as one instance gets killed and the suite's pair must stay whole for the
    // other tests.
    Pair pair = startPair();
    constexpr int kUsers = 6;
    constexpr int kRounds = 8;
    std::vector<TestUser> users;
    for (int u = 0; u < kUsers; ++u)
        users.push_back(investor(*pair.second, "20000.00"));

    std::atomic<int> done{0};
    std::atomic<bool> killed{false};
    // One slot per user, written by that user's thread alone and read after the joins, so plain
    // ints need no lock.
    std::vector<int> acknowledged(kUsers, 0), cutOff(kUsers, 0), survivorFailures(kUsers, 0);
    std::vector<std::thread> threads;
    for (int u = 0; u < kUsers; ++u) {
        threads.emplace_back([&, u] {
            ServiceClient doomed(*pair.first), survivor(*pair.second);
            for (int round = 0; round < kRounds; ++round) {
                const bool useDoomed = !killed.load() && (u + round) % 2 == 0;
                ServiceClient& client = useDoomed ? doomed : survivor;
                auto check = sessionParams(users[u], "/user/check_trade_pw.bl");
                check["tradePw"] = users[u].tradePassword;
                const auto checked = client.get(check);
                // A failure is charged to the instance that was asked. A cut-off check counts too,
                // though no purchase was sent after it; that only loosens the upper bound below.
                if (checked.httpStatus != 200) {
                    (useDoomed ? cutOff : survivorFailures)[u]++;
                } else if (const auto answer = client.get(purchase(users[u], "P180"));
                           answer.httpStatus != 200) {
                    (useDoomed ? cutOff : survivorFailures)[u]++;
                } else if (accepted(answer)) {
                    ++acknowledged[u];
                }
                // Counts each round whatever its outcome, so the wait before the kill ends even if
                // requests fail.
                ++done;
                done.notify_all();
            }
        });
    }
    // Waits for a third of the 48 rounds, 16, so that the kill falls into running load.
    for (int seen = done.load(); seen < kUsers * kRounds / 3; seen = done.load())
        done.wait(seen);
    pair.first->kill();
    // Set after the kill, so threads may still choose the dying instance; what fails there counts
    // as cut off, not as a failure of the survivor.
    killed = true;
    for (auto& thread : threads)
        thread.join();

    ServiceClient survivor(*pair.second);
    int bookedInAll = 0;
    for (int u = 0; u < kUsers; ++u) {
        SCOPED_TRACE(users[u].mobileNo);
        EXPECT_EQ(survivorFailures[u], 0);
        auto bought = sessionParams(users[u], "/user/tradeList.bl");
        bought["pageNo"] = "1";
        bought["pageSize"] = "50";
        bought["operType"] = "B";
        const int booked = static_cast<int>(survivor.get(bought).body.Size());
        // With 5 acknowledged and 1 cut off, 5 or 6 may be booked: fewer means a lost purchase,
        // more means one booked without an answer saying so.
        EXPECT_GE(booked, acknowledged[u]);
        EXPECT_LE(booked, acknowledged[u] + cutOff[u]);
        // In cents: 5 booked leave 2000000 - 500000 = 1500000. Eight rounds cost at most 8000.00,
        // so the money never runs out.
        const long long left = 2000000LL - booked * 100000LL;
        EXPECT_EQ(sumOfMovements(survivor, users[u]), left);
        EXPECT_EQ(centsOf(balance(survivor, users[u])), left);
        bookedInAll += booked;
    }
    // With nothing bought at all the bounds above would hold at zero and prove nothing.
    EXPECT_GT(bookedInAll, 0);
}

}  // namespace
}  // namespace tolvar::testing
