/*
 * Exercises the pattern pad alone on a plain screen, with finger paths in scene coordinates, and
 * checks the patterns it reports, its pictures and lines, and the geometry behind them. A drawing
 * runs from a press inside a circle through moves to the lift, which hands over the pattern and
 * locks the pad; clearPath has to come before the next drawing. A table of paths covers which
 * points a movement selects. The other tests look at single steps, at the border and hit
 * calculations, and at cancelled touches and a second finger.
 */
#include <string>
#include <vector>

#include "core/screens/gesture/LineDrawNode.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "tests/screens/gesture_pad_fixture.h"

namespace tolvar::gesture_testing {
namespace {

using engine::Vec2;

// Half way between two point centres, pushed off the line by `offset` (clear of every circle).
Vec2 between(Vec2 a, Vec2 b, Vec2 offset = {0, 0}) {
    // Between points two columns or rows apart the midpoint is the centre of the point in the
    // middle, so it takes an offset longer than the radius of 90 to miss it. Between neighbours
    // the midpoint already lies in the gap, about 179 from both centres.
    return Vec2{(a.x + b.x) / 2, (a.y + b.y) / 2} + offset;
}

struct PathCase {
    const char* name;
    // Where the finger goes, in order.
    std::vector<Vec2> path;
    // What the pad reports when it lifts; "" for nothing at all.
    std::string pattern;
};

// The parameter is an index into pathCases(), which builds the table anew on each call. A case's
// name reaches a failure message through SCOPED_TRACE.
class PadPathTest : public PadTest, public ::testing::WithParamInterface<int> {};

// The first touch decides whether there is a drawing at all. The last three paths go down in a
// gap, near the pad's edge and above the pad, and so select nothing although they cross circles
// later.
std::vector<PathCase> pathCases() {
    const auto p = [](int index) { return PadTest::point(index); };
    // 130 pixels above the top row: inside the pad (the row is 179 below its edge), outside the circles.
    const Vec2 up{0, 130};
    // Joining two points with a third exactly halfway puts that one in, even when the finger
    // passes beside its circle: 0 to 2 through the gap above gives "012". From 0 to 7 is two rows
    // and one column, so nothing lies halfway. Touching a taken point adds nothing, as in 0, 1, 2,
    // 1, but a join puts in its middle point whether taken or not: 4, 0, 8 gives "4048", with 4
    // twice.
    return {
        {"top row", {p(0), p(1), p(2)}, "012"},
        {"top row ends skipping the middle circle", {p(0), between(p(0), p(2), up), p(2)}, "012"},
        {"diagonal from a corner", {p(0), p(8)}, "048"},
        {"middle column upwards", {p(7), between(p(7), p(1), {130, 0}), p(1)}, "741"},
        {"middle point taken again on the way back through it", {p(4), p(0), p(8)}, "4048"},
        {"knight-like move selects only its target", {p(0), p(7)}, "07"},
        {"going back over a point adds nothing", {p(0), p(1), p(2), p(1)}, "012"},
        {"revisits to earlier points are skipped", {p(0), p(1), p(4), p(0), p(3)}, "0143"},
        {"one point", {p(4), p(4) + Vec2{20, 15}}, "4"},
        {"start between points selects nothing", {between(p(0), p(1)), p(1), p(2), p(5)}, ""},
        {"start on the pad's edge selects nothing", {Vec2{20, 1150}, p(0), p(4)}, ""},
        {"start outside the pad is refused", {Vec2{540, 1700}, p(0), p(4)}, ""},
    };
}

TEST_P(PadPathTest, APathOfTheFingerGivesItsPattern) {
    const PathCase c = pathCases()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(c.name);
    const auto dragged = driver->drag(c.path, 0.3 * static_cast<double>(c.path.size()));
    ASSERT_TRUE(dragged) << dragged.message();
    if (c.pattern.empty()) {
        EXPECT_TRUE(screen->patterns.empty());
        EXPECT_EQ(screen->pointsAdded, 0);
        EXPECT_FALSE(pad->isLocked());
    } else {
        EXPECT_EQ(screen->patterns, std::vector<std::string>{c.pattern});
        // Points put in by a join are counted too: "012" drawn around the middle circle gives
        // three calls for two touched points.
        EXPECT_EQ(screen->pointsAdded, static_cast<int>(c.pattern.size()));
        EXPECT_TRUE(pad->isLocked());
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, PadPathTest, ::testing::Range(0, static_cast<int>(pathCases().size())));

TEST_F(PadTest, AFinishedPatternLocksThePadUntilItIsCleared) {
    ASSERT_TRUE(drawThrough({0, 1, 2, 5}));
    // The drag itself succeeds, but the locked pad takes no notice, so the list still holds one
    // pattern.
    ASSERT_TRUE(drawThrough({6, 7, 8}));
    EXPECT_EQ(screen->patterns, std::vector<std::string>{"0125"});

    pad->clearPath();
    EXPECT_FALSE(pad->isLocked());
    EXPECT_TRUE(pad->getSelectedPoints().empty());
    EXPECT_TRUE(logged("remove last node : 4"));
    ASSERT_TRUE(drawThrough({6, 7, 8}));
    EXPECT_EQ(screen->patterns, (std::vector<std::string>{"0125", "678"}));
}

TEST_F(PadTest, ClearingPutsEveryPointBackToWhiteAndRemovesTheLines) {
    ASSERT_TRUE(drawThrough({3, 4, 5, 2}));
    // The cache returns the same texture for the same file, so comparing pointers tells which
    // picture a point shows.
    const engine::Texture* white = engine::TextureCache::shared().load("img/mima_white.png");
    const engine::Texture* down = engine::TextureCache::shared().load("img/mima_down.png");
    for (const int index : {3, 4, 5, 2})
        EXPECT_EQ(pad->getPointSprite(index)->getTexture(), down) << index;
    EXPECT_EQ(pad->getPointSprite(0)->getTexture(), white);

    pad->clearPath();
    for (int index = 0; index < 9; ++index)
        EXPECT_EQ(pad->getPointSprite(index)->getTexture(), white) << index;
    // Lines are tagged from 201 upwards. Four points need three joining lines; the range goes
    // further so that a leftover trailing line is noticed as well.
    for (int tag = 201; tag <= 205; ++tag)
        EXPECT_EQ(pad->getChildByTag(tag), nullptr) << tag;
}

TEST_F(PadTest, PointsCarryTheirTagsAndTheRadiusIsHalfThePicture) {
    // 180-pixel point pictures at scale 1.
    EXPECT_FLOAT_EQ(pad->getRadius(), 90);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // The tag has the row in its last digit and the column in the tens, while the index
            // counts along the rows: point 5, in row 1 and column 2, has tag 121.
            const engine::Node* sprite = pad->getChildByTag(100 + row + 10 * column);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite, pad->getPointSprite(column + 3 * row));
        }
    }
}

