#include <algorithm>
#include <atomic>
#include <ctime>
#include <functional>
#include <thread>
#include <vector>

#include "HostileConnections.h"
#include "ServerFixture.h"
#include "TestLedger.h"
#include "WireSigning.h"
#include "net/CheckText.h"

namespace tolvar::testing {
namespace {

// What an attacker does with the service's traffic and its sockets; each case once broke it.
using HostileClientTest = ServerFixture;

std::string loginStatus(ServiceClient& client, const std::string& mobileNo, const std::string& password) {
    return client.get({{"baseUrl", "/user/login.bl"}, {"loginId", mobileNo}, {"userPw", password}})
        .text("statusCode");
}

// The signature covers the sorted values, not their names: a captured request whose values are
// moved between the parameters (rn among them) still carries a valid signature, and must be refused
// as the replay it is.
TEST_F(HostileClientTest, ACapturedPasswordChangeCannotBeReplayedWithItsValuesReshuffled) {
    const std::string ts = wire::timestamp(std::time(nullptr));
    // Which captured value (0: the old password, 1: the new one, 2: rn) the replay puts where.
    const struct {
        const char* name;
        int oldPw, newPw, rn;
    } replays[] = {
        {"as captured", 0, 1, 2},
        {"rn moved into the new password", 1, 2, 0},
        {"old and new password swapped", 1, 0, 2},
    };
    long long rn = 845120973;
    for (const auto& replay : replays) {
        SCOPED_TRACE(replay.name);
        const TestUser owner = registerUser(client(), freshMobile(), "123456");
        const std::string values[] = {"123456", "Secret-77x", std::to_string(rn++)};
        const auto change = [&](int oldPw, int newPw, int rnValue) {
            return wire::requestTarget({{"baseUrl", "/user/mod_user_passwd.bl"},
                                        {"mobileNo", owner.mobileNo},
                                        {"oldPw", values[oldPw]},
                                        {"newPw", values[newPw]}},
                                       values[rnValue], ts, server().signingKey());
        };
        const std::string captured = change(0, 1, 2);
        EXPECT_EQ(client().getRaw(captured).text("statusCode"), "mod_success");

        const std::string replayed = change(replay.oldPw, replay.newPw, replay.rn);
        ASSERT_EQ(replayed.substr(replayed.find("&cVal=")), captured.substr(captured.find("&cVal=")))
            << "a reshuffle keeps the signature";
        EXPECT_EQ(client().getRaw(replayed).code, 204);
        EXPECT_EQ(loginStatus(client(), owner.mobileNo, values[1]), "login_success");
        for (const std::string& other : {values[0], values[2]})
            EXPECT_EQ(loginStatus(client(), owner.mobileNo, other), "login_fail") << other;
    }
}

// Neither body nests; one nested without end must neither exhaust a worker's stack nor be read.
TEST_F(HostileClientTest, DeeplyNestedBodiesAreRefusedWithoutHarm) {
    const std::string brackets(40000, '[');
    const std::string braces = [] {
        std::string text;
        for (int i = 0; i < 10000; ++i)
            text += "{\"a\":";
        return text;
    }();
    httplib::Client web(server().webBase());
    const struct {
        const char* name;
        httplib::Client& listener;
        const char* path;
        const std::string& body;
        std::string logLine;
    } cases[] = {
        {"brackets to the notification", client().http(), "/payNotice.bl", brackets,
         "POST /payNotice.bl body_too_deep"},
        {"members to the notification", client().http(), "/payNotice.bl", braces,
         "POST /payNotice.bl body_too_deep"},
        {"brackets to the provider", web, "/llpay/pay", brackets, "POST /llpay/pay body_too_deep 400"},
        {"members to the provider", web, "/llpay/pay", braces, "POST /llpay/pay body_too_deep 400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = c.listener.Post(c.path, c.body, "application/json");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 400);
        EXPECT_NE(server().log().find(c.logLine), std::string::npos);
        EXPECT_EQ(client().get({{"baseUrl", "/checkVersion.bl"}, {"platform", "2"}}).code, 101)
            << "the service is still up";
    }
}

// Runs `work(i)` for i in [0, count) on `threads` threads.
template <typename Work>
void inParallel(int count, int threads, Work work) {
    std::atomic<int> next{0};
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back([&] {
            for (int i = next++; i < count; i = next++)
                work(i);
        });
    for (auto& thread : running)
        thread.join();
}

// Sends one request per user, all released at the same moment; gives the answers' raw texts.
std::vector<std::string> allAtOnce(const ServerProcess& server, const std::vector<TestUser>& users,
                                   const std::function<ParamMap(const TestUser&, int)>& request) {
    const int count = static_cast<int>(users.size());
    std::vector<std::string> answers(users.size());
    std::atomic<int> ready{0};
    inParallel(count, count, [&](int i) {
        ServiceClient own(server);
        const ParamMap params = request(users[i], i);
        ++ready;
        while (ready.load() < count)
            std::this_thread::yield();
        answers[i] = own.get(params).raw;
    });
    return answers;
}

// One captured request sent on sixteen connections at the same moment, so that its copies reach the
// replay guard together: exactly one is answered, the others are refused as replays, for a read and
// for a change.
TEST_F(HostileClientTest, ACapturedRequestSentManyTimesAtOnceIsAnsweredOnce) {
    constexpr int kCopies = 16;
    const TestUser owner = registerUser(client(), freshMobile(), "123456");
    const struct {
        const char* name;
        ParamMap params;
    } requests[] = {
        {"a read", sessionParams(owner, "/user/accountInfo.bl")},
        {"a change",
         {{"baseUrl", "/user/mod_user_passwd.bl"},
          {"mobileNo", owner.mobileNo},
          {"oldPw", "123456"},
          {"newPw", "Secret-77x"}}},
    };
    long long rn = 731904562;
    for (const auto& request : requests) {
        SCOPED_TRACE(request.name);
        const std::string target = wire::requestTarget(
            request.params, std::to_string(rn++), wire::timestamp(std::time(nullptr)), server().signingKey());
        std::vector<int> codes(kCopies);
        std::atomic<int> ready{0};
        inParallel(kCopies, kCopies, [&](int i) {
            ServiceClient own(server());
            own.getRaw("/checkVersion.bl");  // the connection is open before the copies are released
            ++ready;
            while (ready.load() < kCopies)
                std::this_thread::yield();
            codes[i] = own.getRaw(target).code;
        });
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 101), 1);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 204), kCopies - 1);
    }
    EXPECT_EQ(loginStatus(client(), owner.mobileNo, "Secret-77x"), "login_success");
}

