/*
 * Exercises the on/off switch through simulated touches and direct calls, checking its state, its
 * thumb position and what its listener hears. The pictures are generated, so sizes and colours are
 * known exactly and the composed track can be read straight from the texture's memory without
 * drawing a frame. Each switch added reports into the fixture's one list of changes, which the
 * table-driven tests clear per case. The state changes at once while the thumb may still be
 * sliding, so tests run past the slide before they check where it rests.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "engine/ui/Layout.h"
#include "engine/ui/OnOffSwitch.h"
#include "ui_fixtures.h"

namespace engine {
namespace {

constexpr Rgba kOnColour{230, 40, 40, 255};
constexpr Rgba kOffColour{250, 250, 250, 255};

// A 100 x 40 switch centred at (200, 300): the thumb travels 60 points, from x 170 to 230.
class OnOffSwitchTest : public testing::WidgetTest {
  protected:
    OnOffSwitch* addSwitch(Node* parent = nullptr) {
        // The mask cuts the four corner pixels away.
        const std::string mask = assets.writePicture("mask.png", 100, 40, [](int x, int y) {
            // Only the alpha of these four pixels is 0, which makes it visible whether the track
            // was really cut to the mask.
            const bool corner = (x == 0 || x == 99) && (y == 0 || y == 39);
            return Rgba{255, 255, 255, static_cast<std::uint8_t>(corner ? 0 : 255)};
        });
        const std::string on = assets.writeSolidPicture("on.png", 100, 40, kOnColour);
        const std::string off = assets.writeSolidPicture("off.png", 100, 40, kOffColour);
        const std::string thumb = assets.writeSolidPicture("thumb.png", 40, 40, {255, 255, 255, 255});
        OnOffSwitch* control = OnOffSwitch::create(mask, on, off, thumb);
        // Non-fatal, because a function that returns a value can't use the fatal form.
        EXPECT_NE(control, nullptr);
        control->setPosition(200, 300);
        (parent != nullptr ? parent : scene.get())->addChild(control);
        // The listener captures the fixture, which outlives the switch's use within a test.
        control->addValueChangedListener([this](OnOffSwitch*, bool on) { changes.push_back(on); });
        return control;
    }

    static Rgba trackPixel(OnOffSwitch* control, int x, int y) {
        const Texture* texture = control->getTrack()->getTexture();
        const SDL_Surface* surface = texture->surface();
        // Reads four bytes per pixel in the order red, green, blue, alpha, with y counted down
        // from the top. Rows are stepped by the pitch, since a surface's rows may be longer than
        // its pixels. Nothing checks the range, so x must be 0 to 99 and y 0 to 39.
        const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    std::vector<bool> changes;
};

TEST_F(OnOffSwitchTest, TapsAndDragsAcrossTheMiddleFlipItAndTellTheListener) {
    struct Case {
        const char* name;
        std::function<void(OnOffSwitchTest&)> gesture;
        bool on;
        std::vector<bool> changes;
    };
    // The switch covers x 150 to 250 and y 280 to 320, with its middle at x 200. Drags that end at
    // 215 flip it and one that ends at 195 doesn't. Ending at y 380, 60 points above the switch,
    // makes no difference, as only the horizontal position decides.
    const Case cases[] = {
        {"tap",
         [](OnOffSwitchTest& t) {
             t.tap({200, 300});
         },
         true,
         {true}},
        {"two taps",
         [](OnOffSwitchTest& t) {
             t.tap({200, 300});
             t.run(0.3f);
             t.tap({200, 300});
         },
         false,
         {true, false}},
        {"drag past the middle",
         [](OnOffSwitchTest& t) {
             t.drag({175, 300}, {215, 300}, 4);
         },
         true,
         {true}},
        {"drag short of the middle",
         [](OnOffSwitchTest& t) {
             t.drag({175, 300}, {195, 300}, 4);
         },
         false,
         {}},
        {"drag out of the switch and past the middle",
         [](OnOffSwitchTest& t) {
             t.drag({175, 300}, {215, 380}, 4);
         },
         true,
         {true}},
        {"press outside",
         [](OnOffSwitchTest& t) {
             t.tap({300, 300});
         },
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changes.clear();
        OnOffSwitch* control = addSwitch();
        c.gesture(*this);
        // A little longer than the slide, so the thumb has settled before its position is
        // compared.
        run(OnOffSwitch::kSlideDuration + 0.05f);
        EXPECT_EQ(control->isOn(), c.on);
        EXPECT_EQ(changes, c.changes);
        EXPECT_FLOAT_EQ(control->getThumbProgress(), c.on ? 1 : 0);
        // The thumb is 40 wide, so its centre rests 20 from either end of the track: 20 when off,
        // 20 + 60 = 80 when on.
        EXPECT_FLOAT_EQ(control->getThumb()->getPositionX(), c.on ? 80 : 20);
        control->removeFromParent();
    }
}

TEST_F(OnOffSwitchTest, SettingTheStateIsSilentAndSlidesOnlyWhenAnimated) {
    struct Case {
        const char* name;
        std::function<void(OnOffSwitch*)> change;
        float progressAfterOneFrame;
        std::vector<bool> changes;
    };
    // The slide is linear in time, so one frame moves the progress by this fraction of the whole
    // way.
    const float oneFrame = kFrame / OnOffSwitch::kSlideDuration;
    // `setOn` never reaches the listener, while `flip` does, with or without animation.
    const Case cases[] = {
        {"setOn at once", [](OnOffSwitch* s) { s->setOn(true); }, 1, {}},
        {"setOn animated", [](OnOffSwitch* s) { s->setOn(true, true); }, oneFrame, {}},
        {"flip animated", [](OnOffSwitch* s) { s->flip(); }, oneFrame, {true}},
        {"flip at once", [](OnOffSwitch* s) { s->flip(false); }, 1, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changes.clear();
        OnOffSwitch* control = addSwitch();
        c.change(control);
        // Checked before any frame has run: the state doesn't wait for the slide.
        EXPECT_TRUE(control->isOn());
        frame();
        EXPECT_NEAR(control->getThumbProgress(), c.progressAfterOneFrame, 1e-4f);
        run(OnOffSwitch::kSlideDuration);
        EXPECT_FLOAT_EQ(control->getThumbProgress(), 1);
        EXPECT_EQ(changes, c.changes);
        control->removeFromParent();
    }
}

TEST_F(OnOffSwitchTest, TheTrackShowsTheOnSideLeftOfTheThumbCutToTheMask) {
    OnOffSwitch* control = addSwitch();
    const auto same = [](Rgba a, Rgba b) { return a == b; };
    EXPECT_TRUE(same(trackPixel(control, 90, 20), kOffColour));
    EXPECT_EQ(trackPixel(control, 0, 0).a, 0);
    control->setOn(true);
    EXPECT_TRUE(same(trackPixel(control, 10, 20), kOnColour));
    // Fully on, the on picture fills the whole track, even at x 90, which lies right of the
    // thumb's centre at 80.
    EXPECT_TRUE(same(trackPixel(control, 90, 20), kOnColour));
    EXPECT_EQ(trackPixel(control, 99, 39).a, 0);
    // Halfway: on up to the thumb's centre, off after it.
    control->setOn(false);
    // The silent reset above puts the thumb back at 0, so this slide starts from the off end and
    // half its duration brings the centre to about 20 + 30 = 50.
    control->setOn(true, true);
    run(OnOffSwitch::kSlideDuration / 2);
    const int centre = static_cast<int>(control->getThumb()->getPositionX());
    // Two pixels to either side leave room for the fraction cut off by the cast and for rounding
    // at the seam.
    EXPECT_TRUE(same(trackPixel(control, centre - 2, 20), kOnColour));
    EXPECT_TRUE(same(trackPixel(control, centre + 2, 20), kOffColour));
}

TEST_F(OnOffSwitchTest, AParentThatTakesTheTouchOverLeavesTheStateAlone) {
    Layout* row = Layout::create();
    row->setContentSize({400, 600});
    row->setChildDragCancelDistance(5);
    scene->addChild(row);
    OnOffSwitch* control = addSwitch(row);
    // The first of the four moves already goes about 16 points, (6.25, 15), past the parent's
    // distance of 5. The switch therefore loses the touch early and has to slide back to off
    // without telling its listener.
    drag({175, 300}, {200, 360}, 4);
    run(OnOffSwitch::kSlideDuration + 0.05f);
    EXPECT_FALSE(control->isOn());
    EXPECT_FLOAT_EQ(control->getThumbProgress(), 0);
    EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace engine
