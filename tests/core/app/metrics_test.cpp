/*
 * Checks the global screen metrics that are computed from a window size, with one table row per
 * window. Lengths scale by window width / 1080 and keep their fractions, while font sizes lose
 * theirs.
 */
#include <gtest/gtest.h>

#include "core/app/ZKConst.h"

namespace tolvar {
namespace {

// One window and the values expected for it. The fields are filled by position, so their order
// must match the rows below.
struct MetricsCase {
    engine::Size window;
    float scale, topH, botH, moneyH;
    engine::Size inputSize;
    int fsBigLarge, fsLarge, fsMiddle, fsSmall, fsMini;
};

class MetricsTest : public ::testing::TestWithParam<MetricsCase> {};

TEST_P(MetricsTest, DesignSizesScaleWithTheWindowWidthAndFontSizesAreCutToWholePoints) {
    const MetricsCase& c = GetParam();
    computeScreenMetrics(c.window);
    EXPECT_FLOAT_EQ(SCREEN_W, c.window.width);
    EXPECT_FLOAT_EQ(SCREEN_H, c.window.height);
    EXPECT_FLOAT_EQ(CENTER_X, c.window.width / 2);
    EXPECT_FLOAT_EQ(CENTER_Y, c.window.height / 2);
    // The tolerances follow the table, which gives the scale to four decimals and lengths to two.
    EXPECT_NEAR(SCALE, c.scale, 1e-4);
    EXPECT_NEAR(TOP_H, c.topH, 1e-2);
    EXPECT_NEAR(BOT_H, c.botH, 1e-2);
    EXPECT_NEAR(MONEY_H, c.moneyH, 1e-2);
    // These four heights are worked out from their design size instead of the table, for example
    // 140 x 720 / 1080 = 93.33.
    EXPECT_NEAR(DAYBAR_H, 140 * c.window.width / 1080, 1e-2);
    EXPECT_NEAR(PIAOVAL_H, 260 * c.window.width / 1080, 1e-2);
    EXPECT_NEAR(PROGRESS_H, 335 * c.window.width / 1080, 1e-2);
    EXPECT_NEAR(CALBAR_H, 150 * c.window.width / 1080, 1e-2);
    EXPECT_NEAR(INPUT_SZ.width, c.inputSize.width, 1e-2);
    EXPECT_NEAR(INPUT_SZ.height, c.inputSize.height, 1e-2);
    EXPECT_EQ(FS_BIG_LARGE, c.fsBigLarge);
    EXPECT_EQ(FS_LARGE, c.fsLarge);
    EXPECT_EQ(FS_MIDDLE, c.fsMiddle);
    EXPECT_EQ(FS_SMALL, c.fsSmall);
    EXPECT_EQ(FS_MINI, c.fsMini);
}

INSTANTIATE_TEST_SUITE_P(Windows, MetricsTest,
                         ::testing::Values(
                             // The design width itself.
                             MetricsCase{{1080, 1920}, 1.0f, 155, 165, 120, {720, 170}, 74, 62, 50, 41, 36},
                             // 41.33 is cut to 41, 24.0 stays 24.
                             MetricsCase{
                                 {720, 1280}, 0.6667f, 103.33f, 110, 80, {480, 113.33f}, 49, 41, 33, 27, 24},
                             // Cut toward zero, never rounded up: 62 x 0.5 = 31, 41 x 0.5 = 20.5 -> 20.
                             MetricsCase{{540, 960}, 0.5f, 77.5f, 82.5f, 60, {360, 85}, 37, 31, 25, 20, 18}));

}  // namespace
}  // namespace tolvar
