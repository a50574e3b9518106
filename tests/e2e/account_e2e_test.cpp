#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ServerProcess.h"
#include "TestAccounts.h"
#include "core/app/TopBar.h"
#include "core/app/ZKAppDelegate.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/bridge/testing/RecordingHost.h"
#include "core/data/ZKDATA.h"
#include "core/net/ServiceTransport.h"
#include "core/screens/account/Login.h"
#include "core/screens/account/RetrievePwd.h"
#include "core/screens/account/SignPhone.h"
#include "core/widgets/JQEditBox.h"
#include "core/widgets/ZKMsgBox.h"
#include "engine/net/HttpClient.h"
#include "engine/net/InProcessTransport.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/TextureCache.h"
#include "host/driver/AppDriver.h"
#include "host/driver/SceneSearch.h"
#include "tests/support/HeadlessAppTest.h"

namespace tolvar {
namespace {

using testing_support::AppDriver;
using testing_support::Outcome;

// One app run against the service: a fresh writable folder, the real network through the service's
// CA, and a recording host whose text-entry dialog the driver types into.
class AppRun {
  public:
    AppRun() {
        // A fresh install: nothing of an earlier run's user in memory either.
        ZKDATA::setMobileNo("");
        ZKDATA::setUserNm("");
        ZKDATA::setInviteCode("");
        ZKDATA::smsTime = 0;
        ZKManager::destroyInstance();
        testing_support::DriverSettings settings = app_testing::headlessSettings();
        settings.inProcessNetwork = false;
        settings.reportProblem = [](const std::string& problem) { ADD_FAILURE() << problem; };
        settings.typeText = app_testing::typingInto(host);
        driver = std::make_unique<AppDriver>(settings);
        engine::HttpClient::shared().setTransport(makeServiceTransport(ZKManager::readSettingsFile()));
        const Outcome booted = driver->boot(createAppDelegate());
        EXPECT_TRUE(booted.ok()) << booted.message();
        driver->pump(2.5);
    }

    ~AppRun() {
        driver.reset();
        // Pooled keep-alive connections would hold the service up when it is stopped.
        engine::HttpClient::shared().setTransport(std::make_shared<engine::InProcessTransport>());
        ZKManager::destroyInstance();
        engine::AnimationCache::shared().removeAllAnimations();
        engine::FrameRegistry::shared().clear();
        engine::TextureCache::shared().dropAll();
    }

    ZKMain* main() const { return ZKManager::getInstance()->getZKMain(); }

    // Frames go on, with real time passing for the network, until `done` or ten seconds.
    bool until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            driver->pumpFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    bool untilScreen(ZKID id) {
        return until([&] { return main()->getCurLayerID() == id && !main()->isTransitioning(); });
    }
    bool untilText(const std::string& text) {
        return until([&] { return driver->hasText(text); });
    }
    // Waits for the box with the service's answer and closes it.
    void closeBox() {
        ASSERT_TRUE(until([&] { return main()->getMsgBox() != nullptr; })) << "no message box";
        tap("关闭");
    }

    void tap(const std::string& text) {
        ASSERT_TRUE(untilText(text)) << "never shown: " << text;
        const Outcome tapped = driver->tapText(text);
        ASSERT_TRUE(tapped.ok()) << tapped.message();
    }
    void tapNode(const engine::Node& node) {
        const engine::Rect rect = testing_support::worldRect(node);
        const Outcome tapped = driver->tap({rect.midX(), rect.midY()});
        ASSERT_TRUE(tapped.ok()) << tapped.message();
    }
    void fill(const std::string& shown, const std::string& text) {
        tap(shown);
        type(text);
    }
    void fillField(const engine::Node& field, const std::string& text) {
        tapNode(field);
        type(text);
    }
    void type(const std::string& text) {
        const Outcome typed = driver->typeText(text);
        ASSERT_TRUE(typed.ok()) << typed.message();
    }

    // From the home screen of a signed-out app to the login screen, as a person goes there.
    void toLogin() {
        tap("注册");
        ASSERT_TRUE(untilScreen(ZKID_SIGN_PHONE));
        tapNode(*main()->getTopBar()->getRightWidget());
        ASSERT_TRUE(untilScreen(ZKID_LOGIN));
    }

    // Types the number, waits for its check, types the password and presses the login button.
    void logIn(const std::string& mobileNo, const std::string& password) {
        auto* login = dynamic_cast<Login*>(main()->getCurLayer());
        ASSERT_NE(login, nullptr);
        if (login->getMobileField()->getText() != mobileNo) {
            fillField(*login->getMobileField(), mobileNo);
            ASSERT_TRUE(until([&] { return login->isRegistered(); }))
                << "the number never counted as registered";
        }
        fillField(*login->getPasswordField(), password);
        tapNode(*login->getLoginButton());
    }

    ScopedRecordingHost host;
    std::unique_ptr<AppDriver> driver;
};

class AccountEndToEndTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        server_ = testing::ServerProcess::start();
        server_->exportForApp();
    }
    static void TearDownTestSuite() { server_.reset(); }

    static std::string smsCode(const std::string& mobileNo, const std::string& busiType) {
        testing::ServiceClient client(*server_);
        return testing::latestSmsCode(client, mobileNo, busiType);
    }

    static inline std::unique_ptr<testing::ServerProcess> server_;
};

TEST_F(AccountEndToEndTest, RegisterLogInRecoverAndLogInAgain) {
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
        ASSERT_TRUE(app.until([&] { return retrieve->isRegistered(); }));
        app.tap("发送验证码");
        const bool codeSent = app.until([&] { return !smsCode(mobileNo, "mod").empty(); });
        ASSERT_TRUE(codeSent) << server_->log();
        app.fill("输入您收到的验证码", smsCode(mobileNo, "mod"));
        app.tap("下一步");
        ASSERT_TRUE(app.untilScreen(ZKID_RESET_PWD));
        app.fill("设置新的登录密码", "second-pass2");
        app.tap("修改");
        ASSERT_TRUE(app.untilScreen(ZKID_LOGIN));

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
