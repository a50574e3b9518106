/*
 * Checks how a product page moves between its overview, state 0, and its three amount tiers,
 * states 1 to 3, by drags and taps. The expected positions come from numbers worked out per window
 * size, not from the page's own methods, so a mistake in the page cannot hide in the expectation.
 * bootWith picks the numbers, dragCaptionsUp turns a wanted caption movement into a finger
 * movement with them, and the tests pump time until the page has snapped before they compare. The
 * indicator line, the cursor and the neighbouring pages are checked along with the page, since
 * they follow its state.
 */
#include "home_fixture.h"

namespace tolvar::home_testing {
namespace {

// The product page's geometry worked out by hand for the windows the tests use. With S the scale
// (window width / 1080): page height H = window height - (155 + 165 + 140 + 200) S; compact when
// the width exceeds H; row M = 80 S when compact, else 120 S; the circle rests at H / 2 in the
// overview and at H - 160 S (compact: H - 80 S) in the tiers; the first caption rests at -M/2, 3M,
// 4M and 5M; a drag moves the page by the circle travel ratio (tier rest - overview rest) / H in
// the overview and by M / window height between tiers.
struct PageNumbers {
    float row;
    float circleRest[2];  // overview, tiers
    // Indexed by the tier state, 0 for the overview and 1 to 3 for the tiers, so a test can look
    // up the rest position straight from the state it expects.
    float captionRest[4];
    float travelRatio;
    float tierFactor;
};

// For 540 x 960 the page height is 960 - 660 * 0.5 = 630; the width of 540 is smaller, so the rows
// are regular, 120 * 0.5 = 60. The circle rests at 315 and 630 - 80 = 550, a travel of 235.
PageNumbers numbersFor(engine::Size window) {
    if (window.width == 540 && window.height == 960)  // S 0.5, H 630
        return {60, {315, 550}, {-30, 180, 240, 300}, 235.0f / 630, 60.0f / 960};
    if (window.width == 1080 && window.height == 1440)  // S 1, H 780, compact
        return {80, {390, 700}, {-40, 240, 320, 400}, 310.0f / 780, 80.0f / 1440};
    // This is also the fallback for a size not named above, so a test with a new window needs a
    // branch of its own.
    return {120, {630, 1100}, {-60, 360, 480, 600}, 470.0f / 1260, 120.0f / 1920};  // 1080 x 1920, H 1260
}

class HomeTiersTest : public HomeTest {
  protected:
    // Looked up afresh at each call, so after a change of day it gives the page now in view.
    HomePage* page() const { return home()->getPages()[home()->getCurrentIndex()].get(); }

    // Hides the fixture's method of the same name to choose the numbers first. A test that called
    // boot() directly would leave them at zero, and dragCaptionsUp would divide by zero.
    ZKHome* bootWith(const std::vector<Product>& products, engine::Size window = {1080, 1920}) {
        numbers = numbersFor(window);
        return HomeTest::bootWith(products, window);
    }

    // Drags the current page up so that its first caption ends `displacement` points above where
    // it was, and releases.
    void dragCaptionsUp(float displacement) {
        // The ratio depends on the state at the start of the drag. On 1080 x 1920, 31 points in
        // the overview need 31 / (470 / 1260), about 83 points of finger; 6 points in a tier need
        // 6 / (120 / 1920) = 96. A negative displacement drags down.
        const bool overview = page()->getTierState() == 0;
        const float factor = overview ? numbers.travelRatio : numbers.tierFactor;
        const float finger = displacement / factor;
        const engine::Vec2 from = bandPoint(540, 0.3f);
        drag(from, {from.x, from.y + finger});
    }

    // Call it only from the overview: in the tiers the circle is faded out and rests elsewhere.
    void openFirstTier() {
        tap(page()->convertToWorldSpace(page()->getCircle()->getPosition()));
        driver->pump(0.5);
        ASSERT_EQ(page()->getTierState(), 1);
    }

