#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "AppRun.h"
#include "SuiteServer.h"
#include "TestAccounts.h"
#include "core/app/BotBar.h"
#include "core/screens/gesture/MimaCheck.h"
#include "core/screens/gesture/MimaSet.h"
#include "core/screens/gesture/PatternLayer.h"
#include "core/screens/settings/BindPhone.h"
#include "core/screens/settings/BindPhoneN.h"
#include "core/screens/settings/ChangePwd.h"
#include "core/screens/settings/IDCard.h"
#include "core/screens/settings/ManagePwd.h"
#include "core/screens/settings/ZKMore.h"
#include "core/widgets/SMSPanel.h"
#include "core/widgets/ZKMsgBox.h"
#include "host/driver/TempFolder.h"

namespace tolvar {
namespace {

using e2e::AppRun;

// Every character is a point index for drawPattern, which subtracts '0' from it, so only digits
// can stand here.
constexpr const char* kPattern = "01258";

// The settings screens of an app against one service for the suite; each test has users of its own.
class SettingsEndToEndTest : public testing::ServiceSuite {
  protected:
    // The identity and gesture lock values would otherwise reach the next test in the same
    // process. A leftover setMimaOn(true), for example, would make the lock look switched on for a
    // user who never drew a pattern.
    void TearDown() override {
        ZKDATA::setRealNm("");
        ZKDATA::setIdCardNo("");
        ZKDATA::setMimaOn(false);
        ZKDATA::setMimaStr("");
    }

    // A number no other test of this run uses.
    std::string freshMobileNo() {
        // The process id picks a block of a hundred numbers and the counter a number within it.
        // Process 4321 gets 13600000000 + 432100 + 1 = 13600432101 first, then 13600432102. After
        // 99 numbers the next one would fall into the block of the following process id.
        return std::to_string(13600000000LL + ::getpid() % 10000 * 100 + ++numbers_);
    }

    // Registers through the service's interface and not through the app's screens. The password
    // comes back in the TestUser, so that the test can log in with it.
    testing::TestUser registered(const std::string& password = "settings-pass1") {
        testing::ServiceClient client(*server_);
        return testing::registerUser(client, freshMobileNo(), password);
    }

    // Reads the code from the service in place of a phone. The busiType must match the purpose the
    // code was sent for: the rebind test asks for "mod" on the current number and "reg" on the new
    // one.
    static std::string smsCode(const std::string& mobileNo, const std::string& busiType) {
        testing::ServiceClient client(*server_);
        return testing::latestSmsCode(client, mobileNo, busiType);
    }

    // From the signed-out home screen through the login to the settings tab.
    static void logInToSettings(AppRun& app, const std::string& mobileNo, const std::string& password) {
        // Expects an app that is signed out. The helper returns void because gtest's ASSERT macros
        // need that, and a failed one leaves just this helper, not the calling test.
        app.toLogin();
        app.logIn(mobileNo, password);
        ASSERT_TRUE(app.untilScreen(ZKID_HOME)) << server_->log();
        openSettings(app);
    }

    static void openSettings(AppRun& app) {
        // Tabs count from zero, so index 2 is the third button of the bottom bar.
        app.tapNode(*app.main()->getBotBar()->getTabButton(2));
        ASSERT_TRUE(app.untilScreen(ZKID_MORE));
    }

    template <class Screen>
    static Screen* current(AppRun& app) {
        // Gives null when another kind of layer is in front. Ask again after every change of
        // screen, since the pointer belongs to the layer that was current at the time of the call.
        return dynamic_cast<Screen*>(app.main()->getCurLayer());
    }

    static std::string boxText(AppRun& app) {
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. If no box
        // turns up, the failure is recorded and an empty string comes back, which then fails the
        // caller's comparison too. The box stays open, and the caller closes it.
        EXPECT_TRUE(app.until([&] { return app.main()->getMsgBox() != nullptr; })) << "no message box";
        ZKMsgBox* box = app.main()->getMsgBox();
        return box == nullptr ? std::string() : box->getMessageLabel()->getString();
    }

