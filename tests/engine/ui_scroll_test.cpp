/*
 * Drives scroll views with simulated fingers, one frame per gesture step, and checks where the
 * content ends up and which touches reach the rows inside. Positions are read as the content's top
 * and bottom edges in the view's own coordinates, so 400 is the view's top edge and 0 its bottom.
 * Drags that must not fling hold the finger still before release, while fling tests release at
 * once. Subclasses of the view and of a layout record the hooks they get, and the rows write their
 * touches into the fixture's shared log, where the order of entries matters. Table-driven tests
 * add a fresh view per case and remove it again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "ui_fixtures.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// The view covers (50, 100) to (350, 500) of the window; its content is 1200 high.
constexpr Rect kView{50, 100, 300, 400};
// With a view 400 high the container's y runs from 400 - 1200 = -800, showing the top, to 0,
// showing the bottom. The content's bottom edge equals that y and its top edge is 1200 higher.
constexpr float kInnerHeight = 1200;

class ScrollViewTest : public testing::WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        picture = assets.writeSolidPicture("row.png", 100, 40, {200, 200, 200, 255});
    }

    template <class View = ScrollView>
    View* addView() {
        View* view = createInitialized<View>();
        // A fatal assertion can't be used in a function that returns a value, so this check only
        // records the failure.
        EXPECT_NE(view, nullptr);
        view->setPosition(kView.origin);
        view->setContentSize(kView.size);
        view->setInnerContainerSize({kView.size.width, kInnerHeight});
        scene->addChild(view);
        return view;
    }

    // A button in the container whose centre is `fromTop` points below the content's top edge.
    Button* addRow(ScrollView* view, float fromTop, const std::string& name) {
        Button* row = Button::create(picture, picture);
        // At the initial scroll position a row lands at scene y 500 - fromTop and x 50 + 150 =
        // 200; `fromTop` 100 gives (200, 400).
        row->setPosition(150, kInnerHeight - fromTop);
        view->getInnerContainer()->addChild(row);
        record(row, name);
        return row;
    }

    Vec2 middle() const { return {kView.midX(), kView.midY()}; }

    std::string picture;
};

TEST_F(ScrollViewTest, ContentStartsAtTheTopAndStaysInsideTheRestPositionsWhenDraggedInside) {
    ScrollView* view = addView();
    EXPECT_FLOAT_EQ(view->getContentTop(), 400);
    EXPECT_FLOAT_EQ(view->getTopRest(), 400);
    EXPECT_FLOAT_EQ(view->getBottomRest(), 0);
    EXPECT_FLOAT_EQ(view->getLowestTop(), 0);
    EXPECT_FLOAT_EQ(view->getHighestBottom(), 400);
    EXPECT_TRUE(view->clipsChildren());
    // A slow drag up by 100: the content follows the finger beyond the threshold and rests there.
    drag(middle(), middle() + Vec2(0, 100), 10, false);
    // Holding still lets the finger's speed die away, so the release leaves the content where it
    // was dragged instead of flinging it.
    run(0.3f);
    release(middle() + Vec2(0, 100));
    run(1);
    // The content may lag behind the finger by up to the threshold that had to be crossed before
    // the drag began.
    EXPECT_NEAR(view->getContentTop(), 500, ScrollView::kDragThreshold + 0.5f);
    EXPECT_FALSE(view->isFlinging());
    EXPECT_FALSE(view->isBouncing());
}

TEST_F(ScrollViewTest, PullsPastAnEdgeStopAtTheBounceLimitsAndBounceBackToTheRestPositions) {
    struct Case {
        const char* name;
        std::function<void(ScrollView*)> configure;
        float pull;  // finger movement, up positive
        std::function<float(ScrollView*)> edge;
        float farthestAllowed;  // bound on `edge` during the drag
        bool edgeIsUpperBound;
        float restsAt;
    };
    const auto top = [](ScrollView* v) { return v->getContentTop(); };
    const auto bottom = [](ScrollView* v) { return v->getContentBottom(); };
    // Pulling down opens a gap at the top, so the top edge falls below its rest and
    // `farthestAllowed` is a lower bound; pulling up raises the bottom edge, and it is an upper
    // bound. Where the limit equals the rest position, the edge must not move past it at all. The
    // cases that pull up jump to the bottom first, so that the edge under test starts at the
    // view's own edge.
    const Case cases[] = {
        {"pull down at the top", [](ScrollView*) {}, -2000, top, 0, false, 400},
        {"pull up at the bottom", [](ScrollView* v) { v->jumpToBottom(); }, 2000, bottom, 400, true, 0},
        {"a lower limit for the top", [](ScrollView* v) { v->setLowestTop(350); }, -2000, top, 350, false,
         400},
        {"a blocked bottom",
         [](ScrollView* v) {
             v->jumpToBottom();
             v->setHighestBottom(0);
         },
         2000, bottom, 0, true, 0},
        {"a moved top rest", [](ScrollView* v) { v->setTopRest(300); }, -2000, top, 0, false, 300},
        {"a moved bottom rest",
         [](ScrollView* v) {
             v->jumpToBottom();
             v->setBottomRest(150);
         },
         2000, bottom, 400, true, 150},
        {"bounce off at the top", [](ScrollView* v) { v->setBounceEnabled(false); }, -2000, top, 400, false,
         400},
        {"bounce off at the bottom",
         [](ScrollView* v) {
             v->setBounceEnabled(false);
             v->jumpToBottom();
         },
         2000, bottom, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollView* view = addView();
        c.configure(view);
        const Vec2 from = middle();
        press(from);
        bool passedEdge = false;
        for (int i = 1; i <= 20; ++i) {
            // Each frame moves the finger 100 points and the limit is checked after each one, so a
            // brief excursion counts as a failure too. The finger ends far outside the window, at
            // y -1700 or 2300, and the drag still has to hold.
            moveTo(from + Vec2(0, c.pull * i / 20));
            const float edge = c.edge(view);
            if (c.edgeIsUpperBound) {
                EXPECT_LE(edge, c.farthestAllowed + 0.01f);
                passedEdge = passedEdge || edge > c.restsAt;
            } else {
                EXPECT_GE(edge, c.farthestAllowed - 0.01f);
                passedEdge = passedEdge || edge < c.restsAt;
            }
        }
        // The edge must give way exactly when bouncing is on and the limit leaves room: 0 against
        // a rest of 400 does, a blocked bottom with 0 against 0 doesn't.
        EXPECT_EQ(passedEdge, view->isBounceEnabled() && c.farthestAllowed != c.restsAt);
        // The pause rules out a fling, so what follows the release is the bounce alone.
        run(0.2f);
        release(from + Vec2(0, c.pull));
        run(1);
        EXPECT_FLOAT_EQ(c.edge(view), c.restsAt);
        EXPECT_FALSE(view->isBouncing());
        // The next case puts its view in the same place, so this one must not stay there to take
        // its touches.
        view->removeFromParent();
    }
}

TEST_F(ScrollViewTest, AQuickReleaseFlingsOnDeceleratingUntilItStops) {
    ScrollView* view = addView();
    // Four quick frames of 30 points up, released at once.
    drag(middle() - Vec2(0, 60), middle() + Vec2(0, 60), 4);
    ASSERT_TRUE(view->isFlinging());
    const float startSpeed = view->getFlingVelocity();
    EXPECT_GT(startSpeed, 1000);
    std::vector<float> steps;
    float previous = view->getContentTop();
    // At 30 points per frame the finger moves at 1800 points/s, which takes 0.45 s or about 27
    // frames to lose. The cap of 120 frames ends the loop only if the fling fails to stop.
    for (int i = 0; i < 120 && view->isFlinging(); ++i) {
        frame();
        steps.push_back(view->getContentTop() - previous);
        previous = view->getContentTop();
    }
    EXPECT_FALSE(view->isFlinging());
    // Guards the comparison below, which would prove nothing on a handful of steps.
    ASSERT_GT(steps.size(), 5u);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_GE(steps[i], 0);
        // No step may be longer than the one before; the small allowance is for float rounding in
        // the position differences.
        EXPECT_LE(steps[i], steps[i - 1] + 1e-3f);
    }
    // v² / 2a past the release point, within a frame's travel; a fling slows by 4000 points/s each second.
    const float expectedTravel = startSpeed * startSpeed / (2 * 4000.0f);
    float travelled = 0;
    for (float s : steps)
        travelled += s;
    // For 1800 points/s this expects 405 points, give or take 30. Together with the 120 points
    // dragged, that stays inside the 800 points the content can scroll, so the end of the content
    // doesn't cut the fling short.
    EXPECT_NEAR(travelled, expectedTravel, startSpeed / 60);
    const float stoppedAt = view->getContentTop();
    run(0.5f);
    EXPECT_FLOAT_EQ(view->getContentTop(), stoppedAt);
}

TEST_F(ScrollViewTest, AFingerThatStopsBeforeLiftingDoesNotFling) {
    ScrollView* view = addView();
    drag(middle(), middle() + Vec2(0, 120), 4, false);
    run(0.3f);
    release(middle() + Vec2(0, 120));
    EXPECT_FALSE(view->isFlinging());
}

TEST_F(ScrollViewTest, AFlingPastTheEndOvershootsWithinTheLimitAndBouncesBackToRest) {
    ScrollView* view = addView();
    // The bottom edge starts 250 below its rest and the drag covers at most 200 of that, so the
    // edge is still short of the end at release and only the fling can carry it past.
    view->setInnerContainerPosition({0, -250});
    drag(middle() - Vec2(0, 100), middle() + Vec2(0, 100), 4);
    ASSERT_TRUE(view->isFlinging());
    float highest = view->getContentBottom();
    bool bounced = false;
    for (int i = 0; i < 180; ++i) {
        frame();
        highest = std::max(highest, view->getContentBottom());
        bounced = bounced || view->isBouncing();
        // The finger's 50 points per frame make 3000 points/s, enough for 1125 points of free
        // travel. That is far beyond the limit of 400, so the view has to hold the content back.
        EXPECT_LE(view->getContentBottom(), view->getHighestBottom() + 0.01f);
    }
    EXPECT_GT(highest, 0);
    EXPECT_TRUE(bounced);
    EXPECT_FLOAT_EQ(view->getContentBottom(), 0);
}

TEST_F(ScrollViewTest, ScrollToTopAndBottomEndExactlyThereAfterTheirTime) {
    struct Case {
        const char* name;
        bool toTop;
        bool attenuated;
    };
    const Case cases[] = {
        {"to the bottom, eased", false, true},
        {"to the bottom, linear", false, false},
        {"to the top, eased", true, true},
        {"to the top, linear", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollView* view = addView();
        if (c.toTop) view->jumpToBottom();
        const float start = view->getContentBottom();
        // Showing the top puts the content's bottom edge at 400 - 1200 = -800; showing the bottom
        // puts it at 0.
        const float end = c.toTop ? 400 - kInnerHeight : 0;
        if (c.toTop) {
            view->scrollToTop(0.5f, c.attenuated);
        } else {
            view->scrollToBottom(0.5f, c.attenuated);
        }
        for (int i = 0; i < 15; ++i)
            frame(1.0f / 60);
        const float halfway = (view->getContentBottom() - start) / (end - start);
        // Fifteen frames are half of the 0.5 s. The eased scroll follows 1 - (1 - t)³, which is
        // 0.875 at t = 0.5; dividing by the signed distance makes the same fraction hold in both
        // directions.
        EXPECT_NEAR(halfway, c.attenuated ? 0.875f : 0.5f, 0.01f);
        for (int i = 0; i < 15; ++i)
            frame(1.0f / 60);
        EXPECT_FALSE(view->isAutoScrolling());
        // Compared exactly, since the scroll has to finish on its target and not on a sum of
        // rounded steps.
        EXPECT_EQ(view->getContentBottom(), end);
        view->removeFromParent();
    }
}

TEST_F(ScrollViewTest, RowsGetTapsButADragCancelsThemAndScrolls) {
    struct Case {
        const char* name;
        float fingerTravel;
        Log expected;
        bool scrolled;
    };
    // The wobble reaches the row as four moves because its whole travel stays under the threshold.
    // The drag moves 15 points per frame and crosses it on the first, so the row gets a cancel in
    // place of its first move and hears nothing of the later moves or the release.
    const Case cases[] = {
        {"a tap", 0, {"row:began", "row:ended"}, false},
        {"a wobble inside the threshold",
         ScrollView::kDragThreshold - 2,
         {"row:began", "row:moved", "row:moved", "row:moved", "row:moved", "row:ended"},
         false},
        {"a drag", 60, {"row:began", "row:canceled"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        ScrollView* view = addView();
        addRow(view, 100, "row");
        // The row's centre: 100 below the top of the view.
        const Vec2 onRow{200, kView.maxY() - 100};
        if (c.fingerTravel == 0) {
            tap(onRow);
        } else {
            drag(onRow, onRow + Vec2(0, c.fingerTravel), 4, false);
            run(0.3f);
            release(onRow + Vec2(0, c.fingerTravel));
        }
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(view->getContentTop() > 400.5f, c.scrolled);
        view->removeFromParent();
    }
}

TEST_F(ScrollViewTest, RowsScrolledOutOfTheWindowCannotBeTouched) {
    ScrollView* view = addView();
    addRow(view, 100, "visible");
    addRow(view, 500, "below");  // 100 under the view's bottom edge, still inside the window
    // The lower row is centred exactly here, at scene y 0, so only the view's bounds keep it from
    // getting the tap.
    tap({200, kView.minY() - 100});
    tap({200, kView.maxY() - 100});
    EXPECT_EQ(log, (Log{"visible:began", "visible:ended"}));
    // Scrolled into view it takes taps.
    view->setInnerContainerPosition({0, 400 - kInnerHeight + 300});
    log.clear();
    // The container now sits at y -500, 300 further up than at the start, which brings the row
    // from scene y 0 to 300, the point tapped here.
    tap({200, kView.minY() + 200});
    EXPECT_EQ(log, (Log{"below:began", "below:ended"}));
}

TEST_F(ScrollViewTest, TouchesOffStopsDraggingButLeavesTheRowsTheirTaps) {
    ScrollView* view = addView();
    addRow(view, 100, "row");
    // Switches off the view's own dragging only; the touches of its children go on as before.
    view->setTouchEnabled(false);
    drag(middle(), middle() + Vec2(0, 150), 5);
    run(0.5f);
    EXPECT_FLOAT_EQ(view->getContentTop(), 400);
    tap({200, kView.maxY() - 100});
    EXPECT_EQ(log, (Log{"row:began", "row:ended"}));
}

TEST_F(ScrollViewTest, ARowRemovedWhileTouchedLeavesTheViewAndANewRowTouchable) {
    ScrollView* view = addView();
    Button* row = addRow(view, 100, "old");
    const Vec2 onRow{200, kView.maxY() - 100};
    press(onRow);
    // The row may be gone after this, so `row` isn't used again.
    row->removeFromParent();
    release(onRow);
    addRow(view, 100, "new");
    tap(onRow);
    // The removed row gets neither an end nor a cancel for its open touch. The finger id is the
    // same for each touch here, so a leftover claim on it would keep the new row from seeing its
    // tap.
    EXPECT_EQ(log, (Log{"old:began", "new:began", "new:ended"}));
    drag(onRow, onRow + Vec2(0, 60), 4, false);
    run(0.3f);
    release(onRow + Vec2(0, 60));
    EXPECT_GT(view->getContentTop(), 440);
}

TEST_F(ScrollViewTest, HidingATouchedButtonCancelsItsTouchAndItTakesTheNextTapWhenShown) {
    ScrollView* view = addView();
    Button* row = addRow(view, 100, "row");
    const Vec2 onRow{200, kView.maxY() - 100};
    press(onRow);
    row->setVisible(false);
    // Checked before the release, because hiding has to end the touch at once and not when the
    // finger lifts.
    EXPECT_FALSE(row->isHighlighted());
    release(onRow);
    row->setVisible(true);
    tap(onRow);
    EXPECT_EQ(log, (Log{"row:began", "row:canceled", "row:began", "row:ended"}));
    EXPECT_FALSE(row->isHighlighted());
}

// A view that stops further up when pulled far enough past the end, as a load-more list does,
// and writes the hooks it gets.
class PullingView : public ScrollView {
  public:
    Log hooks;
    int dragSteps = 0;
    int bounceSteps = 0;
    int flingSteps = 0;

  protected:
    void onDragStep(float dy) override {
        ++dragSteps;
        ScrollView::onDragStep(dy);
    }
    void onRelease() override {
        hooks.push_back("release");
        // The rest position is moved before the base class handles the release, so that a bounce
        // starting from there already heads for 150 instead of 0.
        if (getContentBottom() >= 150) setBottomRest(150);
        ScrollView::onRelease();
    }
    void onBounceStart(bool afterFling) override {
        hooks.push_back(afterFling ? "bounce after fling" : "bounce");
        // A fling may pass the end only after the finger has lifted, too late for the check in
        // `onRelease`, so the same decision is taken again here. After a plain release it has
        // already been made.
        if (afterFling && getContentBottom() >= 150) setBottomRest(150);
    }
    float bounceStartSpeed(float distance) const override {
        // Covering the same distance from a start speed 1.5 times lower makes the bounce last 1.5
        // times as long.
        return ScrollView::bounceStartSpeed(distance) / 1.5f;
    }
    void onBounceStep(float dy) override {
        ++bounceSteps;
        ScrollView::onBounceStep(dy);
    }
    void onFlingStep(float dy) override {
        ++flingSteps;
        // The factor builds up with each step past an edge, 1.1, 1.21, 1.331 and so on, so the
        // fling dies out quickly there.
        if (isPastAnEdge()) setFlingDeceleration(getFlingDeceleration() * 1.1f);
        ScrollView::onFlingStep(dy);
    }
};

TEST_F(ScrollViewTest, HooksCanMoveTheRestPositionAndSlowTheBounce) {
    struct Case {
        const char* name;
        float pull;
        float restsAt;
        // Frames the bounce takes at 60 per second: 1.5 times the default duration.
        int bounceFrames;
    };
    // The pulls fall on either side of the 150 at which the view moves its rest position. Both
    // bounces take the same number of frames, since the start speed depends on the distance to
    // cover.
    const Case cases[] = {
        {"short pull comes back to the end", 100, 0, 27},
        {"long pull stops above the end", 600, 150, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PullingView* view = addView<PullingView>();
        view->jumpToBottom();
        drag(middle() - Vec2(0, 150), middle() - Vec2(0, 150) + Vec2(0, c.pull), 20, false);
        run(0.2f);
        release(middle() - Vec2(0, 150) + Vec2(0, c.pull));
        run(1);
        EXPECT_FLOAT_EQ(view->getContentBottom(), c.restsAt);
        EXPECT_EQ(view->hooks, (Log{"release", "bounce"}));
        // Of the 20 moves, one may pass without a drag step while the threshold is being crossed.
        EXPECT_GE(view->dragSteps, 19);
        EXPECT_NEAR(view->bounceSteps, c.bounceFrames, 1);
        view->removeFromParent();
    }
}

TEST_F(ScrollViewTest, AFlingPastTheEndReportsItsBounceAndTheHookDecides) {
    PullingView* view = addView<PullingView>();
    // The drag covers at most 300 of these 350 points, so at release the edge is still under 150
    // and the rest position stays where it was.
    view->setInnerContainerPosition({0, -350});
    drag(middle() - Vec2(0, 150), middle() + Vec2(0, 150), 4);
    ASSERT_TRUE(view->isFlinging());
    run(2);
    EXPECT_EQ(view->hooks, (Log{"release", "bounce after fling"}));
    EXPECT_GT(view->flingSteps, 0);
    // The rest is asked of the view, because whether the hook moved it depends on how far past the
    // end the fling was when its bounce began.
    EXPECT_FLOAT_EQ(view->getContentBottom(), view->getBottomRest());
}

// Sees the touches of its children and writes them down.
class WatchingLayout : public Layout {
  public:
    // Must be set before the first touch, as it is used without a null check.
    Log* log = nullptr;
    int dragged = 0;
    void interceptTouchEvent(TouchPhase type, Widget* sender, Touch* touch) override {
        // Written before the base class runs, since that call may cancel the child's touch and the
        // cancel then has to follow this entry in the log.
        log->push_back(std::string("layout saw ") + sender->getName() + ":" + testing::touchEventName(type));
        Layout::interceptTouchEvent(type, sender, touch);
    }

  protected:
    void onChildDragged(Widget*, Touch*) override { ++dragged; }
};

TEST_F(ScrollViewTest, ALayoutSeesItsChildrensTouchesAndCancelsATapThatDrags) {
    WatchingLayout* layout = createInitialized<WatchingLayout>();
    layout->log = &log;
    layout->setContentSize({400, 600});
    layout->setChildDragCancelDistance(5);
    scene->addChild(layout);
    Button* row = Button::create(picture, picture);
    row->setName("row");
    row->setPosition(200, 300);
    layout->addChild(row);
    record(row, "row");

    tap({200, 300});
    EXPECT_EQ(log, (Log{"layout saw row:began", "row:began", "layout saw row:ended", "row:ended"}));
    log.clear();
    press({200, 300});
    // Four points from the press stay under the cancel distance of 5, so the row still gets this
    // move. The next one, at 10 points, cancels it.
    moveTo({200, 304});
    moveTo({200, 310});
    moveTo({200, 330});
    release({200, 330});
    EXPECT_EQ(log,
              (Log{"layout saw row:began", "row:began", "layout saw row:moved", "row:moved",
                   "layout saw row:moved", "row:canceled", "layout saw row:moved", "layout saw row:ended"}));
    // The moves to 310 and 330 count as drags. The layout goes on seeing the touch after the child
    // has been cancelled, up to its end.
    EXPECT_EQ(layout->dragged, 2);
}

}  // namespace
}  // namespace engine
