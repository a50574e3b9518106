#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/bridge/testing/RecordingHost.h"
#include "core/data/GestureDigest.h"
#include "core/widgets/ZKMsgBox.h"
#include "engine/scene/Animation.h"
#include "frame_fixture.h"

namespace tolvar::frame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ManagerTest : public FrameTest {
  protected:
    // A stored pattern with the lock on or off, as the gesture screens leave it (after the start,
    // which loads the record of the fresh install).
    void setLock(bool on, bool withPattern) {
        ZKDATA::setMimaOn(on);
        ZKDATA::setMimaStr(withPattern ? makeGestureDigest("0124678") : "");
    }
    ScopedRecordingHost host;
};

TEST_F(ManagerTest, StartUpLogsTheMetricsAndCachesTheWaitingAnimation) {
    initManager({720, 1280});
    // 720 / 1080 = 0.6667, which the log shows with two decimals.
    EXPECT_TRUE(logged("SCREEN = (720, 1280), SCALE = 0.67"));
    engine::Animation* waiting = engine::AnimationCache::shared().getAnimation("waiting");
    ASSERT_NE(waiting, nullptr);
    // Twelve frames of 0.15 s make one round of 1.8 s.
    EXPECT_EQ(waiting->getFrames().size(), 12u);
    EXPECT_FLOAT_EQ(waiting->getDelayPerUnit(), 0.15f);
    EXPECT_EQ(waiting->getLoops(), 1u);
}

