/*
 * Checks that the driver's taps, drags and text queries act on a scene as a person's finger and
 * eyes would. Each test puts panels into a 540x960 window, and their touch listeners write what
 * arrives into a TouchLog. Tests then compare two accounts: the Outcome the driver returns and the
 * phases and points the listeners saw. Refused input has to leave the target's log empty as well
 * as return a failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DriverSettingsForTests.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Listeners.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

namespace testing_support {
namespace {

constexpr engine::Size kWindow{540, 960};

// Lets a text lie inside the window and still be cut off by an ancestor.
class ClipArea : public engine::Node {
  public:
    static ClipArea* create() { return engine::createInitialized<ClipArea>(); }
    bool clipsChildren() const override { return true; }
};

// A panel with a text that records the touches inside its rectangle, as a button would.
struct TouchLog {
    std::vector<std::string> phases;
    // A cancelled touch adds a phase but no point, so the two lists match index by index only up
    // to a cancel.
    std::vector<engine::Vec2> points;
};

// The rectangle is in the parent's coordinates, with its origin at the lower left. An empty text
// gives a panel without a label, which serves as a cover or a plain touch surface. The listener
// keeps a reference to the log, so the log must outlive the touches sent to the panel.
engine::ColorLayer* addPanel(engine::Node& parent, const std::string& text, engine::Rect rect, TouchLog& log,
                             bool swallow = true) {
    engine::ColorLayer* panel =
        engine::ColorLayer::create({200, 60, 60, 255}, rect.size.width, rect.size.height);
    panel->setPosition(rect.origin);
    panel->setName(text.empty() ? "panel" : text);
    if (!text.empty()) {
        engine::Label* label = engine::Label::create(text, engine::Label::kFallbackFont, 28);
        label->setPosition(rect.size.width / 2, rect.size.height / 2);
        panel->addChild(label);
    }
    parent.addChild(panel);
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [panel, &log](engine::Touch* touch, engine::TouchEvent*) {
        // The bounding box is in the parent's space, so the touch is converted to that space
        // first. Returning false declines the touch, which leaves it to other listeners and keeps
        // its later phases out of this log.
        if (!panel->getBoundingBox().contains(panel->getParent()->convertToNodeSpace(touch->getLocation())))
            return false;
        log.phases.push_back("began");
        log.points.push_back(touch->getLocation());
        return true;
    };
    listener->onTouchMoved = [&log](engine::Touch* touch, engine::TouchEvent*) {
        log.phases.push_back("moved");
        log.points.push_back(touch->getLocation());
    };
    listener->onTouchEnded = [&log](engine::Touch* touch, engine::TouchEvent*) {
        log.phases.push_back("ended");
        log.points.push_back(touch->getLocation());
    };
    listener->onTouchCancelled = [&log](engine::Touch*, engine::TouchEvent*) {
        log.phases.push_back("cancelled");
    };
    engine::EventDispatcher::shared().addListenerForNode(listener, panel);
    return panel;
}

class DriverInputTest : public ::testing::Test {
  protected:
    DriverInputTest() : driver(settingsForTest(kWindow)) {
        scene = engine::Scene::create(kWindow);
        // EXPECT rather than ASSERT, since GoogleTest's fatal assertions cannot be used in a
        // constructor.
        EXPECT_TRUE(driver.show(scene));
    }

    AppDriver driver;
    engine::Scene* scene = nullptr;
    TouchLog log;
};

TEST_F(DriverInputTest, TapTextReachesTheListenerAtTheLabelsCentre) {
    addPanel(*scene, "确定", {100, 200, 200, 80}, log);
    const Outcome tapped = driver.tapText("确定");
    ASSERT_TRUE(tapped) << tapped.message();
    EXPECT_EQ(log.phases, (std::vector<std::string>{"began", "ended"}));
    // The centre of the panel: 100 + 200 / 2 = 200 and 200 + 80 / 2 = 240.
    EXPECT_EQ(log.points.front(), engine::Vec2(200, 240));
}

// Here the text is a widget's title and not a label in a panel, and the tap is observed through
// the widget's own callback. A tap is a press and a release with no move between them.
TEST_F(DriverInputTest, TapTextPressesTheButtonWhoseTitleItIs) {
    engine::Button* button = engine::Button::create("img/img_red.png");
    ASSERT_NE(button, nullptr);
    button->setNineSlice(true);
    button->setContentSize({300, 90});
    button->setPosition(270, 300);
    button->setTitleFontName(engine::Label::kFallbackFont);
    button->setTitleText("提交");
    std::vector<engine::TouchPhase> events;
    button->onTouch([&events](engine::Widget*, engine::TouchPhase type) { events.push_back(type); });
    scene->addChild(button);
    const Outcome tapped = driver.tapText("提交");
    ASSERT_TRUE(tapped) << tapped.message();
    EXPECT_EQ(events,
              (std::vector<engine::TouchPhase>{engine::TouchPhase::Began, engine::TouchPhase::Ended}));
}

TEST_F(DriverInputTest, TapOnACoveredTextFailsNamingTheCoverAndCancelsTheTouch) {
    addPanel(*scene, "确定", {100, 200, 200, 80}, log);
    TouchLog coverLog;
    // Added after the target and swallowing touches, this panel spans y 0 to 480 and so takes the
    // tap at (200, 240). Its name is set because the failure message must tell which node was in
    // the way.
    addPanel(*scene, "", {0, 0, 540, 480}, coverLog)->setName("popup shade");
    const Outcome tapped = driver.tapText("确定");
    ASSERT_FALSE(tapped);
    EXPECT_NE(tapped.message().find("covered by"), std::string::npos) << tapped.message();
    EXPECT_NE(tapped.message().find("popup shade"), std::string::npos) << tapped.message();
    EXPECT_TRUE(log.phases.empty());
    // The press has reached the cover by the time the driver can tell, so it must end as a cancel:
    // a release would count as a click on the wrong control.
    EXPECT_EQ(coverLog.phases, (std::vector<std::string>{"began", "cancelled"}));
}

TEST_F(DriverInputTest, ATouchSharedWithANonSwallowingListenerAboveStillCounts) {
    addPanel(*scene, "确定", {100, 200, 200, 80}, log);
    TouchLog watcherLog;
    // Covers the whole window but does not swallow, so the touch goes on to the panel below and
    // the tap must succeed.
    addPanel(*scene, "", {0, 0, 540, 960}, watcherLog, false);
    const Outcome tapped = driver.tapText("确定");
    ASSERT_TRUE(tapped) << tapped.message();
    EXPECT_EQ(log.phases, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(DriverInputTest, TextsAPersonCannotSeeCannotBeTapped) {
    struct Case {
        const char* text;
        // Makes the freshly added panel unseeable; null means that no panel is added at all.
        std::function<void(engine::Node& panel)> hide;
        const char* reason;
    };
    // Each case has its own text, since panels of earlier cases stay in the scene. The moved
    // panels miss the window entirely: x from -600 to -400, and y from -300 to -220.
    const std::vector<Case> cases = {
        {"hidden", [](engine::Node& panel) { panel.setVisible(false); }, "is hidden"},
        {"offscreen", [](engine::Node& panel) { panel.setPosition(-600, 200); }, "outside the window"},
        {"below", [](engine::Node& panel) { panel.setPosition(100, -300); }, "outside the window"},
        {"clipped",
         [this](engine::Node& panel) {
             ClipArea* clip = ClipArea::create();
             // Only 100 high, while the panel keeps its position at y 200: inside the window, yet
             // outside the clip.
             clip->setContentSize({540, 100});
             clip->setName("scroll window");
             scene->addChild(clip);
             // Holds the panel across the move, because leaving its parent could drop the last
             // reference before the clip takes it over.
             panel.retain();
             panel.removeFromParent(false);
             clip->addChild(&panel);
             panel.release();
         },
         "clipped by"},
        {"absent", nullptr, "no label shows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.hide) c.hide(*addPanel(*scene, c.text, {100, 200, 200, 80}, log));
        const Outcome tapped = driver.tapText(c.text);
        ASSERT_FALSE(tapped);
        EXPECT_NE(tapped.message().find(c.reason), std::string::npos) << tapped.message();
        EXPECT_FALSE(driver.hasText(c.text));
    }
    // Checked once for all the cases: no refused tap may have reached any of the panels.
    EXPECT_TRUE(log.phases.empty());
}

TEST_F(DriverInputTest, TapAtAPointOutsideTheWindowFails) {
    addPanel(*scene, "", {0, 0, 540, 960}, log);
    // The window ends at x 540, and y -1 is just below its lower edge. Both taps must fail without
    // a touch being sent, although the panel fills the window.
    EXPECT_FALSE(driver.tap({600, 100}));
    EXPECT_FALSE(driver.tap({100, -1}));
    EXPECT_TRUE(log.phases.empty());
    // The design point (540, 960) maps to (270, 480) in this window, half of each. The two logged
    // points are the press and the release.
    EXPECT_TRUE(driver.tap(driver.designPoint(540, 960)));
    ASSERT_EQ(log.points.size(), 2u);
    EXPECT_EQ(log.points[0], engine::Vec2(270, 480));
}

TEST_F(DriverInputTest, DragMovesOneStepPerFrameFromStartToEnd) {
    addPanel(*scene, "", {0, 0, 540, 960}, log);
    // 0.1 s is six frames, so the 300 pixels are covered in moves of 50: the first ends at y 150
    // and the sixth at 400, where the release follows.
    const Outcome dragged = driver.drag({100, 100}, {100, 400}, 0.1);
    ASSERT_TRUE(dragged) << dragged.message();
    ASSERT_EQ(log.phases.size(), 8u);  // began, six moves, ended
    EXPECT_EQ(log.phases.front(), "began");
    EXPECT_EQ(log.phases[1], "moved");
    EXPECT_EQ(log.phases.back(), "ended");
    EXPECT_EQ(log.points[1], engine::Vec2(100, 150));
    EXPECT_EQ(log.points.back(), engine::Vec2(100, 400));
}

TEST_F(DriverInputTest, APathDragPassesEveryPointAtAnEvenSpeed) {
    addPanel(*scene, "", {0, 0, 540, 960}, log);
    // Legs of 300 and 100 pixels in 0.2 s (12 frames): nine moves on the first, three on the second.
    const Outcome dragged = driver.drag({{100, 100}, {100, 400}, {200, 400}}, 0.2);
    ASSERT_TRUE(dragged) << dragged.message();
    // Began is index 0, the first leg's moves are 1 to 9, the second's 10 to 12, and ended is 13.
    // The speed is 400 / 12 pixels a frame, the same as 300 / 9 on the first leg, so both corners
    // are hit exactly.
    ASSERT_EQ(log.phases.size(), 14u);
    EXPECT_FLOAT_EQ(log.points[1].y, 100 + 300.0f / 9);
    EXPECT_EQ(log.points[9], engine::Vec2(100, 400));
    EXPECT_EQ(log.points[12], engine::Vec2(200, 400));
    EXPECT_EQ(log.phases.back(), "ended");
}

TEST_F(DriverInputTest, APathDragNeedsTwoPointsAndAPressInsideTheWindow) {
    addPanel(*scene, "", {0, 0, 540, 960}, log);
    // A single point gives no path to move along, so it is refused before any press.
    EXPECT_FALSE(driver.drag(std::vector<engine::Vec2>{{100, 100}}, 0.1));
    const Outcome outside = driver.drag({{600, 400}, {100, 400}}, 0.1);
    ASSERT_FALSE(outside);
    // The message must name the offending start point, not just say that the drag failed.
    EXPECT_NE(outside.message().find("(600, 400)"), std::string::npos) << outside.message();
    EXPECT_TRUE(log.phases.empty());
}

TEST_F(DriverInputTest, VisibleTextsListWhatIsOnScreenInDrawOrder) {
    addPanel(*scene, "第一", {0, 0, 200, 80}, log);
    addPanel(*scene, "第二", {0, 100, 200, 80}, log);
    // At y 2000 it is far above the 960-high window, so it exists in the scene but must not be
    // listed.
    addPanel(*scene, "看不见", {0, 2000, 200, 80}, log);
    EXPECT_EQ(driver.visibleTexts(), (std::vector<std::string>{"第一", "第二"}));
    EXPECT_TRUE(driver.hasText("第二"));
    const Outcome missing = driver.expectText("看不见");
    ASSERT_FALSE(missing);
    // A failed expectation lists the texts that are on screen, quoted and in draw order, so a
    // failing test shows what was there instead.
    EXPECT_NE(missing.message().find("\"第一\", \"第二\""), std::string::npos) << missing.message();
}

}  // namespace
}  // namespace testing_support
