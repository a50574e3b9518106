/*
 * Takes one account through its whole life in the app's own screens: registration, login, password
 * recovery and a last login with the new password. Each stage runs in its own AppRun, so what
 * passes from one to the next is the account held by the service, reached through the mobile
 * number and password. The SMS codes a person would read from the phone are fetched from the
 * service through a separate client. The stages depend on each other and must stay in this order.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "AppRun.h"
#include "SuiteServer.h"
#include "TestAccounts.h"
#include "core/screens/account/RetrievePwd.h"
#include "core/screens/account/SignPhone.h"

namespace tolvar {
namespace {

using e2e::AppRun;

class AccountEndToEndTest : public testing::ServiceSuite {
  protected:
    // Asks the service for the newest code of one kind, "reg" for registration or "mod" for
    // recovery. The recovery stage takes an empty result to mean that no code has been issued yet
    // and asks again.
    static std::string smsCode(const std::string& mobileNo, const std::string& busiType) {
        testing::ServiceClient client(*server_);
        return testing::latestSmsCode(client, mobileNo, busiType);
    }
};

TEST_F(AccountEndToEndTest, RegisterLogInRecoverAndLogInAgain) {
    // Varies with the process id so that separate runs seldom meet the same account: pid 12345
    // gives 13900123450. The remainder keeps the number at 11 digits.
    const std::string mobileNo = std::to_string(13900000000LL + ::getpid() % 100000 * 10);
    const std::string realName = "王小明";
    const std::string idCard = testing::idCardNumber("19900101", 17);
    {
        SCOPED_TRACE("registration");
        AppRun app;
        app.tap("注册");
        ASSERT_TRUE(app.untilScreen(ZKID_SIGN_PHONE));
        app.fill("输入您的手机号", mobileNo);
        auto* signPhone = dynamic_cast<SignPhone*>(app.main()->getCurLayer());
        ASSERT_NE(signPhone, nullptr);
        app.tapNode(*signPhone->getRegisterButton());
        ASSERT_TRUE(app.untilScreen(ZKID_SIGN_FIRST));
        app.closeBox();
        const std::string code = smsCode(mobileNo, "reg");
        ASSERT_EQ(code.size(), 6u) << server_->log();
        app.fill("输入您收到的验证码", code);
        app.tap("提交");
        ASSERT_TRUE(app.untilScreen(ZKID_SIGN_SECOND));
        app.fill("请输入您的登录密码", "first-pass1");
        app.tap("下一步");
        ASSERT_TRUE(app.untilScreen(ZKID_SIGN_THIRD));
        EXPECT_TRUE(ZKDATA::isLoginUser());
        EXPECT_EQ(ZKDATA::getMobileNo(), mobileNo);
        app.fill("请输入您的真实姓名", realName);
        app.fill("请输入二代身份证号，18位数字", idCard);
        app.tap("立即验证");
        ASSERT_TRUE(app.untilScreen(ZKID_SIGN_SUCCESS)) << server_->log();
        EXPECT_EQ(ZKDATA::getRealNm(), realName);
        app.tap("我没有分享码>>");
        ASSERT_TRUE(app.untilScreen(ZKID_HOME));
    }
    {
        SCOPED_TRACE("login on a fresh app");
        AppRun app;
        // The registration stage ended logged in, so this also shows that a new AppRun does not
        // inherit that login.
        EXPECT_FALSE(ZKDATA::isLoginUser());
        app.toLogin();
        app.logIn(mobileNo, "first-pass1");
        ASSERT_TRUE(app.untilScreen(ZKID_HOME));
        EXPECT_EQ(ZKDATA::getMobileNo(), mobileNo);
        EXPECT_EQ(ZKDATA::getRealNm(), realName);
        EXPECT_FALSE(ZKDATA::getShareCode().empty());
    }
    {
        SCOPED_TRACE("password recovery");
        AppRun app;
        app.toLogin();
        app.tap("忘记密码？");
        ASSERT_TRUE(app.untilScreen(ZKID_RETRIEVE_PWD));
        auto* retrieve = dynamic_cast<RetrievePwd*>(app.main()->getCurLayer());
        ASSERT_NE(retrieve, nullptr);
        app.fill("输入您的手机号", mobileNo);
        // The screen has to know the number as registered before the code is asked for; tapping
        // earlier would race with that answer.
        ASSERT_TRUE(app.until([&] { return retrieve->isRegistered(); }));
        app.tap("发送验证码");
        // Polls the service, since the tap returns before the code exists there. The lambda yields
        // only a bool, so the code itself is fetched again below.
        const bool codeSent = app.until([&] { return !smsCode(mobileNo, "mod").empty(); });
        ASSERT_TRUE(codeSent) << server_->log();
        app.fill("输入您收到的验证码", smsCode(mobileNo, "mod"));
        app.tap("下一步");
        ASSERT_TRUE(app.untilScreen(ZKID_RESET_PWD));
        app.fill("设置新的登录密码", "second-pass2");
        app.tap("修改");
        ASSERT_TRUE(app.untilScreen(ZKID_LOGIN));

        // The old password must now be refused. That leaves the login screen up, so the second
        // attempt needs no toLogin().
        app.logIn(mobileNo, "first-pass1");
        app.closeBox();
        EXPECT_FALSE(ZKDATA::isLoginUser());
        app.logIn(mobileNo, "second-pass2");
        ASSERT_TRUE(app.untilScreen(ZKID_HOME));
        EXPECT_EQ(ZKDATA::getMobileNo(), mobileNo);
    }
}

}  // namespace
}  // namespace tolvar
