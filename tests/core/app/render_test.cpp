#include <gtest/gtest.h>

#include <filesystem>

#include "core/app/BotBar.h"
#include "core/app/TopBar.h"
#include "frame_fixture.h"

namespace tolvar::frame_testing {
namespace {

// Pictures of the frame for a person to look at, kept in the test's build folder.
std::string outputPath(const std::string& name) {
    const std::filesystem::path folder = TOLVAR_FRAME_SCREENS;
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

class FrameRenderTest : public FrameTest {};

TEST_F(FrameRenderTest, TheSplashCoversTheWholeWindowAndTheBars) {
    boot({540, 960}, false);
    const engine::FrameImage frame = driver->capture();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(frame.savePng(outputPath("splash.png")));
    // No red of the top bar shows through the artwork.
    int barRed = 0;
    // Row 10 is sampled at every ninth column: a width of 540 gives 60 samples, x = 0 to 531.
    for (int x = 0; x < frame.width; x += 9) {
        const engine::Rgba c = frame.pixel(x, 10);
        if (c.rgb() == COLOR_RED) ++barRed;
    }
    EXPECT_EQ(barRed, 0);
}

TEST_F(FrameRenderTest, HomeBarsShowTheRedTitleBarAndTheWhiteTabBar) {
    names = {{ZKID_HOME, "home"}};
    boot({540, 960});
    // Lets the splash run out, so that the capture shows home.
    pump(2.5);
    const engine::FrameImage frame = driver->capture();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(frame.savePng(outputPath("home_bars.png")));
    EXPECT_EQ(frame.pixel(200, 4).rgb(), COLOR_RED) << "top bar";
    // Rows count from the top, so height - 3 is row 957 of 960.
    EXPECT_EQ(frame.pixel(2, frame.height - 3).rgb(), COLOR_WHITE) << "bottom bar";
    EXPECT_EQ(frame.pixel(frame.width / 2, frame.height / 2).rgb(), COLOR_BG) << "screen background";
}

}  // namespace
}  // namespace tolvar::frame_testing