TEST_F(PadTest, TheLineFollowsTheFingerFromTheBorderOfTheLastPoint) {
    press(point(0));
    ASSERT_TRUE(pad->isTracking());
    // Straight down from point 0, 150 below its centre: the line leaves the circle 90 below the centre.
    move(point(0) + Vec2{0, -150});
    LineDrawNode* line = pad->getCurrentLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getSegmentCount(), 1u);
    // Over a selected point nothing changes.
    move(point(0) + Vec2{30, 0});
    EXPECT_EQ(line->getSegmentCount(), 1u);
    // Off the pad: ignored.
    move(Vec2{540, 1700});
    EXPECT_EQ(line->getSegmentCount(), 1u);
    // This spot is 150 from point 0 and about 209 from point 3, outside both circles. The loose
    // end leads nowhere, so it is removed and the pattern is point 0 alone.
    lift(point(0) + Vec2{0, -150});
    EXPECT_EQ(line->getSegmentCount(), 0u);
    EXPECT_EQ(screen->patterns, std::vector<std::string>{"0"});
}

TEST_F(PadTest, JoiningTwoPointsDrawsBetweenTheirBorders) {
    ASSERT_TRUE(drawThrough({0, 1}));
    // The line of the first join. It spans the gap between the circles and not the centres: it
    // starts at 179.33 + 90 = 269.33 and ends at 538 - 90 = 448.
    const auto* first = dynamic_cast<LineDrawNode*>(pad->getChildByTag(201));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->hasLine());
    // In pad coordinates point 0 is at (179.33, 896.67) and point 1 at (538, 896.67); radius 90.
    EXPECT_NEAR(first->getLineStart().x, 269.33f, 0.01f);
    EXPECT_NEAR(first->getLineStart().y, 896.67f, 0.01f);
    EXPECT_NEAR(first->getLineEnd().x, 448.0f, 0.01f);
    EXPECT_NEAR(first->getLineEnd().y, 896.67f, 0.01f);
}

