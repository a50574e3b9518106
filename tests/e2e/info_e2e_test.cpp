/*
 * Checks the about screen's version offer and the binding of an adviser by service code, each
 * against what the service itself answers. Every test first starts a service of its own, because
 * the newest version is fixed when the process starts, and then creates the app. The expected
 * download address and adviser are read from the service by a separate client, not written into
 * the tests. The adviser also lives in the app's static user data, which TearDown clears.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "AppRun.h"
#include "ServerProcess.h"
#include "TestAccounts.h"
#include "core/screens/info/AboutUs.h"
#include "core/screens/info/ServiceCode.h"
#include "core/widgets/ZKMsgBox.h"

namespace tolvar {
namespace {

using e2e::AppRun;

// Serves both as the version the app reports and as the service's default, so a plain
// startService() leaves nothing to upgrade to.
constexpr const char* kInstalled = "1.0.0";

// Runs of the app against a service started for the test, which names `latest` as the newest version.
class InfoEndToEndTest : public ::testing::Test {
  protected:
    // Has to run before the test creates its AppRun, so that the app finds the exported settings.
    void startService(const std::string& latest = kInstalled) {
        testing::ServerProcess::Options options;
        options.latestVersion = latest;
        server = testing::ServerProcess::start(options);
        server->exportForApp();
    }

    // The about screen of an app installed at kInstalled, once the service has answered its check.
    AboutUs* openAbout(AppRun& app, const std::string& shown) {
        // The version is set before the screen opens, because the check belongs to its opening.
        // `shown` should be a text that depends on the answer: seeing it proves the check is over.
        app.host->setVersion(kInstalled);
        app.main()->pushLayer(ZKID_ABOUT_US, engine::Value::null(), false);
        EXPECT_TRUE(app.untilScreen(ZKID_ABOUT_US));
        EXPECT_TRUE(app.untilText(shown)) << ::testing::PrintToString(app.driver->visibleTexts());
        return dynamic_cast<AboutUs*>(app.main()->getCurLayer());
    }

    // What the service itself answers to the version check.
    std::string servicesDownLink() {
        testing::ServiceClient client(*server);
        const auto answer = client.get({{"baseUrl", "/checkVersion.bl"}, {"platform", "2"}});
        EXPECT_EQ(answer.code, 101) << answer.raw;
        return answer.text("downLink");
    }

    // A user registered with the service and logged in on the app.
    testing::TestUser logIn(AppRun& app) {
        testing::ServiceClient client(*server);
        // The count starts at zero in each test, so the first user of every test in a process gets
        // the same number. That is no clash, as each test has a new service.
        const std::string mobileNo = std::to_string(13700000000LL + ::getpid() % 100000 * 10 + ++users_);
        testing::TestUser user = testing::registerUser(client, mobileNo, "adviser-pass1");
        app.toLogin();
        app.logIn(user.mobileNo, user.password);
        EXPECT_TRUE(app.untilScreen(ZKID_HOME));
        EXPECT_TRUE(ZKDATA::isLoginUser());
        // The login started a new session, whose name the app now holds.
        user.userName = ZKDATA::getUserNm();
        return user;
    }

    // The adviser the service has on record for `user`: name and phone.
    std::vector<std::string> servicesAdviser(const testing::TestUser& user) {
        testing::ServiceClient client(*server);
        const auto answer = client.get(testing::sessionParams(user, "/user/getEmpInfo.bl"));
        EXPECT_EQ(answer.code, 101) << answer.raw;
        return {answer.text("empNm"), answer.text("empPhone")};
    }

    // Submits the code and returns without waiting for the result. A known code leads home and an
    // unknown one opens a message box, so the caller waits for the one it expects.
    void bindCode(AppRun& app, const std::string& code) {
        app.main()->pushLayer(ZKID_SERVICE_CODE, engine::Value::null(), false);
        ASSERT_TRUE(app.untilScreen(ZKID_SERVICE_CODE));
        auto* screen = dynamic_cast<ServiceCode*>(app.main()->getCurLayer());
        ASSERT_NE(screen, nullptr);
        app.fillField(*screen->getCodeField(), code);
        app.tap("提交");
    }

    // The adviser is static data that would still be there in the next test. The test's AppRun is
    // a local variable and is already gone when the service stops here.
    void TearDown() override {
        ZKDATA::setServiceNm("");
        ZKDATA::setServiceNum("");
        server.reset();
    }

    std::unique_ptr<testing::ServerProcess> server;

  private:
    int users_ = 0;
};

TEST_F(InfoEndToEndTest, ANewerVersionOnTheServiceIsOfferedWithTheServicesAddress) {
    startService("1.0.1");
    AppRun app;
    AboutUs* about = openAbout(app, "立刻升级");
    ASSERT_NE(about, nullptr);
    EXPECT_NE(about->getVersionRow()->getChildByName("icon"), nullptr) << "the new-version badge";
    EXPECT_TRUE(app.driver->hasText(kInstalled));
    const std::string downLink = servicesDownLink();
    // Without this the comparison below would also hold for two empty addresses.
    ASSERT_FALSE(downLink.empty());
    app.tap("立刻升级");
    // Compares the whole list of calls, so a second upgrade request or another address fails too.
    EXPECT_EQ(app.host->callsOf("doUpgradeApp"),
              (std::vector<RecordingHost::Call>{{"doUpgradeApp", {downLink}}}));
}

TEST_F(InfoEndToEndTest, AtTheServicesVersionNothingIsOffered) {
    startService(kInstalled);
    AppRun app;
    AboutUs* about = openAbout(app, "已是最新版");
    ASSERT_NE(about, nullptr);
    // openAbout has waited for the up-to-date text, so the absences checked from here on are the
    // result of the answer and not of looking too early.
    EXPECT_EQ(app.main()->getMsgBox(), nullptr);
    EXPECT_EQ(about->getVersionRow()->getChildByName("icon"), nullptr);
    EXPECT_EQ(about->getVersionRow()->getChildByName("arrow"), nullptr);
}

TEST_F(InfoEndToEndTest, AKnownServiceCodeBindsTheAdviserInTheServiceAndTheUserRecord) {
    startService();
    AppRun app;
    const testing::TestUser user = logIn(app);
    // The starting point: a new user has no adviser, so the one found later must come from the
    // code.
    EXPECT_EQ(servicesAdviser(user), (std::vector<std::string>{"", ""}));
    bindCode(app, "8801");
    ASSERT_TRUE(app.untilScreen(ZKID_HOME)) << server->log();
    const std::vector<std::string> adviser = servicesAdviser(user);
    // Only the name has to be present. The phone is compared with the service's value below,
    // whatever that is.
    EXPECT_FALSE(adviser[0].empty());
    EXPECT_EQ(ZKDATA::getServiceNm(), adviser[0]);
    EXPECT_EQ(ZKDATA::getServiceNum(), adviser[1]);

    // Going to the background writes the record; a fresh load reads the adviser back.
    app.driver->background();
    // Both fields are emptied first, so the values checked after loading can only have come from
    // the stored record.
    ZKDATA::setServiceNm("");
    ZKDATA::setServiceNum("");
    ZKDATA::loadUserInfo();
    EXPECT_EQ(ZKDATA::getServiceNm(), adviser[0]);
    EXPECT_EQ(ZKDATA::getServiceNum(), adviser[1]);
}

// The refusal must leave nothing behind: the user stays on the code screen, and neither the app
// nor the service has an adviser on record.
TEST_F(InfoEndToEndTest, AnUnknownServiceCodeShowsTheServicesMessage) {
    startService();
    AppRun app;
    const testing::TestUser user = logIn(app);
    bindCode(app, "1234");
    ASSERT_TRUE(app.until([&] { return app.main()->getMsgBox() != nullptr; })) << server->log();
    EXPECT_EQ(app.main()->getMsgBox()->getMessageLabel()->getString(), "服务码不存在，请向店员确认");
    app.tap("关闭");
    EXPECT_EQ(app.main()->getCurLayerID(), ZKID_SERVICE_CODE);
    EXPECT_EQ(ZKDATA::getServiceNm(), "");
    EXPECT_EQ(servicesAdviser(user), (std::vector<std::string>{"", ""}));
}

}  // namespace
}  // namespace tolvar
