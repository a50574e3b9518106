#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "ServerProcess.h"
#include "TestAccounts.h"
#include "WireSigning.h"

namespace tolvar::testing {
namespace {

// Buys 1,000.00 at a time (each after the trade password check that pays for it) until the service
// no longer answers; returns how many purchases it answered as done.
int buyUntilRefused(const ServerProcess& server, const TestUser& buyer) {
    ServiceClient client(server);
    auto check = sessionParams(buyer, "/user/check_trade_pw.bl");
    check["tradePw"] = buyer.tradePassword;
    auto buy = sessionParams(buyer, "/dyh/invest.bl");
    buy["pid"] = "P180";
    buy["originAmt"] = "1000";
    buy["useRed"] = "N";
    int acknowledged = 0;
    for (int round = 0; round < 200; ++round) {
        const auto checked = client.get(check);
        if (checked.httpStatus == 0) break;
        const auto bought = client.get(buy);
        if (bought.httpStatus == 0) break;
        if (bought.code == 101 && bought.text("errorMsg").empty()) ++acknowledged;
    }
    return acknowledged;
}

// An operator's stop in the middle of purchases from several clients: the service stops accepting,
// answers what it has begun and ends cleanly; after a restart the ledger holds exactly the purchases
// that were answered.
TEST(GracefulStopTest, EveryAnsweredPurchaseIsInTheLedgerAfterAStop) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("tolvar-stop-" + std::to_string(::getpid()));
    const TestDatabase database;
    ServerProcess::Options options;
    options.dataDir = (folder / "data").string();
    options.database = database.address();
    auto server = ServerProcess::start(options);

    constexpr int kBuyers = 6;
    std::vector<TestUser> buyers;
    {
        ServiceClient setup(*server);
        for (int i = 0; i < kBuyers; ++i) {
            TestUser buyer = registerUser(setup, "1371234560" + std::to_string(i));
            bindIdentity(setup, buyer, "停止", idCardNumber("19860606", 40 + i));
            setTradePassword(setup, buyer, "258258");
            for (int payment = 0; payment < 2; ++payment)
                topUp(setup, *server, buyer, "50000.00");
            buyers.push_back(buyer);
        }
    }
    // A client that stays connected without asking anything does not hold the stop up.
    ServiceClient idle(*server);
    ASSERT_EQ(idle.get({{"baseUrl", "/checkVersion.bl"}, {"platform", "2"}}).code, 101);

    std::vector<int> acknowledged(kBuyers, 0);
    std::vector<std::thread> clients;
    for (int i = 0; i < kBuyers; ++i)
        clients.emplace_back([&, i] { acknowledged[i] = buyUntilRefused(*server, buyers[i]); });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const auto stopAsked = std::chrono::steady_clock::now();
    const int status = server->stop();
    const auto stopTook = std::chrono::steady_clock::now() - stopAsked;
    for (auto& client : clients)
        client.join();

    int answered = 0;
    for (const int count : acknowledged)
        answered += count;
    EXPECT_GT(answered, 0);
    EXPECT_EQ(status, 0);
    EXPECT_LT(stopTook, std::chrono::seconds(5));
    const std::string log = server->log();
    EXPECT_NE(log.find("tolvar-server stopping: "), std::string::npos) << log;
    EXPECT_NE(log.find("tolvar-server stopped"), std::string::npos) << log;

    server = ServerProcess::start(options);
    ServiceClient client(*server);
    for (int i = 0; i < kBuyers; ++i) {
        const auto balance =
            client.get(sessionParams(buyers[i], "/user/userAccountAvlAmt.bl")).text("avlAmt");
        EXPECT_EQ(balance, std::to_string(100000 - 1000 * acknowledged[i]) + ".00") << "buyer " << i;
    }
    server.reset();
    fs::remove_all(folder);
}

// A request still at work when the stop comes is answered before the service ends: here a login,
// which waits for the SQLite file another process holds locked until after the stop was asked for.
TEST(GracefulStopTest, ARequestUnderWayWhenTheStopComesIsAnswered) {
    ServerProcess::Options options;
    options.onSqlite = true;
    auto server = ServerProcess::start(options);
    ServiceClient setup(*server);
    const TestUser user = registerUser(setup, "13712345690");

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((server->dataDir() + "/tolvar.db").c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::string status;
    std::thread login([&] {
        ServiceClient client(*server);
        status =
            client.get({{"baseUrl", "/user/login.bl"}, {"loginId", user.mobileNo}, {"userPw", user.password}})
                .text("statusCode");
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ::kill(server->pid(), SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_NE(server->log().find("tolvar-server stopping: 1 requests under way"), std::string::npos)
        << server->log();
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    login.join();
    EXPECT_EQ(status, "login_success");
    EXPECT_EQ(server->waitForEnd(), 0);
}

// A stop with a drain, as behind a balancer: for the drain's time both listeners' /healthz say 503
// while requests are still answered, each closing its connection; then the service ends by itself.
TEST(GracefulStopTest, ADrainLeavesTheBalancersPoolWhileStillServing) {
    ServerProcess::Options options;
    options.extraArgs = {"--drain-seconds", "2"};
    auto server = ServerProcess::start(options);
    ServiceClient client(*server);
    httplib::Client web(server->webBase());
    ASSERT_EQ(client.getRaw("/healthz").httpStatus, 200);

    const auto asked = std::chrono::steady_clock::now();
    ASSERT_EQ(::kill(server->pid(), SIGTERM), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto apiHealth = client.getRaw("/healthz");
    EXPECT_EQ(apiHealth.httpStatus, 503);
    EXPECT_EQ(apiHealth.raw, "draining\n");
    const auto webHealth = web.Get("/healthz");
    ASSERT_TRUE(webHealth);
    EXPECT_EQ(webHealth->status, 503);
    const auto served =
        client.http().Get(wire::requestTarget({{"baseUrl", "/checkVersion.bl"}, {"platform", "2"}}, "81",
                                              wire::timestamp(std::time(nullptr)), server->signingKey())
                              .c_str());
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_EQ(served->get_header_value("Connection"), "close");
    const auto page = web.Get("/agreement/regist.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);

    while (server->log().find("tolvar-server stopped") == std::string::npos &&
           std::chrono::steady_clock::now() - asked < std::chrono::seconds(15))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto took = std::chrono::steady_clock::now() - asked;
    EXPECT_GE(took, std::chrono::milliseconds(1900));
    EXPECT_LT(took, std::chrono::seconds(10));
    EXPECT_NE(server->log().find("tolvar-server draining for 2 s"), std::string::npos) << server->log();
}

}  // namespace
}  // namespace tolvar::testing