TEST_F(PadTest, BorderPointsLieOnTheCircleTowardTheTarget) {
    const Vec2 c = pad->getPointCentre(4);
    // A target on the centre gives no direction, and the answer is (-1, -1) in place of a border
    // point.
    EXPECT_EQ(pad->getItemBorderPos(4, c), (Vec2{-1, -1}));
    EXPECT_EQ(pad->getItemBorderPos(4, c + Vec2{0, -200}), (c + Vec2{0, -90}));
    // The target's distance does not matter, just its direction: 5 pixels away still gives the
    // border at 90.
    EXPECT_EQ(pad->getItemBorderPos(4, c + Vec2{-5, 0}), (c + Vec2{-90, 0}));
    // 3-4-5 triangle toward the lower left: (-0.6, -0.8) of the radius.
    const Vec2 diagonal = pad->getItemBorderPos(4, c + Vec2{-300, -400});
    EXPECT_NEAR(diagonal.x, c.x - 54, 0.01f);
    EXPECT_NEAR(diagonal.y, c.y - 72, 0.01f);
}

TEST_F(PadTest, TheHitTestUsesTheCircleNotItsSquare) {
    const Vec2 c = pad->getPointCentre(8);
    EXPECT_EQ(pad->getSelectedItemIndex(c + Vec2{89, 0}), 8);
    // The border itself does not count as a hit; -1 stands for no point.
    EXPECT_EQ(pad->getSelectedItemIndex(c + Vec2{90, 0}), -1);
    // Inside the square, outside the circle.
    EXPECT_EQ(pad->getSelectedItemIndex(c + Vec2{70, 70}), -1);
    // (60, 60) is 84.9 from the centre and (70, 70) is 99.0, on either side of the radius of 90.
    EXPECT_EQ(pad->getSelectedItemIndex(c + Vec2{60, 60}), 8);
}

TEST_F(PadTest, AWrongPatternTurnsItsPointsAndLinesRed) {
    ASSERT_TRUE(drawThrough({0, 1, 2, 5}));
    const Vec2 lineMiddle = between(point(0), point(1));
    // Image rows run top-down.
    const auto pixelAt = [&](Vec2 at) {
        // Turns the scene's upward y into an image row: y 0 is the last row, 1919.
        return driver->capture().pixel(static_cast<int>(at.x), 1920 - 1 - static_cast<int>(at.y));
    };
    EXPECT_EQ(pixelAt(lineMiddle), (engine::Rgba{5, 150, 217, 255}));

    pad->setRedPath();
    EXPECT_EQ(pixelAt(lineMiddle), (engine::Rgba{234, 73, 64, 255}));
    EXPECT_EQ(pixelAt(between(point(2), point(5))), (engine::Rgba{234, 73, 64, 255}));
    const engine::Texture* red = engine::TextureCache::shared().load("img/mima_down_red.png");
    for (const int index : {0, 1, 2, 5})
        EXPECT_EQ(pad->getPointSprite(index)->getTexture(), red) << index;
    EXPECT_NE(pad->getPointSprite(4)->getTexture(), red);
}

TEST_F(PadTest, ACancelledTouchEndsThePatternLikeALift) {
    press(point(6));
    move(point(7));
    engine::Runner::shared().touchCancelled(kFinger, point(7).x, 1920 - point(7).y);
    driver->pumpFrames(1);
    EXPECT_EQ(screen->patterns, std::vector<std::string>{"67"});
}

TEST_F(PadTest, ASecondFingerDoesNotJoinTheDrawing) {
    press(point(0));
    engine::Runner::shared().touchBegan(kFinger + 1, point(8).x, 1920 - point(8).y);
    driver->pumpFrames(1);
    // The second finger's lift must not end the first finger's drawing, which goes on to point 1
    // and reports once.
    engine::Runner::shared().touchEnded(kFinger + 1, point(8).x, 1920 - point(8).y);
    driver->pumpFrames(1);
    move(point(1));
    lift(point(1));
    EXPECT_EQ(screen->patterns, std::vector<std::string>{"01"});
}

}  // namespace
}  // namespace tolvar::gesture_testing