    PageNumbers numbers{};
};

struct ReleaseCase {
    const char* name;
    engine::Size window;
    int startState;
    float designOrPoints;  // design pixels (times SCALE) in the overview, points in the tiers
    int expected;
};

void PrintTo(const ReleaseCase& c, std::ostream* os) {
    *os << c.name;
}

class HomeReleaseTest : public HomeTiersTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(HomeReleaseTest, SnapsOneTierOnceTheCaptionsPassTheThreshold) {
    const ReleaseCase& c = GetParam();
    bootWith(threeProducts(), c.window);
    if (c.startState == 1) openFirstTier();
    // In the small window SCALE is 0.5, so 31 design pixels are 15.5 points there. The tier cases
    // are in points and do not shrink with the window.
    const float displacement = c.startState == 0 ? c.designOrPoints * SCALE : c.designOrPoints;
    dragCaptionsUp(displacement);
    driver->pump(0.5);
    EXPECT_EQ(page()->getTierState(), c.expected);
    // The caption must come to rest in either case: after 31 pixels on the large window at 360,
    // after 29 back at -60.
    EXPECT_NEAR(page()->getCaption(0)->getPositionY(), numbers.captionRest[c.expected], 1e-3);
}

// The pairs close in on the thresholds from both sides: 30 design pixels in the overview and 5
// points between tiers.
INSTANTIATE_TEST_SUITE_P(Thresholds, HomeReleaseTest,
                         ::testing::Values(ReleaseCase{"Overview29Large", {1080, 1920}, 0, 29, 0},
                                           ReleaseCase{"Overview31Large", {1080, 1920}, 0, 31, 1},
                                           ReleaseCase{"Overview29Small", {540, 960}, 0, 29, 0},
                                           ReleaseCase{"Overview31Small", {540, 960}, 0, 31, 1},
                                           ReleaseCase{"Overview29Compact", {1080, 1440}, 0, 29, 0},
                                           ReleaseCase{"Overview31Compact", {1080, 1440}, 0, 31, 1},
                                           ReleaseCase{"Tier4PointsLarge", {1080, 1920}, 1, 4, 1},
                                           ReleaseCase{"Tier6PointsLarge", {1080, 1920}, 1, 6, 2},
                                           ReleaseCase{"Tier4PointsSmall", {540, 960}, 1, 4, 1},
                                           ReleaseCase{"Tier6PointsSmall", {540, 960}, 1, 6, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeTiersTest, DownwardDragsGoBackOneTierAtATime) {
    bootWith(threeProducts());
    openFirstTier();
    dragCaptionsUp(6);
    driver->pump(0.5);
    ASSERT_EQ(page()->getTierState(), 2);
    // Four points are below the threshold of five, so the page returns to tier 2; the six points
    // after that take it back one tier.
    dragCaptionsUp(-4);
    driver->pump(0.5);
    EXPECT_EQ(page()->getTierState(), 2);
    dragCaptionsUp(-6);
    driver->pump(0.5);
    EXPECT_EQ(page()->getTierState(), 1);
    // Leaving the first tier for the overview still counts as a tier drag, so the threshold in
    // points applies and not the one in design pixels.
    dragCaptionsUp(-6);
    driver->pump(0.5);
    EXPECT_EQ(page()->getTierState(), 0);
    EXPECT_NEAR(page()->getCircle()->getPositionY(), numbers.circleRest[0], 1e-3);
    EXPECT_EQ(page()->getCircle()->getOpacity(), 255);
}

TEST_F(HomeTiersTest, TappingTheCircleOpensTheFirstTierAndMovesLineAndCursor) {
    ZKHome* screen = bootWith(threeProducts());
    EXPECT_FLOAT_EQ(screen->getIndicatorLine()->getPositionY(), screen->bandCentre());
    EXPECT_FLOAT_EQ(screen->getCursor()->getPositionY(), screen->bandCentre());
    openFirstTier();
    EXPECT_FLOAT_EQ(screen->getIndicatorLine()->getPositionY(), screen->bandTop());
    EXPECT_FLOAT_EQ(screen->getCursor()->getPositionY(), screen->selectionHeight());
    EXPECT_EQ(page()->getBigRate()->getString(), "10.5") << "the first tier shows the highest rate";
    // The circle has moved to its upper rest but is fully transparent there, and the big rate is
    // opaque in its place.
    EXPECT_NEAR(page()->getCircle()->getPositionY(), numbers.circleRest[1], 1e-3);
    EXPECT_EQ(page()->getCircle()->getOpacity(), 0);
    EXPECT_EQ(page()->getBigRate()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(page()->getCaption(0)->getScale(), 1.0f);
    EXPECT_EQ(page()->getCaption(0)->getColor(), COLOR_DARK);
}

TEST_F(HomeTiersTest, CaptionAndBigRateTapsChooseTheirTier) {
    ZKHome* screen = bootWith(threeProducts());
    openFirstTier();
    struct Step {
        const char* tapped;
        int state;
        const char* rate;
    };
    // The order matters, as a step starts from the state the one before has left. The last step
    // can find "10.0" only because tier 2 was chosen just before it.
    const Step steps[] = {
        {"投资金额在3万元与10万元之间", 2, "10.0"},
        {"投资金额在3万元与10万元之间", 2, "10.0"},  // the chosen caption again: nothing changes
        {"投资金额少于3万元", 3, "9.5"},
        {"投资金额大于10万元", 1, "10.5"},
        {"投资金额在3万元与10万元之间", 2, "10.0"},
        {"10.0", 0, "10.5"},  // the big rate goes back to the overview
    };
    for (const Step& step : steps) {
        tapText(step.tapped);
        driver->pump(0.5);
        EXPECT_EQ(page()->getTierState(), step.state) << step.tapped;
        EXPECT_EQ(page()->getBigRate()->getString(), step.rate) << step.tapped;
        EXPECT_NEAR(page()->getCaption(0)->getPositionY(), numbers.captionRest[step.state], 1e-3)
            << step.tapped;
        // The line and the cursor tell only the overview from the tiers; they rest at the same
        // heights in all three tiers.
        const float lineRest = step.state == 0 ? screen->bandCentre() : screen->bandTop();
        const float cursorRest = step.state == 0 ? screen->bandCentre() : screen->selectionHeight();
        EXPECT_FLOAT_EQ(screen->getIndicatorLine()->getPositionY(), lineRest) << step.tapped;
        EXPECT_FLOAT_EQ(screen->getCursor()->getPositionY(), cursorRest) << step.tapped;
    }
    EXPECT_EQ(page()->getCircle()->getOpacity(), 255);
}

TEST_F(HomeTiersTest, PullingTheOverviewDownStopsTheCaptionsAndDampsTheCircle) {
    bootWith(threeProducts());
    const engine::Vec2 top = bandPoint(540, 0.9f);
    const engine::Vec2 bottom = bandPoint(540, 0.1f);
    // Both are read before the release, while the page is still held away from its rest position.
    const auto [caption, circle] = dragAndReadAtRelease(top, bottom, [&] {
        return std::pair{page()->getCaption(0)->getPositionY(), page()->getCircle()->getPositionY()};
    });
    // The captions stop one row below their rest of -M/2: at -180 for rows of 120, however far the
    // finger goes.
    EXPECT_NEAR(caption, -1.5f * numbers.row, 1e-3);
    // The drag covers 0.8 of the 1260 point band, 1008 points. Damped by 0.3 and times 470 / 1260
    // that is about 112.8, so the circle is held near 517.2 instead of 630.
    EXPECT_NEAR(circle, numbers.circleRest[0] - 0.3f * (top.y - bottom.y) * numbers.travelRatio, 0.05f);
    driver->pump(0.5);
    EXPECT_EQ(page()->getTierState(), 0);
    EXPECT_NEAR(page()->getCircle()->getPositionY(), numbers.circleRest[0], 1e-3);
}

TEST_F(HomeTiersTest, TheLastTierGoesNoFurther) {
    bootWith(threeProducts());
    openFirstTier();
    tapText("投资金额少于3万元");
    driver->pump(0.5);
    ASSERT_EQ(page()->getTierState(), 3);
    // Twenty points are four times the threshold, so the page stays only because there is no tier
    // after the third.
    dragCaptionsUp(20);
    driver->pump(0.5);
    EXPECT_EQ(page()->getTierState(), 3);
    // The chosen caption rests three rows up in its tier; for the third caption that is tier 3.
    EXPECT_NEAR(page()->getCaption(2)->getPositionY(), 3 * numbers.row, 1e-3);
}

TEST_F(HomeTiersTest, TheOtherPagesTakeTheTierOfTheCurrentOneWhenTouched) {
    ZKHome* screen = bootWith(threeProducts());
    ASSERT_EQ(screen->getCurrentIndex(), 2);
    openFirstTier();
    tapText("投资金额少于3万元");
    driver->pump(0.5);
    tapText("90天");
    driver->pump(0.5);
    ASSERT_EQ(screen->getCurrentIndex(), 1);
    EXPECT_EQ(page()->getTierState(), 3);
    // The lowest rate of the 90 day product: the page has taken over the tier but shows its own
    // figures.
    EXPECT_EQ(page()->getBigRate()->getString(), "8.0");
    EXPECT_FLOAT_EQ(screen->getCursor()->getPositionY(), screen->selectionHeight());

    // Tapping the day already chosen puts the page back in place without changing its tier.
    tapText("90天");
    driver->pump(0.5);
    EXPECT_EQ(screen->getCurrentIndex(), 1);
    EXPECT_EQ(page()->getTierState(), 3);
    EXPECT_FLOAT_EQ(page()->getPositionX(), 0);
}

TEST_F(HomeTiersTest, ACompactScreenUsesEightyPixelRows) {
    ZKHome* screen = bootWith(threeProducts(), {1080, 1440});
    const float height = screen->bandTop() - screen->bandBottom();
    // The width of 1080 exceeds the page height of 780, which is the condition for the compact
    // layout.
    ASSERT_GT(SCREEN_W, height);
    EXPECT_FLOAT_EQ(HomePage::rowHeight(height), 80 * SCALE);
    // Three rows of 80 above the band's bottom, the height at which the chosen caption rests.
    EXPECT_FLOAT_EQ(screen->selectionHeight(), screen->bandBottom() + 240 * SCALE);
    EXPECT_FLOAT_EQ(page()->getCircle()->getScale(), 0.8f * SCALE);
    openFirstTier();
    EXPECT_NEAR(page()->getCircle()->getPositionY(), height - 80 * SCALE, 1e-3);
    // The captions follow one another downwards at one row's distance: 240, 160 and 80.
    EXPECT_NEAR(page()->getCaption(0)->getPositionY(), 240 * SCALE, 1e-3);
    EXPECT_NEAR(page()->getCaption(1)->getPositionY(), 160 * SCALE, 1e-3);
    EXPECT_NEAR(page()->getCaption(2)->getPositionY(), 80 * SCALE, 1e-3);
}

TEST_F(HomeTiersTest, ARegularScreenUsesMoneyRows) {
    ZKHome* screen = bootWith(threeProducts(), {1080, 1920});
    const float height = screen->bandTop() - screen->bandBottom();
    // The counterpart to the compact case: 1080 is below the page height of 1260, so the rows have
    // the full height and the circle is not reduced.
    ASSERT_LT(SCREEN_W, height);
    EXPECT_FLOAT_EQ(HomePage::rowHeight(height), MONEY_H);
    EXPECT_FLOAT_EQ(page()->getCircle()->getScale(), SCALE);
    openFirstTier();
    EXPECT_NEAR(page()->getCircle()->getPositionY(), height - 160 * SCALE, 1e-3);
}

}  // namespace
}  // namespace tolvar::home_testing