// Each binding writes its own account, so none has to wait for another's: all are bound.
TEST_F(HostileClientTest, TwoHundredUsersBindAtOnce) {
    std::vector<TestUser> users(200);
    inParallel(200, 16, [&](int i) {
        ServiceClient own(server());
        users[i] = registerUser(own, freshMobile());
    });
    const struct {
        const char* name;
        std::function<ParamMap(const TestUser&, int)> request;
        const char* accepted;
    } bindings[] = {
        {"identity",
         [](const TestUser& user, int i) {
             return ParamMap{{"baseUrl", "/user/idcard_binding.bl"},
                             {"mobileNo", user.mobileNo},
                             {"relNm", "并行"},
                             {"idCardNo", idCardNumber("19850505", i)}};
         },
         "idcard_bind_success"},
        {"service code",
         [](const TestUser& user, int) {
             return ParamMap{
                 {"baseUrl", "/user/bindEmpInvite.bl"}, {"mobileNo", user.mobileNo}, {"inviteCode", "8801"}};
         },
         "\"errorMsg\":\"\""},
    };
    for (const auto& binding : bindings) {
        SCOPED_TRACE(binding.name);
        const auto answers = allAtOnce(server(), users, binding.request);
        for (std::size_t i = 0; i < answers.size(); ++i)
            EXPECT_NE(answers[i].find(binding.accepted), std::string::npos) << i << ": " << answers[i];
    }
}

