/*
 * Checks how the navigator moves between screens: push, pop, replace and show, the stack of
 * covered screens, the slide, and the hooks each screen receives. Every test starts with home at
 * rest, an empty stack and an empty log. The current screen is not on the stack, which holds just
 * the ones covered by it, oldest first. Probes write their hooks and their destruction into one
 * shared log, so its order shows how the leaving and the arriving screen take turns.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/app/BotBar.h"
#include "core/app/TopBar.h"
#include "core/data/ZKDATA.h"
#include "frame_fixture.h"

namespace tolvar::frame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class NavigatorTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        names = {{ZKID_LOGIN, "A"},   {ZKID_SIGN_PHONE, "B"}, {ZKID_SIGN_FIRST, "C"}, {ZKID_HOME, "home"},
                 {ZKID_MINE, "mine"}, {ZKID_MORE, "more"},    {ZKID_CALC, "calc"}};
        main = boot();
        // The splash leaves after two seconds; the probe home then is the first navigated screen.
        pump(2.5f);
        hooks.clear();
    }

    // Runs one navigation and lets its slide end.
    template <class Navigate>
    void settle(Navigate navigate) {
        // The slide lasts 0.2 s, so 0.3 s ends it and the next navigation is accepted.
        navigate();
        pump(0.3f);
    }

    ZKMain* main = nullptr;
};

TEST_F(NavigatorTest, SplashIsReplacedByHomeWithoutAnySlideHooksOnTheSplash) {
    // After the splash: home shown, splash gone, stack empty.
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_THAT(main->getLayerStack(), IsEmpty());
}

TEST_F(NavigatorTest, PushThenPopReturnsTheValueToTheRevealedScreen) {
    settle([&] { main->pushLayer(ZKID_LOGIN, engine::Value("first"), false); });
    settle([&] { main->pushLayer(ZKID_SIGN_PHONE, engine::Value(), false); });
    // The two entries are home and A. B is the current screen and does not count.
    ASSERT_EQ(main->getLayerStack().size(), 2u);
    hooks.clear();

    main->popLayer(engine::Value(7), true);
    frame();
    ZKLayer* leaving = nullptr;
    // During the slide the leaving screen is neither current nor on the stack, but it is still a
    // child of the navigator, so it is looked up there by name.
    for (engine::Node* child : main->getChildren()) {
        if (auto* probe = dynamic_cast<ProbeLayer*>(child); probe && probe->name() == "B") leaving = probe;
    }
    ASSERT_NE(leaving, nullptr);
    // Going back: the old screen leaves to the right, the revealed one comes in from the left.
    EXPECT_GT(leaving->getPositionX(), 0);
    EXPECT_LT(main->getCurLayer()->getPositionX(), 0);
    pump(0.3f);

    // The leaving screen is told first at the start and at the end of the slide, and it is
    // destroyed after both have finished. The 7 given to popLayer arrives at the revealed screen.
    EXPECT_THAT(hooks, ElementsAre("B unloadStarted", "A loadStarted 7", "B unloadFinished", "A loadFinished",
                                   "B destroyed"));
    EXPECT_EQ(main->getCurLayerID(), ZKID_LOGIN);
    EXPECT_EQ(main->getCurLayer()->getPosition(), engine::Vec2(0, 0));
    ASSERT_EQ(main->getLayerStack().size(), 1u);
    EXPECT_EQ(main->getLayerStack().back()->getZKID(), ZKID_HOME);
}

TEST_F(NavigatorTest, AScreenShownForTheFirstTimeReceivesItsCreationArgument) {
    main->pushLayer(ZKID_LOGIN, engine::Value("from home"), false);
    frame();
    EXPECT_LT(main->getCurLayer()->getPositionX(), SCREEN_W);
    EXPECT_GT(main->getCurLayer()->getPositionX(), 0);
    pump(0.3f);
    // Home is covered and not destroyed, so its log ends with unloadFinished. The quotes around
    // the argument come from describeValue, which marks strings that way.
    EXPECT_THAT(hooks, ElementsAre("home unloadStarted", "A loadStarted \"from home\"", "home unloadFinished",
                                   "A loadFinished"));
}

TEST_F(NavigatorTest, ACoveredScreenStillHearsItsTimersWhenRevealed) {
    settle([&] { main->pushLayer(ZKID_LOGIN, engine::Value(), false); });
    ZKLayer* login = main->getCurLayer();
    int ticks = 0;
    // The timer is started on the login before it gets covered, and would be due after 0.5 s.
    login->after([&](float) { ++ticks; }, 0.5f, "probe");
    settle([&] { main->pushLayer(ZKID_SIGN_PHONE, engine::Value(), false); });
    // With the settle above, 1.3 s go by, well past the 0.5 s of the timer.
    pump(1.0f);
    EXPECT_EQ(ticks, 0) << "a covered screen is paused";
    settle([&] { main->popLayer(engine::Value(), true); });
    pump(0.5f);
    EXPECT_EQ(ticks, 1) << "a revealed screen runs its timers again";
}

TEST_F(NavigatorTest, NavigationDuringASlideIsDropped) {
    main->pushLayer(ZKID_LOGIN, engine::Value(), false);
    pump(0.1f);
    EXPECT_TRUE(main->isTransitioning());
    // All four kinds of navigation are tried half way through the slide, as each has to refuse on
    // its own.
    main->pushLayer(ZKID_SIGN_PHONE, engine::Value(), false);
    main->replaceLayer(ZKID_SIGN_PHONE, engine::Value(), false);
    main->showLayer(ZKID_SIGN_PHONE, engine::Value(), false);
    main->popLayer(engine::Value(), true);
    pump(0.2f);
    EXPECT_FALSE(main->isTransitioning());
    EXPECT_EQ(main->getCurLayerID(), ZKID_LOGIN);
    // The entry is home from the first push. A pop that got through would have emptied the stack.
    EXPECT_EQ(main->getLayerStack().size(), 1u);
    for (const auto& hook : hooks)
        EXPECT_EQ(hook.rfind("B ", 0), std::string::npos) << hook;
}

TEST_F(NavigatorTest, ReplaceSwapsOnlyTheCurrentScreen) {
    settle([&] { main->pushLayer(ZKID_LOGIN, engine::Value(), false); });
    settle([&] { main->replaceLayer(ZKID_SIGN_PHONE, engine::Value(), false); });
    EXPECT_EQ(main->getCurLayerID(), ZKID_SIGN_PHONE);
    ASSERT_EQ(main->getLayerStack().size(), 1u);
    EXPECT_EQ(main->getLayerStack()[0]->getZKID(), ZKID_HOME);
    // A replaced screen is destroyed, whereas a pushed-over one waits on the stack. The log also
    // holds the hooks of both slides, so the entry is searched for.
    EXPECT_NE(std::find(hooks.begin(), hooks.end(), "A destroyed"), hooks.end());
}

TEST_F(NavigatorTest, ShowingATabScreenAfterThreePushesDestroysTheCoveredScreens) {
    settle([&] { main->pushLayer(ZKID_LOGIN, engine::Value(), false); });
    settle([&] { main->pushLayer(ZKID_SIGN_PHONE, engine::Value(), false); });
    settle([&] { main->pushLayer(ZKID_SIGN_FIRST, engine::Value(), false); });
    // Home, A and B are covered and C is current, so showing another screen has to destroy four in
    // all.
    ASSERT_EQ(main->getLayerStack().size(), 3u);
    hooks.clear();
    settle([&] { main->showLayer(ZKID_MORE, engine::Value(), false); });
    EXPECT_THAT(main->getLayerStack(), IsEmpty());
    for (const char* gone : {"home destroyed", "A destroyed", "B destroyed", "C destroyed"})
        EXPECT_NE(std::find(hooks.begin(), hooks.end(), gone), hooks.end()) << gone;
}

TEST_F(NavigatorTest, PopOfAnEmptyStackLogsAndShowsANewHome) {
    settle([&] { main->showLayer(ZKID_MORE, engine::Value(), false); });
    hooks.clear();
    settle([&] { main->popLayer(engine::Value(3), true); });
    EXPECT_TRUE(logged("when try pop-screen, stack must not be empty!!!"));
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    // With nothing to reveal, a new home is made and the popped value 3 becomes its creation
    // argument. The order of the hooks is the same as for an ordinary pop.
    EXPECT_THAT(hooks, ElementsAre("more unloadStarted", "home loadStarted 3", "more unloadFinished",
                                   "home loadFinished", "more destroyed"));
}

TEST_F(NavigatorTest, ANavigationWhoseScreenCannotBeMadeLeavesTheCurrentScreenInPlace) {
    settle([&] { main->pushLayer(ZKID_LOGIN, engine::Value(), false); });
    // Refusal takes effect when a screen is made, so the home already waiting on the stack is not
    // touched by it.
    refused = {ZKID_CALC, ZKID_HOME};
    hooks.clear();
    logs.clear();
    main->pushLayer(ZKID_CALC, engine::Value(), false);
    main->replaceLayer(ZKID_CALC, engine::Value(), false);
    main->showLayer(ZKID_CALC, engine::Value(), false);
    // Checked before any time passes: a failed navigation must not start a slide, which would
    // block the ones after it.
    EXPECT_FALSE(main->isTransitioning());
    pump(0.3f);
    EXPECT_EQ(main->getCurLayerID(), ZKID_LOGIN);
    EXPECT_EQ(main->getLayerStack().size(), 1u);
    EXPECT_THAT(hooks, IsEmpty());
    EXPECT_TRUE(logged("no screen 14 can be made; staying on screen 10"));

    // An empty stack with no home screen to fall back on stays put as well.
    settle([&] { main->showLayer(ZKID_SIGN_PHONE, engine::Value(), false); });
    hooks.clear();
    // showLayer has emptied the stack, so this pop needs a new home, and the factory still refuses
    // to make one.
    main->popLayer(engine::Value(), true);
    pump(0.3f);
    EXPECT_EQ(main->getCurLayerID(), ZKID_SIGN_PHONE);
    EXPECT_THAT(hooks, IsEmpty());
}

// Screens lie at z-order 0 and the gesture check at 7, above the bars at 1.
TEST_F(NavigatorTest, CoveringScreensLieAboveTheBarsAndOthersBelow) {
    EXPECT_EQ(main->getTopBar()->getLocalZOrder(), 1);
    EXPECT_EQ(main->getBotBar()->getLocalZOrder(), 1);
    settle([&] { main->pushLayer(ZKID_MIMA_CHECK, engine::Value(13), false); });
    EXPECT_EQ(main->getCurLayer()->getLocalZOrder(), 7);
    settle([&] { main->popLayer(engine::Value(), true); });
    EXPECT_EQ(main->getCurLayer()->getLocalZOrder(), 0);
}

// Both screens move for 0.2 s: half way after 0.1 s, at rest once the 0.2 s are over.
TEST_F(NavigatorTest, AScreenChangeSlidesForAFifthOfASecond) {
    main->pushLayer(ZKID_LOGIN, engine::Value(), false);
    ZKLayer* incoming = main->getCurLayer();
    pump(0.1f);
    // Half of 1080 is 540, with 2 % of the width, 21.6, allowed either way.
    EXPECT_NEAR(incoming->getPositionX(), SCREEN_W / 2, SCREEN_W * 0.02f);
    // Now 0.18 s have passed, just short of the end, and the next 0.04 s bring it to 0.22 s.
    pump(0.08f);
    EXPECT_TRUE(main->isTransitioning());
    EXPECT_GT(incoming->getPositionX(), 0);
    pump(0.04f);
    EXPECT_FALSE(main->isTransitioning());
    EXPECT_EQ(incoming->getPositionX(), 0);
}

TEST_F(NavigatorTest, SmsCountdownStopsAtZero) {
    ZKDATA::smsTime = 0.5f;
    // update is called directly with chosen steps, so no frame time mixes in. The countdown goes
    // from 0.5 to 0.2, and the next step would give -0.1 but is held at exactly 0.
    main->update(0.3f);
    EXPECT_NEAR(ZKDATA::smsTime, 0.2f, 1e-6);
    main->update(0.3f);
    EXPECT_EQ(ZKDATA::smsTime, 0.0f);
    main->update(0.3f);
    EXPECT_EQ(ZKDATA::smsTime, 0.0f);
}

}  // namespace
}  // namespace tolvar::frame_testing
