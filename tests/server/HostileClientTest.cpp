#include <ctime>

#include "ServerFixture.h"
#include "WireSigning.h"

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
        {"brackets to the provider", web, "/llpay/pay", brackets, "WEB POST /llpay/pay body_too_deep"},
        {"members to the provider", web, "/llpay/pay", braces, "WEB POST /llpay/pay body_too_deep"},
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

}  // namespace
}  // namespace tolvar::testing