// Every notification of a paid order sent four times at once, for eight orders: each order is
// credited once, and the balance is what the movements add up to.
TEST_F(HostileClientTest, RepeatedPaymentNotificationsSentAtOnceCreditEachOrderOnce) {
    TestUser user = registerUser(client(), freshMobile());
    bindIdentity(client(), user, "通知", idCardNumber("19860606", 7));
    user.cardNo = bankCardNumber("622202", 4242);
    std::vector<std::string> notices;
    for (int order = 0; order < 8; ++order) {
        auto params = sessionParams(user, "/money/recharge.bl");
        params["cardNo"] = user.cardNo;
        params["rechargeAmt"] = std::to_string(100 * (order + 1));
        params["bankCode"] = "01020000";
        const auto answer = client().get(params);
        ASSERT_TRUE(answer.body.IsObject() && answer.body.HasMember("llPayPaymentInfo")) << answer.raw;
        notices.push_back(
            genuineNotice(server().dataDir() + "/provider.key", answer.body["llPayPaymentInfo"]));
    }
    std::atomic<int> accepted{0};
    inParallel(32, 32, [&](int i) {
        httplib::Client api(server().apiBase());
        api.set_ca_cert_path(server().caFile().c_str());
        const auto answer = api.Post("/payNotice.bl", notices[i % 8], "application/json");
        if (answer && answer->body.find("0000") != std::string::npos) ++accepted;
    });
    EXPECT_EQ(accepted.load(), 32) << "a repeated notification of a credited order is acknowledged too";

    EXPECT_EQ(client().get(sessionParams(user, "/user/userAccountAvlAmt.bl")).text("avlAmt"), "3600.00");
    auto movements = sessionParams(user, "/user/accountTradeList.bl");
    movements["pageNo"] = "1";
    movements["pageSize"] = "50";
    movements["operType"] = "C";
    EXPECT_EQ(client().get(movements).body.Size(), 8u);
}

// The service's resident memory in KiB.
long residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Requests that break a rule of the wire, on both listeners: each is answered with its status and ends
// its own connection alone (closed, where what follows could be read as another request), and none
// makes the service hold more than its limits allow however much is sent.
TEST_F(HostileClientTest, RequestsThatBreakTheWireRulesEndOnlyTheirOwnConnection) {
    const std::string post = "POST /nowhere HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const std::string chunked = post + "Transfer-Encoding: chunked\r\n\r\n";
    const std::string chunkOf40000 = "9c40\r\n" + std::string(40000, 'a') + "\r\n";
    std::string hundredFields;
    for (int field = 0; field < 100; ++field)
        hundredFields += "X-Field-" + std::to_string(field) + ": a\r\n";
    const struct {
        const char* name;
        std::string request;
        std::string endlessTail;  // then sent again and again until the service answers
        const char* status;
        bool closes;
    } cases[] = {
        {"a trailer field of 64 KiB", chunked + "0\r\nX-Padding: " + std::string(65534, 'a') + "\r\n\r\n", "",
         "431", true},
        {"an endless trailer", chunked + "0\r\n", "X-Padding: a\r\n", "431", true},
        {"a head of more than 16 KiB", post + "X-Padding: " + std::string(16384, 'a') + "\r\n\r\n", "", "431",
         true},
        {"a head of more than 100 fields", post + hundredFields + "\r\n", "", "431", true},
        {"a trailer that brings the fields above 100", chunked + "0\r\n" + hundredFields + "\r\n", "", "431",
         true},
        {"a coding after chunked",
         post + "Transfer-Encoding: chunked, identity\r\n\r\n5\r\nhello\r\n0\r\n\r\n", "", "400", true},
        {"an unknown coding with a length",
         post + "Transfer-Encoding: xchunked\r\nContent-Length: 5\r\n\r\nhello", "", "400", true},
        {"a body of 64 KiB and a byte", post + "Content-Length: 65537\r\n\r\n" + std::string(65537, 'a'), "",
         "413", true},
        {"chunks of more than 64 KiB", chunked + chunkOf40000 + chunkOf40000 + "0\r\n\r\n", "", "413", true},
        {"a body of 64 KiB", post + "Content-Length: 65536\r\n\r\n" + std::string(65536, 'a'), "", "404",
         false},
        {"a method other than GET and POST", "DELETE /nowhere HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", "", "405",
         false},
        {"HTTP/1.1 without Host", "GET /healthz HTTP/1.1\r\n\r\n", "", "400", true},
        {"HTTP/1.1 with two Hosts", "GET /healthz HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", "", "400", true},
    };
    const struct {
        const char* name;
        int port;
        bool tls;
    } listeners[] = {{"api", server().apiPort(), true}, {"web", server().webPort(), false}};
    for (const auto& listener : listeners)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(listener.name) + ": " + c.name);
            const long residentBefore = residentKiB(server().pid());
            RawConnection connection(listener.port, listener.tls);
            connection.send(c.request);
            if (!c.endlessTail.empty()) connection.sendUntilAnswered(c.endlessTail, 64 << 20);
            const std::string answer = connection.answer();
            EXPECT_EQ(answer.substr(0, 12), std::string("HTTP/1.1 ") + c.status) << answer.substr(0, 200);
            if (c.closes) {
                EXPECT_TRUE(connection.closedWithin(std::chrono::seconds(5)));
            } else {
                connection.send("GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
                EXPECT_EQ(connection.answer().substr(0, 12), "HTTP/1.1 200") << "the connection goes on";
            }
            EXPECT_LT(residentKiB(server().pid()) - residentBefore, 8 * 1024);
            EXPECT_EQ(client().get({{"baseUrl", "/checkVersion.bl"}, {"platform", "2"}}).code, 101)
                << "the service is still up";
        }
}

