/*
 * Draws real widgets with the app's pictures into an off-screen surface, reads the frame back and
 * checks single pixels. The scene is built by hand and presented once, without a runner, so no
 * time passes unless the test passes it itself. Each probe point is chosen from the widget's
 * position and size. Colours are compared with tolerances or limits, not exactly. The asset root
 * and the caches are shared by the process, so the fixture clears or restores them after each
 * test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/AssetPaths.h"
#include "engine/base/ReleasePool.h"
#include "engine/render/RenderSurface.h"
#include "engine/scene/FontCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/OnOffSwitch.h"
#include "engine/ui/ScrollView.h"
#include "store_temp_folder.h"

namespace engine {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr Rgba kBackground{241, 241, 241, 255};

// The app's own pictures and fonts, drawn off-screen.
class WidgetRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The asset root is global, so the old one is kept for TearDown to put back.
        previousRoot_ = assetRoot();
        // Not found from __FILE__: the compile cache makes it relative to the build folder.
        setAssetRoot(TOLVAR_TEST_ASSETS);
        surface_ = RenderSurface::createHeadless({kWidth, kHeight});
        // A fatal failure in SetUp keeps the test body from running, so the body can use the
        // surface without checking it.
        ASSERT_TRUE(surface_);
    }
    void TearDown() override {
        // Objects waiting in the pool are let go before the caches are emptied. The surface still
        // exists at this point, since it is destroyed with the fixture after TearDown.
        ReleasePool::shared().drain();
        TextureCache::shared().dropAll();
        FontCache::shared().clear();
        setAssetRoot(previousRoot_);
    }
    // The pixel at scene point (x, y), y up.
    Rgba at(const FrameImage& frame, int x, int y) const { return frame.pixel(x, kHeight - 1 - y); }

    std::unique_ptr<RenderSurface> surface_;
    std::string previousRoot_;
};

// Allows each colour channel to be off by 12; alpha is not compared.
void expectNear(Rgba actual, Rgba expected) {
    EXPECT_NEAR(actual.r, expected.r, 12);
    EXPECT_NEAR(actual.g, expected.g, 12);
    EXPECT_NEAR(actual.b, expected.b, 12);
}

TEST_F(WidgetRenderTest, ButtonsSwitchesCheckBoxesAndAClippedListDrawAsTheyShould) {
    Retained<Scene> scene = Scene::create({kWidth, kHeight});
    // Added first, so it lies behind all the widgets.
    scene->addChild(ColorLayer::create(kBackground, kWidth, kHeight));

    Button* button = Button::create("img/imgr_red.png", "img/imgr_red_s.png", "img/imgr_gray.png");
    ASSERT_NE(button, nullptr);
    button->setSliceInsets({20, 20, 8, 8});
    button->setNineSlice(true);
    button->setContentSize({360, 70});
    button->setTitleText("确认登录 OK");
    button->setTitleFontSize(32);
    // Centred here at 360 x 70, the button covers x 20 to 380. The probes at x = 30 and x = 370
    // lie 10 from either end, clear of the title in the middle.
    button->setPosition(200, 250);
    scene->addChild(button);

    Button* disabled = Button::create("img/imgr_red.png", "img/imgr_red_s.png", "img/imgr_gray.png");
    disabled->setSliceInsets({20, 20, 8, 8});
    disabled->setNineSlice(true);
    disabled->setContentSize({170, 60});
    disabled->setTitleText("不可用");
    disabled->setEnabled(false);
    disabled->setPosition(105, 170);
    scene->addChild(disabled);

    OnOffSwitch* on = OnOffSwitch::create("img/switch_mask.png", "img/switch_on.png", "img/switch_off.png",
                                          "img/switch_thumb.png");
    ASSERT_NE(on, nullptr);
    on->setOn(true);
    on->setPosition(255, 170);
    on->setScale(0.6f);
    scene->addChild(on);
    OnOffSwitch* off = OnOffSwitch::create("img/switch_mask.png", "img/switch_on.png", "img/switch_off.png",
                                           "img/switch_thumb.png");
    off->setPosition(345, 170);
    off->setScale(0.6f);
    scene->addChild(off);

    // Halfway through its slide: red behind the thumb's left, light behind its right.
    OnOffSwitch* sliding = OnOffSwitch::create("img/switch_mask.png", "img/switch_on.png",
                                               "img/switch_off.png", "img/switch_thumb.png");
    sliding->setPosition(300, 105);
    sliding->setScale(0.6f);
    sliding->setOn(true, true);
    // No runner steps this scene, so the slide is moved on by hand to its middle.
    sliding->update(OnOffSwitch::kSlideDuration / 2);
    scene->addChild(sliding);

    CheckBox* check = CheckBox::create("img/sign_check.png", "img/sign_check_cross.png");
    ASSERT_NE(check, nullptr);
    check->setSelected(true);
    check->setPosition(40, 60);
    scene->addChild(check);

    // A list window 60 high on rows 40 high: the third row lies outside it.
    ScrollView* list = ScrollView::create();
    list->setPosition(100, 20);
    list->setContentSize({280, 60});
    // The content is twice as high as the window, so half of it has to be clipped.
    list->setInnerContainerSize({280, 120});
    scene->addChild(list);
    for (int row = 0; row < 3; ++row) {
        Button* line = Button::create("img/img_white.png", "img/img_gray.png");
        line->setNineSlice(true);
        line->setContentSize({280, 38});
        line->setTitleText("第" + std::to_string(row + 1) + "行");
        line->setTitleColor({50, 50, 50});
        // Rows are placed from the top down, with centres at y = 100, 60 and 20 in the container.
        // Each is 38 high in a step of 40, which leaves a gap of 2 between them.
        line->setPosition(140, 120 - 20 - row * 40.0f);
        list->getInnerContainer()->addChild(line);
    }

    surface_->present(*scene);
    const FrameImage frame = surface_->readFrame();
    // Removed with the picture at the end of the test; saving only has to succeed.
    const testing::TempFolder folder;
    ASSERT_TRUE(frame.savePng(folder.file("widgets.png")));

    expectNear(at(frame, 30, 250), at(frame, 370, 250));  // nine-slice ends alike
    EXPECT_GT(at(frame, 30, 250).r, 150);
    EXPECT_LT(at(frame, 30, 250).g, 120);
    // Grey disabled picture.
    const Rgba grey = at(frame, 30, 170);
    EXPECT_NEAR(grey.r, grey.g, 12);
    // The background is grey as well, at 241, so the limit of 230 tells the disabled picture from
    // it.
    EXPECT_LT(grey.r, 230);
    // The on switch is red left of its thumb, the off one light right of it.
    EXPECT_GT(at(frame, 222, 170).r, 150);
    EXPECT_LT(at(frame, 222, 170).g, 120);
    EXPECT_GT(at(frame, 380, 170).g, 200);
    // The two probes lie on either side of the switch's centre at x = 300, where a half-finished
    // slide shows both pictures at once.
    EXPECT_GT(at(frame, 262, 105).r, 150);
    EXPECT_LT(at(frame, 262, 105).g, 120);
    EXPECT_GT(at(frame, 340, 105).g, 200);
    // White rows inside the window; below it the background shows.
    expectNear(at(frame, 110, 65), {255, 255, 255, 255});
    // The window ends at y = 20, and the second row would reach down to y = 1 if it were not
    // clipped, so the background here shows that clipping works.
    expectNear(at(frame, 110, 10), kBackground);
}

}  // namespace
}  // namespace engine
