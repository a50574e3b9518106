/*
 * Checks the carousel of product pages on the home screen: the page it opens on, how far a finger
 * must travel to turn it, and how it resists at both ends. The tests boot home with a list of
 * products, drag or tap, and pump time until the pages rest. The current page then sits at x 0,
 * with its neighbours one screen width to either side, and the day bar has to show the same index.
 * Distances are written for a screen 1080 wide and multiplied by SCALE where positions are
 * compared.
 */
#include "home_fixture.h"

namespace tolvar::home_testing {
namespace {

class HomeCarouselTest : public HomeTest {
  protected:
    float pageX(int index) const { return home()->getPages()[index]->getPositionX(); }
};

struct FirstPageCase {
    const char* name;
    // One id for each product, in page order; an empty id marks a product that is sold out.
    std::vector<std::string> pids;
    int expected;
    const char* buyTitle;
    bool buyEnabled;
};

// GoogleTest finds this function through the argument's type and prints the name where it would
// otherwise dump the struct's bytes.
void PrintTo(const FirstPageCase& c, std::ostream* os) {
    *os << c.name;
}

class HomeFirstPageTest : public HomeTest, public ::testing::WithParamInterface<FirstPageCase> {};

TEST_P(HomeFirstPageTest, OpensOnTheLastProductOnSale) {
    const FirstPageCase& c = GetParam();
    std::vector<Product> products;
    for (std::size_t i = 0; i < c.pids.size(); ++i) {
        // Terms rise with the place in the list, 30, 60, 90, so the text expected at the end
        // follows from the index: page 1 means "60天".
        products.push_back({std::to_string(30 * (i + 1)), "6.0", "7.0", "8.0", c.pids[i]});
    }
    ZKHome* screen = bootWith(products);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getPages().size(), c.pids.size());
    // The last product that has an id wins: {"A", "", ""} opens page 0 and {"A", "B", ""} page 1.
    // With none on sale the last page opens, so three sold-out products give 2.
    EXPECT_EQ(screen->getCurrentIndex(), c.expected);
    EXPECT_EQ(screen->getDayBar()->getCurrentIndex(), c.expected);
    EXPECT_FLOAT_EQ(screen->getPages()[c.expected]->getPositionX(), 0);
    EXPECT_EQ(screen->getBuyButton()->getTitleText(), c.buyTitle);
    EXPECT_EQ(screen->getBuyButton()->isEnabled(), c.buyEnabled);
    EXPECT_EQ(screen->getCalcButton()->isBright(), c.buyEnabled);
    // When all is sold out the calc button merely looks dimmed and still takes taps, whereas the
    // buy button is disabled.
    EXPECT_TRUE(screen->getCalcButton()->isEnabled());
    EXPECT_TRUE(driver->hasText(std::to_string(30 * (c.expected + 1)) + "天"));
}

// The function at the end supplies the test names. GoogleTest accepts letters, digits and
// underscores there and wants each name once, so a new case needs a unique name without spaces.
INSTANTIATE_TEST_SUITE_P(Lists, HomeFirstPageTest,
                         ::testing::Values(FirstPageCase{"LastSoldOut", {"A", "B", ""}, 1, "购买", true},
                                           FirstPageCase{"AllOnSale", {"A", "B", "C"}, 2, "购买", true},
                                           FirstPageCase{"OnlyFirstOnSale", {"A", "", ""}, 0, "购买", true},
                                           FirstPageCase{"AllSoldOut", {"", "", ""}, 2, "售罄", false},
                                           FirstPageCase{"OneSoldOut", {""}, 0, "售罄", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeCarouselTest, AnEmptyListShowsNoPagesAndTakesNoGesture) {
    ZKHome* screen = bootWith({});
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->getPages().empty());
    EXPECT_TRUE(screen->getDayBar()->getCells().empty());
    drag(bandPoint(800, 0.5f), bandPoint(200, 0.5f));
    EXPECT_EQ(screen->getTouchMode(), ZKHome::kIdle);
    tapText("购买");
    driver->pump(0.5);
    // Opening home at boot accounts for the single entry, so a second one would come from the tap.
    EXPECT_TRUE(opened.size() == 1 && opened[0].id == ZKID_HOME) << "buying without products opens nothing";
}

TEST_F(HomeCarouselTest, DragsStartingOnTheDayBarOrTheButtonsDoNotMoveThePages) {
    ZKHome* screen = bootWith(threeProducts(""));
    ASSERT_EQ(screen->getCurrentIndex(), 1);
    const float dayBarY = screen->bandTop() + DAYBAR_H / 2;
    const float buttonsY = BOT_H + 100 * SCALE;
    // Three heights outside the band that takes swipes: the middle of the day bar, the row of
    // buttons, and one pixel under the band's lower edge. The drag covers 800 of 1080, far more
    // than the sixth that turns a page.
    for (const float y : {dayBarY, buttonsY, screen->bandBottom() - 1}) {
        drag({900 * SCALE, y}, {100 * SCALE, y});
        driver->pump(0.5);
        EXPECT_EQ(screen->getCurrentIndex(), 1) << "y " << y;
        EXPECT_FLOAT_EQ(pageX(1), 0) << "y " << y;
    }
}

struct SwipeCase {
    const char* name;
    float designDx;  // finger movement; a sixth of the screen is 180
    int expected;
};

void PrintTo(const SwipeCase& c, std::ostream* os) {
    *os << c.name;
}

class HomeSwipeTest : public HomeTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(HomeSwipeTest, ASixthOfTheScreenTurnsThePage) {
    const SwipeCase& c = GetParam();
    ZKHome* screen = bootWith(threeProducts(""));
    ASSERT_EQ(screen->getCurrentIndex(), 1);
    // Centred on the middle of the screen so that the longest swipe still fits: -900 runs from 990
    // to 90.
    drag(bandPoint(540 - c.designDx / 2, 0.5f), bandPoint(540 + c.designDx / 2, 0.5f));
    // The touch is over as soon as the finger lifts; the slide to the resting place may go on and
    // has ended after the half second.
    EXPECT_EQ(screen->getTouchMode(), ZKHome::kIdle);
    driver->pump(0.5);
    EXPECT_EQ(screen->getCurrentIndex(), c.expected);
    EXPECT_FLOAT_EQ(screen->getPages()[c.expected]->getPositionX(), 0);
    EXPECT_EQ(screen->getDayBar()->getCurrentIndex(), c.expected);
    EXPECT_FALSE(screen->isPageSliding());
}

// The cases lie 4 to either side of the limit of 180. A drag to the left brings the next page, and
// even five sixths of the screen turns just one.
INSTANTIATE_TEST_SUITE_P(Releases, HomeSwipeTest,
                         ::testing::Values(SwipeCase{"ShortLeftSnapsBack", -176, 1},
                                           SwipeCase{"SixthLeftGoesToTheNext", -184, 2},
                                           SwipeCase{"LongLeftGoesOnlyOne", -900, 2},
                                           SwipeCase{"ShortRightSnapsBack", 176, 1},
                                           SwipeCase{"SixthRightGoesToThePrevious", 184, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EdgeCase {
    const char* name;
    const char* day;  // the day tapped to reach the page
    int index;
    float designDx;
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class HomeEdgeTest : public HomeTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(HomeEdgeTest, BeyondItsRestTheEndPageFollowsAtThreeTenthsAndComesBack) {
    const EdgeCase& c = GetParam();
    ZKHome* screen = bootWith(threeProducts(""));
    // A null day stays on the page that opened.
    if (c.day != nullptr) tapText(c.day);
    driver->pump(0.5);
    ASSERT_EQ(screen->getCurrentIndex(), c.index);
    // Starts near the side the finger moves away from, so that 800 fits on the screen: 100 to 900,
    // or 980 to 180.
    const float from = c.designDx > 0 ? 100 : 980;
    // The position is taken at the release, since afterwards the page slides back to 0 and the
    // pull can no longer be seen.
    const float xAtRelease =
        dragAndReadAtRelease(bandPoint(from, 0.5f), bandPoint(from + c.designDx, 0.5f),
                             [&] { return screen->getPages()[c.index]->getPositionX(); });
    // A pull of 800 moves the page 240. That finger distance is well past a sixth, but there is no
    // page beyond the end, so the index stays.
    EXPECT_NEAR(xAtRelease, 0.3f * c.designDx * SCALE, 0.05f);
    driver->pump(0.5);
    EXPECT_EQ(screen->getCurrentIndex(), c.index);
    EXPECT_FLOAT_EQ(screen->getPages()[c.index]->getPositionX(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, HomeEdgeTest,
                         ::testing::Values(EdgeCase{"FirstShort", "30天", 0, 200},
                                           EdgeCase{"FirstPastASixth", "30天", 0, 800},
                                           EdgeCase{"LastPastASixth", "180天", 2, -800}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeCarouselTest, TheFirstPageStopsHalfAScreenRightOfItsRest) {
    ZKHome* screen = bootWith(threeProducts(""));
    tapText("30天");
    driver->pump(0.5);
    // The expected positions count from 0, so the slide to the first page must be over before the
    // first step.
    ASSERT_FALSE(screen->isPageSliding());
    // A finger cannot travel far enough inside the window, so the drag's steps are applied directly.
    // On the 1080-pixel screen each step of 100 moves the page 30 while it stays short of 540: the
    // fifteenth ends at 450, the sixteenth would reach 550 and stops at 540, where it stays.
    for (int step = 1; step <= 30; ++step) {
        // The stop is judged by the full step, before it is cut to three tenths: 450 + 100 passes
        // 540, although 450 + 30 would not.
        screen->scrollPages(100);
        EXPECT_NEAR(pageX(0), step <= 15 ? 30.0f * step : 540.0f, 1e-3) << "step " << step;
    }
    // The pages move as one row, so page 2 stays two screen widths to the right of page 0.
    EXPECT_FLOAT_EQ(pageX(2), 540 + 2 * 1080);
}

}  // namespace
}  // namespace tolvar::home_testing