// A 405 names the methods the listener answers.
TEST_F(HostileClientTest, AMethodNotAllowedNamesTheAllowedOnes) {
    RawConnection connection(server().webPort(), false);
    connection.send("PUT /agreement/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n");
    EXPECT_NE(connection.answer().find("\r\nAllow: GET, POST\r\n"), std::string::npos);
}

// A new client's signed request, three times over its own connection: answered, and quickly (the
// bound allows for a loaded machine; unharmed it takes milliseconds).
void expectAnOrdinaryClientIsAnsweredAtOnce(const ServerProcess& server) {
    ServiceClient ordinary(server);
    ordinary.http().set_connection_timeout(std::chrono::seconds(5));
    ordinary.http().set_read_timeout(std::chrono::seconds(5));
    ordinary.http().set_write_timeout(std::chrono::seconds(5));
    for (int request = 0; request < 3; ++request) {
        const auto start = std::chrono::steady_clock::now();
        const auto answer = ordinary.get({{"baseUrl", "/checkVersion.bl"}, {"platform", "2"}});
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(answer.code, 101) << request;
        EXPECT_LT(took, std::chrono::milliseconds(2500)) << request;
    }
}

// A hundred connections that never send a byte and sixty that finish the handshake and then send
// their request head a byte a second, from machines of their own, hold up no one.
TEST_F(HostileClientTest, IdleAndDrippingConnectionsDoNotHoldUpAnOrdinaryClient) {
    HostileConnections attacker(server().apiPort());
    int idle = 0, dripping = 0;
    for (int source = 2; source < 7; ++source)
        idle += attacker.openIdle(20, "127.0.0." + std::to_string(source));
    for (int source = 7; source < 10; ++source)
        dripping += attacker.openDripping(20, "127.0.0." + std::to_string(source), std::chrono::seconds(1));
    EXPECT_EQ(idle, 100);
    EXPECT_EQ(dripping, 60);

    expectAnOrdinaryClientIsAnsweredAtOnce(server());
}