TEST_F(ManagerTest, LaunchOpensTheShareKitThenShowsTheSplashOverTheBars) {
    // The app's own factory is used here, so no probes take part.
    ZKMain* main = boot({1080, 1920}, false);
    ASSERT_NE(main, nullptr);
    const auto opened = host->callsOf("openShareKit");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_THAT(opened[0].args, ElementsAre("5f1c0a9e2b7d", "false"));
    ASSERT_EQ(host->platformConfigs().size(), 3u);
    EXPECT_EQ(host->platformConfigs()[0].first, kSharePlatformWeChatMoments);
    EXPECT_EQ(host->platformConfigs()[1].first, kSharePlatformWeChatFriends);
    EXPECT_EQ(host->platformConfigs()[2].first, kSharePlatformSms);
    EXPECT_THAT(host->platformConfigs()[2].second, IsEmpty());
    EXPECT_EQ(host->platformConfigs()[0].second.size(), 3u);
    EXPECT_DOUBLE_EQ(engine::Runner::shared().getAnimationInterval(), 1.0 / 60.0);

    EXPECT_EQ(main->getCurLayerID(), ZKID_SPLASH);
    EXPECT_EQ(main->getCurLayer()->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(main->getCurLayer()->getLocalZOrder(), 7) << "the splash lies above the bars at 1";
}

TEST_F(ManagerTest, TheSplashLeavesAfterTwoSecondsForHomeWhenNoPatternIsStored) {
    for (const bool lockOn : {false, true}) {
        SCOPED_TRACE(lockOn ? "lock on, no pattern" : "lock off");
        names = {{ZKID_HOME, "home"}, {ZKID_MIMA_CHECK, "check"}};
        ZKMain* main = boot();
        setLock(lockOn, false);
        pump(1.9);
        EXPECT_EQ(main->getCurLayerID(), ZKID_SPLASH);
        // Together with the 1.9 s above this makes exactly the 2.0 s of the splash.
        pump(0.1);
        EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
        // The slide has just begun, so loadFinished is not there yet. The splash is no probe and
        // logs nothing.
        EXPECT_THAT(hooks, ElementsAre("home loadStarted null"));
        // The app is taken down and set up by hand so that the second pass starts from a new
        // launch. The last SetUp leaves a fixture for the framework's own TearDown.
        TearDown();
        hooks.clear();
        SetUp();
    }
}

TEST_F(ManagerTest, TheSplashLeavesForTheGestureCheckWhenALockedPatternIsStored) {
    names = {{ZKID_HOME, "home"}, {ZKID_MIMA_CHECK, "check"}};
    ZKMain* main = boot();
    setLock(true, true);
    pump(2.0);
    EXPECT_EQ(main->getCurLayerID(), ZKID_MIMA_CHECK);
    // The argument is the id of the screen the check was opened from, here 1 for the splash.
    EXPECT_THAT(hooks, ElementsAre("check loadStarted 1"));
}

TEST_F(ManagerTest, WhenTheHomeScreenCannotBeMadeTheSplashStaysAndItIsLogged) {
    refused = {ZKID_HOME};
    ZKMain* main = boot();
    pump(3.0);
    EXPECT_EQ(main->getCurLayerID(), ZKID_SPLASH);
    EXPECT_TRUE(logged("no screen 13 can be made; staying on screen 1"));
}

TEST_F(ManagerTest, ReturningToTheForegroundChecksTheGestureLockOnce) {
    names = {{ZKID_MIMA_CHECK, "check"}, {ZKID_LOGIN, "login"}};
    ZKMain* main = boot();
    setLock(true, true);
    pump(2.5);
    ASSERT_EQ(main->getCurLayerID(), ZKID_MIMA_CHECK);
    // Leaves the check for an ordinary screen with an empty stack, so that the return to the
    // foreground has a screen to cover.
    main->showLayer(ZKID_LOGIN, engine::Value(), false);
    pump(0.3);
    hooks.clear();

    ZKDATA::needUpdateInvest = false;
    driver->background();
    EXPECT_FALSE(engine::Runner::shared().isAnimating());
    driver->foreground();
    EXPECT_TRUE(engine::Runner::shared().isAnimating());
    EXPECT_TRUE(ZKDATA::needUpdateInvest);
    // 0.05 s is before the delayed check, and the next 0.1 s brings the total to 0.15 s, past it.
    pump(0.05);
    EXPECT_EQ(main->getCurLayerID(), ZKID_LOGIN) << "the check comes 0.1 s later";
    pump(0.1);
    EXPECT_EQ(main->getCurLayerID(), ZKID_MIMA_CHECK);
    // Entry 0 is the login's unloadStarted, as the leaving screen is told first. The 10 is the id
    // of the login.
    EXPECT_EQ(hooks[1], "check loadStarted 10") << "the check learns where the user was";
    pump(0.3);

    // A second return while the check is up does not stack another one.
    driver->background();
    driver->foreground();
    pump(0.5);
    EXPECT_EQ(main->getCurLayerID(), ZKID_MIMA_CHECK);
    // The one entry is the covered login. A second check would have made it two.
    EXPECT_EQ(main->getLayerStack().size(), 1u);
}

TEST_F(ManagerTest, ReturningToTheForegroundWithoutAStoredPatternReloadsTheUserRecordOnly) {
    names = {{ZKID_LOGIN, "login"}};
    ZKMain* main = boot();
    setLock(true, false);
    pump(2.5);
    main->showLayer(ZKID_LOGIN, engine::Value(), false);
    pump(0.3);

    // Saved on the way out, reloaded on the way back in.
    ZKDATA::setMobileNo("13800000000");
    ZKDATA::setUserNm("张三");
    driver->background();
    // Wiping the name in memory while the app is in the background proves that the value read
    // below comes from the saved record.
    ZKDATA::setUserNm("");
    driver->foreground();
    EXPECT_EQ(ZKDATA::getUserNm(), "张三");
    pump(0.5);
    EXPECT_EQ(main->getCurLayerID(), ZKID_LOGIN);
    EXPECT_TRUE(main->getLayerStack().empty());
}

TEST_F(ManagerTest, TheBackKeyClosesAMessageBoxBeforeLeavingTheScreen) {
    names = {{ZKID_LOGIN, "login"}, {ZKID_HOME, "home"}};
    ZKMain* main = boot();
    pump(2.5);
    main->pushLayer(ZKID_LOGIN, engine::Value(), false);
    pump(0.3);
    main->showMsgBox(MSG_NOTICE, "提示", "网络无法连接", "确定", "取消", "");
    ASSERT_NE(main->getMsgBox(), nullptr);
    pressBack();
    EXPECT_EQ(main->getMsgBox(), nullptr);
    EXPECT_FALSE(driver->hasText("网络无法连接"));
    // Time for a slide passes, so a key press that had also started to leave the screen would show
    // in the next check.
    pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_LOGIN);
    pressBack();
    pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
}

}  // namespace
}  // namespace tolvar::frame_testing
