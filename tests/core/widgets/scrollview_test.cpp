/*
 * Drags a finger over a pull-to-refresh list in a headless app and checks where the content comes
 * to rest, which pull events are reported and what the header and footer show. Tests build a list,
 * pull it, pump time so that bounces and scrolls can end, then read the view's state. Content
 * edges are measured from the view's bottom: at rest, the end of a short list is at 0 and its top
 * at 1200 design pixels. A load or refresh stays open until the test finishes it.
 */
#include <string>
#include <vector>

#include "core/widgets/ZKScrollView.h"
#include "engine/scene/NineSliceSprite.h"
#include "widget_fixture.h"

namespace tolvar::widget_testing {
namespace {

// Design pixels of the list: it fills the window's width and stands 1200 high, 300 above the bottom.
constexpr float kViewBottom = 300;
constexpr float kViewHeight = 1200;
// Seven rows make 1190, so a full view of 1200 always leaves 10 pixels for an eighth.
constexpr float kRowHeight = 170;

class PullListTest : public WidgetTest {
  protected:
    // A list of `rows` rows of kRowHeight, the first at the top, on the test screen.
    ZKScrollView* makeList(int rows, engine::Size window = {1080, 1920}) {
        // Each call starts the app anew, so a test that wants a second list has to tear the first
        // run down before it.
        start(window);
        ZKScrollView* view = ZKScrollView::create();
        EXPECT_NE(view, nullptr);
        if (view == nullptr) return nullptr;
        view->setAnchorPoint({0, 0});
        view->setPosition(0, kViewBottom * SCALE);
        view->setContentSize({SCREEN_W, kViewHeight * SCALE});
        view->addPullListener([this](int event) { events.push_back(event); });
        // Content is never shorter than the view: 3 rows need 510 but get 1200, and 12 rows get
        // 2040. Rows hang from this height, so row 0 touches the top even when the rows don't fill
        // the view.
        const float total = std::max(rows * kRowHeight, kViewHeight) * SCALE;
        for (int i = 0; i < rows; ++i) {
            engine::NineSliceSprite* row = engine::NineSliceSprite::create("img/img_white.png");
            row->setAnchorPoint({0, 0});
            row->setContentSize({SCREEN_W, kRowHeight * SCALE});
            row->setPosition(0, total - (i + 1) * kRowHeight * SCALE);
            // The row index is also the tag, by which the visibility test identifies rows.
            view->getInnerContainer()->addChild(row, 0, i);
        }
        view->setInnerContainerSize({SCREEN_W, total});
        screen->addChild(view, 5);
        frame();
        return view;
    }

    // Moves a finger from the middle of the list by `design` pixels (up positive) over 0.3 s and
    // lifts it there.
    void pull(float design) {
        // The view spans 300 to 1500, so the drag starts at 900 and a pull of up to 600 either way
        // stays on the list.
        const engine::Vec2 from{CENTER_X, (kViewBottom + kViewHeight / 2) * SCALE};
        const auto dragged = driver->drag(from, from + engine::Vec2(0, design * SCALE), 0.3);
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(dragged.ok()) << dragged.message();
    }

    // The content's bottom edge above the view's bottom, in design pixels.
    static float bottomOf(const ZKScrollView& view) { return view.getContentBottom() / SCALE; }
    static float topOf(const ZKScrollView& view) { return view.getContentTop() / SCALE; }

