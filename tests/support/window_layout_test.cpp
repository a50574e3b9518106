#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/desktop/WindowLayout.h"

namespace host {
namespace {

TEST(WindowLayoutTest, TheDefaultPhoneScreenFitsTheDisplaysUsableArea) {
    struct Case {
        engine::Size usable;
        engine::Size phone;
    };
    const std::vector<Case> cases{
        {{1920, 1080}, {540, 960}},  // room for the largest
        {{1366, 768}, {404, 720}},   // a laptop: the whole window, title bar included, stays on screen
        {{1366, 740}, {388, 692}},   // the same with a panel
        {{800, 1280}, {488, 870}},   // a portrait display: the strip's width decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.usable.width) + "x" + std::to_string(c.usable.height));
        const engine::Size phone = WindowLayout::phoneFor(c.usable);
        EXPECT_EQ(phone, c.phone);
        const engine::Size window = WindowLayout::windowFor(phone);
        EXPECT_LE(window.width + 16, c.usable.width);
        EXPECT_LE(window.height + 48, c.usable.height);
    }
}

TEST(WindowLayoutTest, APhoneKeepsItsProportionsAndTheStripTakesTheRestOrFoldsUnder) {
    struct Case {
        engine::Size window;
        engine::Rect phone;
        engine::Rect strip;
        bool under;
    };
    const engine::Size frames{540, 960};
    const std::vector<Case> cases{
        {{864, 960}, {0, 0, 540, 960}, {540, 0, 324, 960}, false},    // as opened
        {{1400, 600}, {0, 0, 337, 600}, {337, 0, 1063, 600}, false},  // wide and low: a smaller phone
        {{1080, 1920},
         {45, 0, 990, 1760},
         {0, 1760, 1080, 160},
         true},                                                      // tall: a larger phone over the strip
        {{500, 1000}, {14, 0, 472, 840}, {0, 840, 500, 160}, true},  // too narrow for a strip beside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
        const WindowLayout layout = WindowLayout::fit(frames, c.window);
        EXPECT_EQ(layout.phone, c.phone);
        EXPECT_EQ(layout.strip, c.strip);
        EXPECT_EQ(layout.stripUnder, c.under);
        EXPECT_NEAR(layout.phone.size.width / layout.phone.size.height, 540.0f / 960, 0.01f);
    }
}

TEST(WindowLayoutTest, WindowPointsMapToThePhonesFramesAndBack) {
    const engine::Size frames{540, 960};
    const WindowLayout layout = WindowLayout::fit(frames, {470, 480});  // the phone at half size
    engine::Vec2 onPhone;
    ASSERT_TRUE(layout.toPhone({135, 240}, frames, onPhone));
    EXPECT_EQ(onPhone, engine::Vec2(270, 480));
    EXPECT_FALSE(layout.toPhone({300, 240}, frames, onPhone)) << "the strip is not the phone";
    EXPECT_EQ(layout.toWindow({100, 300, 360, 80}, frames), engine::Rect(50, 150, 180, 40));
}

}  // namespace
}  // namespace host