    // Turns the pattern's digits into point centres in world space, which is where the driver
    // drags, and draws them as one stroke. Setting the lock takes two calls, one for the pattern
    // and one for its repetition.
    static void drawPattern(AppRun& app, PatternLayer* pad) {
        ASSERT_NE(pad, nullptr);
        std::vector<engine::Vec2> path;
        for (const char digit : std::string(kPattern))
            path.push_back(pad->convertToWorldSpace(pad->getPointCentre(digit - '0')));
        ASSERT_TRUE(app.driver->drag(path, 1.0).ok());
    }

  private:
    // Static, so the count goes on across tests; starting again at zero in each fixture would hand
    // out the same numbers twice.
    static inline int numbers_ = 0;
};

// A card can belong to one account only, so the refusal is tried first with the other user's card
// and the binding then succeeds with an unused one. The second block logs in on a new AppRun to
// read the identity back.
TEST_F(SettingsEndToEndTest, AnIdentityIsBoundFromTheSettingsTabAfterRegisteringWithoutOne) {
    const testing::TestUser user = registered();
    // Someone else's card, already bound.
    testing::TestUser other = registered();
    {
        testing::ServiceClient client(*server_);
        // The card number bound here is read back below from other.idCardNo and typed in by the
        // first user.
        testing::bindIdentity(client, other, "李四", testing::idCardNumber("19850505", 31));
    }
    const std::string ownCard = testing::idCardNumber("19900101", 23);
    {
        AppRun app;
        logInToSettings(app, user.mobileNo, user.password);
        EXPECT_TRUE(app.driver->hasText("未认证"));
        app.tap("实名认证");
        ASSERT_TRUE(app.untilScreen(ZKID_ID_CARD));
        auto* screen = current<IDCard>(app);
        ASSERT_NE(screen, nullptr);
        app.fillField(*screen->getNameField(), "王小明");
        app.fillField(*screen->getIdCardField(), other.idCardNo);
        app.tap("立即验证");
        EXPECT_EQ(boxText(app), "该身份证已被其他账户绑定");
        app.tap("关闭");
        // A refused card must leave no trace in the app's data, and the form has to stay open for
        // another try.
        EXPECT_EQ(ZKDATA::getRealNm(), "");
        EXPECT_EQ(app.main()->getCurLayerID(), ZKID_ID_CARD);

        // Only the card number is typed again. The name is still in its field, and the screen
        // pointer still holds because the layer has not changed.
        app.fillField(*screen->getIdCardField(), ownCard);
        app.tap("立即验证");
        ASSERT_TRUE(app.untilScreen(ZKID_MORE)) << server_->log();
        // The settings tab masks everything after the first character, so 王小明 is shown as 王**,
        // while ZKDATA keeps the full values.
        EXPECT_TRUE(app.untilText("王**"));
        EXPECT_EQ(ZKDATA::getIdCardNo(), ownCard);
    }
    {
        SCOPED_TRACE("the service keeps it for the next login");
        AppRun app;
        logInToSettings(app, user.mobileNo, user.password);
        EXPECT_EQ(ZKDATA::getRealNm(), "王小明");
        EXPECT_EQ(ZKDATA::getIdCardNo(), ownCard);
    }
}

TEST_F(SettingsEndToEndTest, AChangedLoginPasswordLogsInOnAFreshApp) {
    const testing::TestUser user = registered("before-pass1");
    {
        AppRun app;
        logInToSettings(app, user.mobileNo, user.password);
        app.tap("密码管理");
        ASSERT_TRUE(app.untilScreen(ZKID_MANAGE_PWD));
        app.tap("登录密码");
        ASSERT_TRUE(app.untilScreen(ZKID_CHANGE_PWD));
        auto* screen = current<ChangePwd>(app);
        ASSERT_NE(screen, nullptr);
        // The new password and its confirmation agree, so the wrong old password is the one reason
        // left for a refusal.
        app.fillField(*screen->getOldField(), "not-the-pass1");
        app.fillField(*screen->getNewField(), "after-pass2");
        app.fillField(*screen->getConfirmField(), "after-pass2");
        app.tap("修改");
        EXPECT_EQ(boxText(app), "原登录密码错误");
        app.tap("关闭");
        EXPECT_EQ(app.main()->getCurLayerID(), ZKID_CHANGE_PWD);

        // The two new-password fields keep their text from the refused attempt, so correcting the
        // old password is enough.
        app.fillField(*screen->getOldField(), user.password);
        app.tap("修改");
        ASSERT_TRUE(app.untilScreen(ZKID_MANAGE_PWD)) << server_->log();
    }
    {
        SCOPED_TRACE("a fresh app");
        AppRun app;
        app.toLogin();
        // The old password goes first: a login that merely accepted both would pass if just the
        // new one were tried. The refusal leaves the login screen in place for the second attempt.
        app.logIn(user.mobileNo, user.password);
        EXPECT_EQ(boxText(app), "手机号或登录密码错误");
        app.tap("关闭");
        EXPECT_FALSE(ZKDATA::isLoginUser());
        app.logIn(user.mobileNo, "after-pass2");
        ASSERT_TRUE(app.untilScreen(ZKID_HOME)) << server_->log();
        EXPECT_EQ(ZKDATA::getMobileNo(), user.mobileNo);
    }
}

// Follows one account through a change of number: set a gesture lock, prove the current number by
// code, fail with a taken number, succeed with a free one, then log in again and see the lock
// appear. The steps build on each other and cannot be reordered.
TEST_F(SettingsEndToEndTest, ARebindKeepsTheGestureLockForTheNewNumber) {
    const testing::TestUser user = registered();
    const testing::TestUser taken = registered();
    const std::string newMobileNo = freshMobileNo();
    // Declared outside the block so that the folder outlives the app that writes into it.
    testing_support::TempFolder device;
    {
        AppRun app(device.path().string());
        logInToSettings(app, user.mobileNo, user.password);

        SCOPED_TRACE("the gesture lock");
        app.tap("密码管理");
        ASSERT_TRUE(app.untilScreen(ZKID_MANAGE_PWD));
        app.tap("开启手势密码");
        ASSERT_TRUE(app.untilScreen(ZKID_MIMA_SET));
        drawPattern(app, current<MimaSet>(app)->getPad());
        // The prompt shows that the first drawing was taken. The second stroke must wait for it,
        // or it would not count as the repetition.
        ASSERT_TRUE(app.untilText("请再绘制一次"));
        drawPattern(app, current<MimaSet>(app)->getPad());
        ASSERT_TRUE(app.untilScreen(ZKID_MANAGE_PWD));
        ASSERT_TRUE(ZKDATA::isMimaOn());
        app.tapNode(*app.main()->getTopBar()->getLeftWidget());
        ASSERT_TRUE(app.untilScreen(ZKID_MORE));

        // Traces last until the block ends, so they pile up: a failure in this stage also prints
        // the gesture lock's trace.
        SCOPED_TRACE("the current number");
        app.tap("绑定手机号");
        ASSERT_TRUE(app.untilScreen(ZKID_BIND_PHONE));
        auto* first = current<BindPhone>(app);
        ASSERT_NE(first, nullptr);
        app.tap("发送验证码");
        app.closeBox();
        const std::string oldCode = smsCode(user.mobileNo, "mod");
        ASSERT_EQ(oldCode.size(), 6u) << server_->log();
        // Chooses a code that is sure to be wrong: "000000", or "111111" in the case where the
        // real code happens to be "000000".
        app.fillField(*first->getPanel()->getCodeField(), oldCode == "000000" ? "111111" : "000000");
        app.tap("下一步");
        EXPECT_EQ(boxText(app), "验证码错误，请重新输入");
        app.tap("关闭");
        // One wrong attempt must not use up the code, so the same one is entered again without
        // asking for another.
        app.fillField(*first->getPanel()->getCodeField(), oldCode);
        app.tap("下一步");
        ASSERT_TRUE(app.untilScreen(ZKID_BIND_PHONE_N)) << server_->log();

        SCOPED_TRACE("the new number");
        auto* second = current<BindPhoneN>(app);
        ASSERT_NE(second, nullptr);
        // A number with an account is refused at both doors: when a code is requested for it, and
        // when the next step is pressed without one.
        app.fillField(*second->getMobileField(), taken.mobileNo);
        app.tapNode(*second->getPanel()->getSendButton());
        EXPECT_EQ(boxText(app), "该手机号码已注册");
        app.tap("关闭");
        app.tap("下一步");
        EXPECT_EQ(boxText(app), "该手机号码已注册");
        app.tap("关闭");

        app.fillField(*second->getMobileField(), newMobileNo);
        app.tapNode(*second->getPanel()->getSendButton());
        app.closeBox();
        const std::string newCode = smsCode(newMobileNo, "reg");
        ASSERT_EQ(newCode.size(), 6u) << server_->log();
        app.fillField(*second->getPanel()->getCodeField(), newCode);
        app.tap("下一步");
        ASSERT_TRUE(app.untilScreen(ZKID_MORE)) << server_->log();
        EXPECT_EQ(ZKDATA::getMobileNo(), newMobileNo);
        // The first three and last four digits stay readable: 13600432103 is shown as 136****2103.
        EXPECT_TRUE(app.untilText(newMobileNo.substr(0, 3) + "****" + newMobileNo.substr(7)));

        SCOPED_TRACE("logged out and in with the new number");
        app.tap("退出当前账户");
        app.tap("确认");
        ASSERT_TRUE(app.untilScreen(ZKID_LOGIN));
        // The password was never changed, so the new number has to log in with the one chosen at
        // registration.
        app.logIn(newMobileNo, user.password);
        ASSERT_TRUE(app.untilScreen(ZKID_HOME)) << server_->log();
        // The lock was set under the old number and must still be on after a login under the new
        // one. Going to the background and back then has to bring up the pattern check.
        EXPECT_TRUE(ZKDATA::isMimaOn());
        app.driver->background();
        app.driver->foreground();
        ASSERT_TRUE(app.untilScreen(ZKID_MIMA_CHECK));
    }
    testing::ServiceClient client(*server_);
    // Asked at the service directly, since the app no longer knows the old number. The rebind must
    // have released it, not merely added a second one.
    const auto oldNumber = client.get({{"baseUrl", "/user/check_mobile_no.bl"}, {"mobileNo", user.mobileNo}});
    EXPECT_EQ(oldNumber.text("statusCode"), "mobileno_unregistered") << oldNumber.raw;
}

// Cancelling must keep the login and confirming must end it. The second AppRun on the same folder
// then shows that the cleared record is what was stored.
TEST_F(SettingsEndToEndTest, ALogoutLeavesTheHomeScreenLoggedOutAndTheRecordClearedOnDisk) {
    const testing::TestUser user = registered();
    testing_support::TempFolder device;
    {
        AppRun app(device.path().string());
        logInToSettings(app, user.mobileNo, user.password);
        app.tap("退出当前账户");
        EXPECT_EQ(boxText(app), "是否退出当前账户");
        app.tap("取消");
        EXPECT_TRUE(ZKDATA::isLoginUser());
        app.tap("退出当前账户");
        app.tap("确认");
        ASSERT_TRUE(app.untilScreen(ZKID_LOGIN));
        EXPECT_FALSE(ZKDATA::isLoginUser());
        // Leaving the login screen by the top bar leads to the home screen, where the offer to
        // register shows that nobody is logged in.
        app.tapNode(*app.main()->getTopBar()->getLeftWidget());
        ASSERT_TRUE(app.untilScreen(ZKID_HOME));
        EXPECT_TRUE(app.untilText("注册"));
    }
    {
        SCOPED_TRACE("the same device started again");
        // Starts from the files the first run left behind, so a record cleared in memory alone
        // would bring the user back here.
        AppRun app(device.path().string());
        ASSERT_TRUE(app.untilScreen(ZKID_HOME));
        EXPECT_FALSE(ZKDATA::isLoginUser());
        EXPECT_EQ(ZKDATA::getMobileNo(), "");
        EXPECT_EQ(ZKDATA::getUserNm(), "");
        EXPECT_TRUE(app.driver->hasText("注册"));
    }
}

}  // namespace
}  // namespace tolvar