    // Event codes in the order reported. They pile up over a test, so tests that loop over cases
    // clear them first.
    std::vector<int> events;
};

TEST_F(PullListTest, AShortPullUpPastTheEndBouncesBackWithoutAnEvent) {
    ZKScrollView* view = makeList(3);
    // Stays short of the 150 at which a load starts.
    pull(100);
    EXPECT_GT(bottomOf(*view), 20) << "the content followed the finger past its end";
    EXPECT_LT(bottomOf(*view), 150);
    driver->pump(1);
    EXPECT_NEAR(bottomOf(*view), 0, 0.01);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(view->isLoading());
    EXPECT_TRUE(view->isTouchEnabled());
}

TEST_F(PullListTest, ALongPullUpLoadsOnceWithTheListLockedUntilTheLoadEnds) {
    ZKScrollView* view = makeList(3);
    // Release past the threshold locks touches at once; the event is checked only after the
    // content has had time to settle at 150.
    pull(400);
    EXPECT_FALSE(view->isTouchEnabled()) << "armed at release";
    driver->pump(1);
    EXPECT_NEAR(bottomOf(*view), 150, 0.01);
    EXPECT_EQ(events, std::vector<int>{ZKScrollView::PULL_LOAD});
    EXPECT_TRUE(view->isLoading());
    EXPECT_EQ(view->getFooterText()->getString(), "");
    EXPECT_FLOAT_EQ(view->getFooterSpinner()->getPositionX(), 540);
    // The footer's top lies half a view height above its position, so a position of -450 puts the
    // top at 150 and -600 hides it just below the view.
    EXPECT_FLOAT_EQ(view->getFooter()->getPositionY() + kViewHeight / 2, 150)
        << "the footer's top follows the content's end";

    pull(-300);
    driver->pump(1);
    EXPECT_NEAR(bottomOf(*view), 150, 0.01) << "touches are ignored while loading";
    EXPECT_EQ(events.size(), 1u);

    // Touch comes back immediately, while the scroll back to 0 is still running.
    view->finishLoad(true);
    EXPECT_TRUE(view->isTouchEnabled());
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(view->getFooterText()->getString(), "加载完成");
    driver->pump(0.2);
    EXPECT_GT(bottomOf(*view), 1) << "still scrolling back";
    driver->pump(0.3);
    EXPECT_NEAR(bottomOf(*view), 0, 0.01);
    EXPECT_FLOAT_EQ(view->getFooter()->getPositionY() + kViewHeight / 2, 150)
        << "the footer stays in view over the end of the list";

    pull(30);
    EXPECT_EQ(view->getFooterText()->getString(), "向上划动加载更多") << "the next pull resets the footer";
    driver->pump(1);
}

TEST_F(PullListTest, AFailedLoadPutsTheFooterOutOfViewAtOnce) {
    ZKScrollView* view = makeList(12);
    // From the top, 840 pixels of content lie below the view, and a pull of 400 would only scroll
    // through part of them.
    view->jumpToBottom();
    pull(400);
    driver->pump(1);
    ASSERT_EQ(events.size(), 1u);
    view->finishLoad(false);
    EXPECT_EQ(view->getFooterText()->getString(), "加载失败");
    EXPECT_FLOAT_EQ(view->getFooter()->getPositionY(), -kViewHeight / 2);
    EXPECT_TRUE(view->isTouchEnabled());
}

TEST_F(PullListTest, AtTheEndOfALongListTheFooterLiesUnderTheLastRowUntilLoadIsSwitchedOff) {
    ZKScrollView* view = makeList(12);
    view->jumpToBottom();
    pull(400);
    driver->pump(1);
    ASSERT_EQ(events.size(), 1u);
    view->finishLoad(true);
    driver->pump(1);
    const float footerTop = view->getFooter()->getPositionY() + kViewHeight / 2 * SCALE;
    // Unlike the three-row list, which returns to 0, content taller than the view keeps its end
    // raised by the footer's 150.
    EXPECT_NEAR(bottomOf(*view), 150, 0.01) << "the list's end rests above the footer";
    EXPECT_NEAR(footerTop / SCALE, bottomOf(*view), 0.01) << "the footer's top is the last row's bottom";

    // Switched off, the footer leaves the view and the list's end comes back down to the view's bottom.
    view->setLoadVisible(false);
    driver->pump(1);
    EXPECT_LE(view->getFooter()->getPositionY() + kViewHeight / 2 * SCALE, 0.01f);
    EXPECT_NEAR(bottomOf(*view), 0, 0.01);
    pull(-300);
    driver->pump(1);
    EXPECT_LE(view->getFooter()->getPositionY() + kViewHeight / 2 * SCALE, 0.01f) << "nor does it follow";
}

TEST_F(PullListTest, AFlingPastTheEndStartsALoad) {
    ZKScrollView* view = makeList(12);
    // 12 rows are 840 longer than the view; a quick flick of 600 carries the content past its end.
    const engine::Vec2 from{CENTER_X, (kViewBottom + 200) * SCALE};
    // The content's end starts at -840, so the finger alone brings it to about -240. The fling has
    // to cover the rest and go past the end for the load to start.
    ASSERT_TRUE(driver->drag(from, from + engine::Vec2(0, 600 * SCALE), 0.05).ok());
    EXPECT_TRUE(view->isFlinging());
    driver->pump(2);
    EXPECT_EQ(events, std::vector<int>{ZKScrollView::PULL_LOAD});
    EXPECT_NEAR(bottomOf(*view), 150, 0.01);
    view->finishLoad(true);
    driver->pump(1);
}

TEST_F(PullListTest, PullingDownRefreshesOnlyWhenRefreshIsOn) {
    struct Case {
        bool refresh;
        std::vector<int> events;
        float restingTop;
    };
    // With refresh on, the top rests 150 below the view's top, 1200 - 150 = 1050; with it off, the
    // content bounces back to 1200.
    for (const Case& c : {Case{true, {ZKScrollView::PULL_REFRESH}, 1050}, Case{false, {}, 1200}}) {
        SCOPED_TRACE(c.refresh ? "refresh on" : "refresh off");
        events.clear();
        ZKScrollView* view = makeList(3);
        // Refresh is switched on after the listener was added and still takes effect, whereas load
        // has to be on beforehand.
        view->setRefreshEnable(c.refresh);
        pull(-400);
        driver->pump(1);
        EXPECT_EQ(events, c.events);
        EXPECT_NEAR(topOf(*view), c.restingTop, 0.01);
        EXPECT_EQ(view->isRefreshing(), c.refresh);
        if (c.refresh) {
            EXPECT_EQ(view->getHeaderText()->getString(), "正在加载");
            EXPECT_FLOAT_EQ(view->getHeader()->getPositionY(), 1050);
            // Ending the refresh puts the header back above the view and restores its prompt
            // without waiting for a frame.
            view->finishRefresh(false);
            EXPECT_EQ(view->getHeaderText()->getString(), "立即释放刷新");
            EXPECT_FLOAT_EQ(view->getHeader()->getPositionY(), kViewHeight);
            EXPECT_TRUE(view->isTouchEnabled());
        } else {
            EXPECT_FLOAT_EQ(view->getHeader()->getPositionY(), kViewHeight) << "the header stays hidden";
        }
        // gtest sets up and tears down once per test, so each case closes its own app run here.
        // The teardown runs again after the body and must bear that.
        EXPECT_TRUE(driver->finish().ok());
        TearDown();
    }
}

TEST_F(PullListTest, NoEventWithoutLoadOrWithABlockedBottom) {
    struct Case {
        const char* name;
        bool loadEnabledBeforeListener;
        bool blockBottom;
        float farthestBottom;
    };
    for (const Case& c :
         {Case{"load off before the listener", false, false, 400}, Case{"bottom blocked", true, true, 0}}) {
        SCOPED_TRACE(c.name);
        events.clear();
        start();
        ZKScrollView* view = ZKScrollView::create();
        ASSERT_NE(view, nullptr);
        view->setAnchorPoint({0, 0});
        view->setPosition(0, kViewBottom);
        view->setContentSize({SCREEN_W, kViewHeight});
        view->setLoadEnable(c.loadEnabledBeforeListener);
        view->addPullListener([this](int event) { events.push_back(event); });
        // Switching load on now doesn't bring back a listener that was turned away while it was
        // off.
        view->setLoadEnable(true);
        view->setBlockBotBounce(c.blockBottom);
        screen->addChild(view, 5);
        frame();
        EXPECT_EQ(view->hasPullListener(), c.loadEnabledBeforeListener);
        // Far beyond the threshold, so a missing event can't be put down to a short pull. The
        // blocked bottom must not lift at all.
        pull(600);
        EXPECT_LE(bottomOf(*view), c.farthestBottom + 0.01);
        driver->pump(1);
        EXPECT_TRUE(events.empty());
        // The view can be loading even though nobody was told, so the load is closed before
        // teardown.
        if (view->isLoading()) view->finishLoad(true);
        EXPECT_TRUE(driver->finish().ok());
        TearDown();
    }
}

// The final text outlasts both a new pull and a successful finish, which would otherwise write its
// own message.
TEST_F(PullListTest, AfterNoMoreALoadStillReportsButTheFooterKeepsItsText) {
    ZKScrollView* view = makeList(3);
    view->setNoLoad();
    EXPECT_EQ(view->getFooterSpinner(), nullptr);
    EXPECT_EQ(view->getFooterText()->getString(), "没有更多");
    EXPECT_FLOAT_EQ(view->getFooterText()->getPositionX(), 540);
    pull(400);
    driver->pump(1);
    EXPECT_EQ(events, std::vector<int>{ZKScrollView::PULL_LOAD});
    EXPECT_EQ(view->getFooterText()->getString(), "没有更多");
    view->finishLoad(true);
    EXPECT_EQ(view->getFooterText()->getString(), "没有更多");
}

TEST_F(PullListTest, ThresholdsAndStripsScaleWithTheWindow) {
    // Half the design width halves the distances: the threshold of 150 becomes 75, and the
    // footer's hidden position goes from -600 to -300.
    ZKScrollView* view = makeList(3, {540, 960});
    EXPECT_FLOAT_EQ(view->getLoadThreshold(), 75);
    EXPECT_FLOAT_EQ(view->getRefreshThreshold(), 600 - 75);
    EXPECT_FLOAT_EQ(view->getFooter()->getPositionY(), -300);
    EXPECT_FLOAT_EQ(view->getHeader()->getPositionY(), 600);
    pull(400);
    driver->pump(1);
    EXPECT_NEAR(view->getContentBottom(), 75, 0.01);
    view->finishLoad(true);
    driver->pump(1);
}

TEST_F(PullListTest, RowsOutOfViewAreHiddenAndComeBackWhenScrolledIn) {
    ZKScrollView* view = makeList(100);
    // Tags come in child order, not by position, so a moved row keeps its place in the list.
    const auto shown = [view] {
        std::vector<int> tags;
        for (engine::Node* row : view->getInnerContainer()->getChildren())
            if (row->isVisible()) tags.push_back(row->getTag());
        return tags;
    };
    // 1200 / 170: rows 0 to 7 reach into the view.
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // The view now shows content from 1700 to 2900. Row 82 starts at 17000 - 83 * 170 = 2890, and
    // row 89 at 1700 exactly; row 90 only touches the edge and stays hidden.
    view->jumpToDestY(-10 * kRowHeight);
    // The list's end is 1700 below the view: rows 82 (10 pixels of it in view) to 89.
    EXPECT_EQ(shown(), (std::vector<int>{82, 83, 84, 85, 86, 87, 88, 89}));
    // Row 3 moved next to the ones in view: after the list hears of it, it shows with them.
    view->getInnerContainer()->getChildByTag(3)->setPositionY(1700 + 500);
    // Row 3 now spans 2200 to 2370, inside the shown range.
    view->rowsChanged();
    EXPECT_EQ(shown(), (std::vector<int>{3, 82, 83, 84, 85, 86, 87, 88, 89}));
    // 1200 - 17000 = -15800 brings the content's top level with the view's top.
    view->jumpToDestY(view->getContentSize().height - 100 * kRowHeight);
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 4, 5, 6, 7})) << "back at the top, row 3 is elsewhere";
}

}  // namespace
}  // namespace tolvar::widget_testing