// One address cannot take more than its share; beyond it the service ends new connections at once.
TEST_F(HostileClientTest, OneAddressHoldsAtMostTwoHundredAndFiftySixConnections) {
    HostileConnections attacker(server().webPort());
    EXPECT_EQ(attacker.openIdle(300, "127.0.0.20"), 300) << "all connect; the service ends the extra ones";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (attacker.stillOpen() > 256 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(attacker.stillOpen(), 256);
}

// With every connection the service keeps in use by idle clients, the one idle the longest gives way
// to a new client.
TEST_F(HostileClientTest, AtTheConnectionLimitTheLongestIdleMakesRoom) {
    HostileConnections attacker(server().apiPort());
    int idle = 0;
    for (int source = 30; source < 46; ++source)
        idle += attacker.openIdle(256, "127.0.0." + std::to_string(source));
    EXPECT_EQ(idle, 4096);
    expectAnOrdinaryClientIsAnsweredAtOnce(server());
}

// Waits up to `limit` until `connections` keep at most `most` open; gives how many they keep then.
int stillOpenAfterWaiting(HostileConnections& connections, int most, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (connections.stillOpen() > most && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return connections.stillOpen();
}

// At the connection limit the connection idle the longest is the one that makes room, not one that
// came later.
TEST_F(HostileClientTest, AtTheConnectionLimitTheConnectionIdleTheLongestGoesFirst) {
    HostileConnections oldest(server().webPort());
    ASSERT_EQ(oldest.openIdle(8, "127.0.0.30"), 8);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    HostileConnections later(server().webPort());
    int opened = 8;
    for (int source = 31; opened < 4096; ++source)
        opened += later.openIdle(std::min(256, 4096 - opened), "127.0.0." + std::to_string(source));
    ASSERT_EQ(opened, 4096);

    RawConnection newcomer(server().webPort(), false);
    newcomer.send("GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(newcomer.answer().substr(0, 12), "HTTP/1.1 200");
    EXPECT_EQ(stillOpenAfterWaiting(oldest, 7, std::chrono::seconds(3)), 7);
    EXPECT_EQ(later.stillOpen(), 4088);
}

// 4,400 connections that drip their request heads a byte a second, 110 from each of 40 addresses
// (under the cap of one address), fill the web listener: the drippers furthest behind give way, and a
// new client from an address of its own is served at once, three times over.
TEST_F(HostileClientTest, ACrowdDrippingItsRequestsDoesNotKeepANewClientOut) {
    HostileConnections crowd(server().webPort());
    int dripping = 0;
    for (int source = 2; source < 42; ++source)
        dripping +=
            crowd.openPlainDripping(110, "127.0.0." + std::to_string(source), std::chrono::seconds(1));
    EXPECT_EQ(dripping, 4400);
    // Every dripper has sent a part of its head.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_GE(crowd.stillOpen(), 4000) << "the crowd fills the listener";
    httplib::Client newcomer(server().webBase());
    newcomer.set_connection_timeout(std::chrono::seconds(5));
    newcomer.set_read_timeout(std::chrono::seconds(5));
    for (int request = 0; request < 3; ++request) {
        const auto start = std::chrono::steady_clock::now();
        const auto page = newcomer.Get("/agreement/regist.html");
        const auto took = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(page) << request;
        EXPECT_EQ(page->status, 200) << request;
        EXPECT_LT(took, std::chrono::seconds(2)) << request;
    }
}

// A connection that sends nothing is closed when its time is up: the TLS handshake's 5 s from the
// accept, the first request's 10 s (not the 30 s an answered client may take for its next request).
TEST_F(HostileClientTest, ConnectionsThatSendNothingAreClosedWhenTheirTimeIsUp) {
    using std::chrono::seconds;
    HostileConnections withoutHandshake(server().apiPort());
    HostileConnections withoutRequestOverTls(server().apiPort());
    HostileConnections withoutRequest(server().webPort());
    const auto opened = std::chrono::steady_clock::now();
    ASSERT_EQ(withoutHandshake.openIdle(4, "127.0.0.50"), 4);
    ASSERT_EQ(withoutRequestOverTls.openHandshaken(4, "127.0.0.51"), 4);
    ASSERT_EQ(withoutRequest.openIdle(4, "127.0.0.52"), 4);
    struct Case {
        const char* name;
        HostileConnections& connections;
        seconds earliest, latest;
        std::optional<std::chrono::steady_clock::duration> closedAfter;
    } cases[] = {
        {"no TLS handshake", withoutHandshake, seconds(4), seconds(8), {}},
        {"a TLS handshake and no request", withoutRequestOverTls, seconds(8), seconds(20), {}},
        {"no request", withoutRequest, seconds(8), seconds(20), {}},
    };
    for (bool waiting = true; waiting && std::chrono::steady_clock::now() - opened < seconds(25);) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        waiting = false;
        for (Case& c : cases) {
            if (!c.closedAfter && c.connections.stillOpen() == 0)
                c.closedAfter = std::chrono::steady_clock::now() - opened;
            waiting = waiting || !c.closedAfter;
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.closedAfter) << "still open after 25 s";
        EXPECT_GE(*c.closedAfter, c.earliest);
        EXPECT_LE(*c.closedAfter, c.latest);
    }
}

// Behind a proxy every client has the proxy's address: the cap of one address is a setting.
TEST(HostileClientSettingsTest, TheCapOfOneAddressIsTheConnectionsPerAddressSetting) {
    ServerProcess::Options options;
    options.extraSettings = "connections_per_address = 8\n";
    const auto server = ServerProcess::start(options);
    HostileConnections attacker(server->webPort());
    EXPECT_EQ(attacker.openIdle(12, "127.0.0.20"), 12) << "all connect; the service ends the extra ones";
    EXPECT_EQ(stillOpenAfterWaiting(attacker, 8, std::chrono::seconds(5)), 8);
}

}  // namespace
}  // namespace tolvar::testing
