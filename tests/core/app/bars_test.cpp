/*
 * Drives the title bar and the tab bar inside a booted headless app whose screens are logging
 * probes. A test navigates or taps, pumps time so that the slide ends, and then reads three
 * things: the state of the bars, the probes' hook log and the events kept by the recording host.
 * The app starts on the splash, so a test first pumps until home is up. Navigation during a slide
 * is dropped, which is why steps that change the screen are followed by a pump before the next
 * one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/app/BotBar.h"
#include "core/app/TopBar.h"
#include "core/bridge/testing/RecordingHost.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "frame_fixture.h"

namespace tolvar::frame_testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BarsTest : public FrameTest {
  protected:
    // The base class forgets the stored user first, so the app boots logged out. The names are in
    // place before any time is pumped, since a probe takes its name when it is made and home is
    // made at the end of the splash.
    void SetUp() override {
        FrameTest::SetUp();
        names = {{ZKID_HOME, "home"}, {ZKID_MINE, "mine"}, {ZKID_MORE, "more"}, {ZKID_LOGIN, "login"}};
        main = boot();
        top = main->getTopBar();
        bot = main->getBotBar();
    }
    // The splash lasts 2.0 s and the slide to home 0.2 s, so 2.5 s leaves home at rest. The hooks
    // of that first change are dropped, and a test then sees just the ones it causes itself.
    void toHome() {
        pump(2.5);
        hooks.clear();
    }
    // A slide takes 0.2 s, and 0.3 s covers it with some margin. Without the pump, a navigation
    // that follows would fall into the slide and be ignored.
    void settle(const std::function<void()>& navigate) {
        navigate();
        pump(0.3);
    }
    // Gives the middle of one of three equal columns. At a width of 1080, tabs 0, 1 and 2 lie at x
    // = 180, 540 and 900, and at half the height of the bar.
    engine::Vec2 tabPoint(int tab) const {
        return {SCREEN_W / 6 + static_cast<float>(tab) * SCREEN_W / 3, BOT_H * 0.5f};
    }
    // A point inside a top-bar item, in scene coordinates.
    engine::Vec2 centreOf(engine::Node* item) const {
        // The box is converted through the top bar, so the item has to be a direct child of it for
        // the point to be right.
        const engine::Rect box = item->getBoundingBox();
        return top->convertToWorldSpace(
            {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
    }
    // Identifies a picture by its texture id, so tests can tell the selected look from the resting
    // one without knowing asset names. The result is empty when the shown picture is not a sprite
    // or has no texture.
    std::string shownTabPicture(int tab) const {
        auto* picture = dynamic_cast<engine::Sprite*>(bot->getTabButton(tab)->getShownPicture());
        return picture && picture->getTexture() ? std::to_string(picture->getTexture()->id()) : "";
    }

    // As a member it exists before SetUp boots the app, so it records from the start, and each
    // test gets a new one with an empty event list.
    ScopedRecordingHost host;
    ZKMain* main = nullptr;
    TopBar* top = nullptr;
    BotBar* bot = nullptr;
};

TEST_F(BarsTest, TheFirstTitleAppearsAtOnceAndLaterOnesCrossFade) {
    pump(2.0);
    ASSERT_EQ(main->getCurLayerID(), ZKID_HOME);
    ASSERT_NE(top->getTitleLabel(), nullptr);
    EXPECT_EQ(top->getTitleLabel()->getString(), "Tolvar");
    EXPECT_EQ(top->getTitleLabel()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(top->getTitleLabel()->getPositionX(), CENTER_X);
    // Lets the change from splash to home end, as the push below would otherwise be dropped.
    pump(0.5);

    engine::Label* oldTitle = top->getTitleLabel();
    // The bar lets go of the old title when its fade ends. The extra reference keeps the label
    // alive so that its position and missing parent can still be read, and the release further
    // down balances it.
    oldTitle->retain();
    main->pushLayer(ZKID_CALC, engine::Value(), false);
    pump(0.1);
    engine::Label* newTitle = top->getTitleLabel();
    EXPECT_EQ(newTitle->getString(), "收益计算器");
    // Going forward: the old title leaves to the left, the new one comes from the right.
    EXPECT_LT(oldTitle->getPositionX(), CENTER_X);
    EXPECT_GT(newTitle->getPositionX(), CENTER_X);
    EXPECT_GT(newTitle->getOpacity(), 0);
    EXPECT_LT(newTitle->getOpacity(), 255);
    pump(0.2);
    EXPECT_EQ(oldTitle->getParent(), nullptr);
    oldTitle->release();
    EXPECT_FLOAT_EQ(newTitle->getPositionX(), CENTER_X);
    EXPECT_EQ(newTitle->getOpacity(), 255);

    // Going back the title slides the other way.
    main->popLayer(engine::Value(), true);
    pump(0.1);
    EXPECT_LT(top->getTitleLabel()->getPositionX(), CENTER_X);
    // By now newTitle is the label on its way out, and it leaves to the right.
    EXPECT_GT(newTitle->getPositionX(), CENTER_X);
}

TEST_F(BarsTest, HomeShowsRegisterOnTheLeftUntilTheUserLogsIn) {
    toHome();
    ASSERT_NE(top->getLeftWidget(), nullptr);
    EXPECT_TRUE(driver->hasText("注册"));
    EXPECT_TRUE(driver->hasText("介绍"));
    EXPECT_FALSE(top->isBackFlag());

    ZKDATA::setMobileNo("13800000000");
    ZKDATA::setUserNm("张三");
    // Home is shown again after the user data is set, and the checks look at the bar as this
    // navigation leaves it.
    settle([&] { main->showLayer(ZKID_HOME, engine::Value(), true); });
    EXPECT_EQ(top->getLeftWidget(), nullptr);
    EXPECT_FALSE(driver->hasText("注册"));
    EXPECT_TRUE(driver->hasText("介绍"));
}

TEST_F(BarsTest, AnEmptyRightTextStillGivesATouchableRightButton) {
    toHome();
    settle([&] { main->pushLayer(ZKID_INVESTED_MONEY, engine::Value(), false); });
    ASSERT_NE(top->getRightWidget(), nullptr);
    EXPECT_EQ(top->getRightWidget()->getTag(), ZKEVENT_TOP_RIGHT);
    hooks.clear();
    tap(centreOf(top->getRightWidget()));
    // This screen has no entry in names, so its probe is called "screen" followed by its id, 23.
    // The exact match also proves that one tap gives one call.
    EXPECT_THAT(hooks, ElementsAre("screen23 topRight"));
}

TEST_F(BarsTest, TheBackArrowLeadsBack) {
    toHome();
    settle([&] { main->pushLayer(ZKID_CALC, engine::Value(), false); });
    EXPECT_TRUE(top->isBackFlag());
    hooks.clear();
    tap(centreOf(top->getLeftWidget()));
    pump(0.3);
    // Contains is used because the same tap also starts the way back, whose load and unload hooks
    // land in the log too.
    EXPECT_THAT(hooks, Contains("screen14 topLeft"));
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
}

TEST_F(BarsTest, TabsSwitchScreensInTheirOrder) {
    toHome();
    EXPECT_TRUE(bot->isVisible());
    EXPECT_EQ(bot->getCurBtn(), 0);
    const std::string homeSelected = shownTabPicture(0);
    const std::string moreResting = shownTabPicture(2);

    tap(tabPoint(2));
    // Read before the pump: the selection, the pictures and the event come with the tap itself,
    // not with the end of the slide.
    EXPECT_EQ(bot->getCurBtn(), 2);
    EXPECT_NE(shownTabPicture(2), moreResting) << "the selected tab shows its _s picture";
    EXPECT_NE(shownTabPicture(0), homeSelected);
    EXPECT_THAT(host->umengEvents(), ElementsAre("c_1_0_0_menu_info"));
    EXPECT_TRUE(logged("BotBar Touch Event: 102"));
    pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_MORE);

    // Wealth while logged out asks for the login, which hides the bottom bar.
    tap(tabPoint(1));
    pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_LOGIN);
    EXPECT_FALSE(bot->isVisible());
    EXPECT_FALSE(main->isBotBarEnable());

    // Logged in, wealth from "more" slides back (the new screen comes from the left).
    settle([&] { main->showLayer(ZKID_MORE, engine::Value(), false); });
    ZKDATA::setMobileNo("13800000000");
    ZKDATA::setUserNm("张三");
    tap(tabPoint(1));
    // Tab 1 lies to the left of tab 2, so its screen starts at a negative x. This has to be read
    // before the pump, which brings it to 0.
    EXPECT_LT(main->getCurLayer()->getPositionX(), 0);
    pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_MINE);
    EXPECT_EQ(bot->getCurBtn(), 1);
    // The wealth event appears twice, because the tap that ended at the login was reported as
    // well. Navigation through showLayer adds no event.
    EXPECT_THAT(host->umengEvents(),
                ElementsAre("c_1_0_0_menu_info", "c_1_0_0_menu_wealth", "c_1_0_0_menu_wealth"));
}

TEST_F(BarsTest, TheHomeTabLeadsHomeFromTheOtherTabs) {
    toHome();
    for (const ZKID tab : {ZKID_MORE, ZKID_MINE}) {
        ZKDATA::setMobileNo("13800000000");
        ZKDATA::setUserNm("张三");
        settle([&] { main->showLayer(tab, engine::Value(), false); });
        tap(tabPoint(0));
        EXPECT_LT(main->getCurLayer()->getPositionX(), 0) << "home comes back from the left";
        pump(0.3);
        EXPECT_EQ(main->getCurLayerID(), ZKID_HOME) << tab;
        EXPECT_EQ(bot->getCurBtn(), 0) << tab;
    }
    // One event for each pass. The tabs in the loop are opened by showLayer and not by a tap, so
    // they leave nothing here.
    EXPECT_THAT(host->umengEvents(), ElementsAre("c_1_0_0_menu_tolvar", "c_1_0_0_menu_tolvar"));
}

TEST_F(BarsTest, TheSelectedTabAndADisabledBarIgnoreTaps) {
    toHome();
    // Home is already selected, so the tap must neither navigate nor report an event.
    tap(tabPoint(0));
    pump(0.3);
    EXPECT_THAT(hooks, IsEmpty());
    EXPECT_THAT(host->umengEvents(), IsEmpty());

    bot->setEnabled(false);
    tap(tabPoint(2));
    pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_EQ(bot->getCurBtn(), 0);
}

TEST_F(BarsTest, ATabWhoseScreenCannotBeMadeLeavesTheShownScreensTabSelected) {
    toHome();
    const std::string homeSelected = shownTabPicture(0);
    const std::string moreResting = shownTabPicture(2);
    // From here the factory returns null for this screen, so the tap reaches the bar but the
    // navigation behind it fails.
    refused.insert(ZKID_MORE);
    tap(tabPoint(2));
    pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_EQ(bot->getCurBtn(), 0);
    // The pictures are checked besides the index, since a tab could look selected while the index
    // says otherwise.
    EXPECT_EQ(shownTabPicture(0), homeSelected);
    EXPECT_EQ(shownTabPicture(2), moreResting);

    // The failed tap did not leave the tab selected: once its screen can be made, it opens.
    refused.erase(ZKID_MORE);
    tap(tabPoint(2));
    pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_MORE);
    EXPECT_EQ(bot->getCurBtn(), 2);
}

TEST_F(BarsTest, BarsSwallowTouchesSoTheScreenBelowGetsNone) {
    toHome();
    int screenTouches = 0;
    auto* listener = engine::TouchListener::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::TouchEvent*) {
        ++screenTouches;
        return true;
    };
    // The listener hangs on the current screen, which lies at z-order 0 below the bars at 1, so a
    // touch on a bar would reach it if the bar let it through.
    engine::EventDispatcher::shared().addListenerForNode(listener, main->getCurLayer());
    tap({CENTER_X, SCREEN_H - TOP_H / 2});
    tap({CENTER_X + 5, BOT_H / 3});
    EXPECT_EQ(screenTouches, 0);
    // The touch between the bars proves that the listener works at all. Without it, the zero above
    // could also mean a listener that hears nothing.
    tap({CENTER_X, CENTER_Y});
    EXPECT_EQ(screenTouches, 1);
}

TEST_F(BarsTest, BackKeyFollowsTheScreenAndTheLeftButton) {
    // After 1.0 s the splash still has a second to go.
    pump(1.0);
    pressBack();
    EXPECT_EQ(main->getCurLayerID(), ZKID_SPLASH) << "the splash ignores the key";
    toHome();

    // Tab screens give the key their own meaning, whatever their left button.
    pressBack();
    EXPECT_THAT(hooks, Contains("home backPressed"));
    pump(0.3);
    hooks.clear();

    // "取消" leads back like the arrow.
    settle([&] { main->pushLayer(ZKID_LOGIN, engine::Value(), false); });
    hooks.clear();
    pressBack();
    pump(0.3);
    EXPECT_THAT(hooks, Contains("login backPressed"));
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);

    // A screen without a leading-back button keeps the key.
    settle([&] { main->pushLayer(ZKID_CALC, engine::Value(), false); });
    // Redraws the bar with an empty left text and no back arrow while the calculator stays on
    // screen, so the bar alone decides what the key does next.
    top->updateTop(ZKTOP_TITLE, "", "收益计算器", "", false);
    hooks.clear();
    pressBack();
    pump(0.3);
    // Not even backPressed reaches the screen here, whereas home above received it.
    EXPECT_THAT(hooks, IsEmpty());
    EXPECT_EQ(main->getCurLayerID(), ZKID_CALC);
}

TEST_F(BarsTest, TheGestureCheckCoversTheBarsAndGivesThemBackWhenPopped) {
    toHome();
    // The argument 13 is the id of home, the screen being covered.
    settle([&] { main->pushLayer(ZKID_MIMA_CHECK, engine::Value(13), false); });
    EXPECT_FALSE(bot->isVisible());
    EXPECT_EQ(top->getTitleLabel()->getString(), "Tolvar") << "the top bar is left as it was";
    EXPECT_GT(main->getCurLayer()->getLocalZOrder(), top->getLocalZOrder());
    settle([&] { main->popLayer(engine::Value(), true); });
    EXPECT_TRUE(bot->isVisible());
    EXPECT_TRUE(main->isBotBarEnable());
    EXPECT_EQ(bot->getCurBtn(), 0);
}

TEST_F(BarsTest, PhoneBindingStepsKeepTheTitleStill) {
    toHome();
    settle([&] { main->pushLayer(ZKID_BIND_PHONE, engine::Value(), false); });
    engine::Label* title = top->getTitleLabel();
    main->pushLayer(ZKID_BIND_PHONE_N, engine::Value(), false);
    // A single frame is enough, because a cross-fade puts a new label in place as soon as it
    // begins. Comparing the pointers also catches a new label that carries the same text.
    frame();
    EXPECT_EQ(top->getTitleLabel(), title);
    EXPECT_EQ(title->getOpacity(), 255);
    EXPECT_FLOAT_EQ(title->getPositionX(), CENTER_X);
}

}  // namespace
}  // namespace tolvar::frame_testing
