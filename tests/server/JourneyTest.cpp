/*
 * Walks one new user through registration, identity, invitation, login, top-up and purchase,
 * sending most requests by hand instead of through the fixture's helpers. Each step feeds the
 * next: the SMS code goes into the registration, the login's userNm into the later requests, and
 * the product list's pid into the purchase. The steps cannot be reordered freely, since the
 * amounts checked at the end are the sum of everything before them.
 */
#include "ServerFixture.h"

namespace tolvar::testing {
namespace {

using JourneyTest = ServerFixture;

// From a new number to a purchase, with the requests the screens send, in their order.
TEST_F(JourneyTest, RegistrationToPurchase) {
    const std::string mobile = freshMobile();
    ServiceClient& app = client();
    // For steps where statusCode alone tells the outcome; the others keep the whole answer because
    // later steps need its fields.
    const auto status = [&](const ParamMap& params) { return app.get(params).text("statusCode"); };

    EXPECT_EQ(status({{"baseUrl", "/user/check_mobile_no.bl"}, {"mobileNo", mobile}}),
              "mobileno_unregistered");
    EXPECT_EQ(status({{"baseUrl", "/sms/send_sms_verify.bl"}, {"mobileNo", mobile}, {"busiType", "reg"}}),
              "send_sms_success");
    const std::string code = latestSmsCode(app, mobile, "reg");
    // The same code is sent again with the registration below, so this check must not use it up.
    EXPECT_EQ(status({{"baseUrl", "/sms/check_sms_code.bl"}, {"mobileNo", mobile}, {"smsCode", code}}),
              "check_smscode_success");
    const auto registered = app.get({{"baseUrl", "/user/regist_user.bl"},
                                     {"mobileNo", mobile},
                                     {"smsCode", code},
                                     {"userPw", "journey-pw"},
                                     {"clientSide", "android"}});
    // Stops the test on failure, because the user is filled from this answer.
    ASSERT_EQ(registered.text("statusCode"), "regist_success");
    TestUser user;
    user.mobileNo = registered.text("mobileNo");
    user.userName = registered.text("userNm");
    user.password = "journey-pw";
    EXPECT_EQ(status({{"baseUrl", "/user/idcard_binding.bl"},
                      {"mobileNo", mobile},
                      {"relNm", "陈一"},
                      {"idCardNo", idCardNumber("19910909", 7)}}),
              "idcard_bind_success");
    const TestUser inviter = registerUser(app, freshMobile());
    // The invitation adds to the experience money: the account reaches 700.00 in two parts, where
    // a user without an inviter has 500.00.
    EXPECT_EQ(app.get({{"baseUrl", "/user/bindShareUserInvite.bl"},
                       {"mobileNo", mobile},
                       {"inviteCode", inviter.shareCode}})
                  .code,
              101);

    // Home screen, then login again as a returning user would.
    const auto products =
        app.get({{"baseUrl", "/dyh/invest_money.bl"}, {"userName", user.userName}, {"mobileNo", mobile}});
    ASSERT_TRUE(products.body.IsArray());
    // The list is ordered by term, 30, 90, 180 and 360 days, so index 1 is the 90-day product.
    const std::string pid = products.body[1]["pid"].GetString();  // 90 days
    const auto login =
        app.get({{"baseUrl", "/user/login.bl"}, {"loginId", mobile}, {"userPw", "journey-pw"}});
    ASSERT_EQ(login.text("statusCode"), "login_success");
    EXPECT_NE(login.text("userNm"), user.userName) << "a login starts a new session";
    // The purchase and the account queries below take userName from here and so belong to the new
    // session.
    user.userName = login.text("userNm");

    // Top up 5,000 through the payment provider.
    user.realName = "陈一";
    const std::string paid = topUp(app, server(), user, "5000.00");
    EXPECT_NE(paid.find("\"result_pay\":\"SUCCESS\""), std::string::npos) << paid;
    auto account = app.get(sessionParams(user, "/user/accountInfo.bl"));
    EXPECT_EQ(account.text("avlAmt"), "5000.00");
    EXPECT_EQ(account.text("redAmt"), "700.00");
    EXPECT_EQ(account.text("bindBankCardYn"), "Y");

    // Purchase screen: availability, then the trade password (set first), then the purchase.
    EXPECT_EQ(app.get({{"baseUrl", "/dyh/leftAmt.bl"}, {"pid", pid}}).text("leftAmt"), "10000000");
    EXPECT_EQ(
        status({{"baseUrl", "/user/reset_trade_passwd.bl"}, {"mobileNo", mobile}, {"tradePw", "369369"}}),
        "reset_passwd_success");
    EXPECT_EQ(status({{"baseUrl", "/user/check_trade_pw.bl"},
                      {"mobileNo", mobile},
                      {"userName", user.userName},
                      {"tradePw", "369369"}}),
              "pw_success");
    const auto bought = app.get({{"baseUrl", "/dyh/invest.bl"},
                                 {"userName", user.userName},
                                 {"mobileNo", mobile},
                                 {"pid", pid},
                                 {"originAmt", "4000"},
                                 {"useRed", "Y"}});
    ASSERT_EQ(bought.text("errorMsg"), "") << bought.raw;

    // Experience money comes on top of originAmt: own money falls by 4,000 to 1,000.00, while
    // 4,000 + 700 = 4,700.00 is invested.
    account = app.get(sessionParams(user, "/user/accountInfo.bl"));
    EXPECT_EQ(account.text("avlAmt"), "1000.00");
    EXPECT_EQ(account.text("investingAmt"), "4700.00");
    EXPECT_EQ(account.text("redAmt"), "0.00");
    const auto reds = app.get(sessionParams(user, "/user/availableReds.bl"));
    ASSERT_EQ(reds.body.Size(), 2u);
    // Both parts were spent by the one purchase, which is why redAmt is down to 0.00.
    for (const auto& red : reds.body.GetArray())
        EXPECT_STREQ(red["redState"].GetString(), "1");
    const auto groups = app.get(sessionParams(user, "/user/investing_money.bl"));
    ASSERT_EQ(groups.body.Size(), 1u);
    EXPECT_STREQ(groups.body[0]["period"].GetString(), "90");
    EXPECT_STREQ(groups.body[0]["originAmt"].GetString(), "4000.00");
    EXPECT_STREQ(groups.body[0]["redAmt"].GetString(), "700.00");
    // The experience money takes up product volume too: 10,000,000 - 4,700 = 9,995,300.
    EXPECT_EQ(app.get({{"baseUrl", "/dyh/leftAmt.bl"}, {"pid", pid}}).text("leftAmt"), "9995300");
}

}  // namespace
}  // namespace tolvar::testing
