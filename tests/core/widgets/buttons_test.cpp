/*
 * Checks the look and touch behaviour of the application's buttons: factory-made ones, text
 * buttons, switches and a button that delays its pressed picture. A test starts the screen,
 * usually at a chosen window size, places one widget, and then presses, releases or pumps frames
 * through the driver. Pictures are identified by finding their texture in the cache, and sizes are
 * compared in scaled design pixels. Start has to come first, because the scaled sizes and the
 * screen that receives the widget are used right after it.
 */
#include <functional>
#include <ostream>

#include "core/widgets/ZKDButton.h"
#include "core/widgets/ZKSwitch.h"
#include "core/widgets/ZKTextBtn.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "tests/core/widgets/widget_fixture.h"

namespace tolvar::widget_testing {
namespace {

// The picture a button state shows, named as the texture cache knows it; "" for none.
std::string pictureName(const engine::Node* picture) {
    // Works backwards from texture to name by comparing pointers with the cache entry of each
    // listed file. A picture whose texture is not on the list gives "?", so a new image has to be
    // added here before a test can expect it.
    if (picture == nullptr) return "";
    const engine::Texture* texture = nullptr;
    if (auto* slices = dynamic_cast<const engine::NineSliceSprite*>(picture)) texture = slices->getTexture();
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(picture)) texture = sprite->getTexture();
    for (const char* name : {"img/img_empty.png",
                             "img/imgr_red.png",
                             "img/imgr_red_s.png",
                             "img/imgr_gray.png",
                             "img/imgr_orange.png",
                             "img/imgr_orange_s.png",
                             "img/img_red.png",
                             "img/img_red_s.png",
                             "img/img_red_d.png",
                             "img/switch_white_left.png",
                             "img/switch_red_left.png",
                             "img/switch_white_mid.png",
                             "img/switch_red_mid.png",
                             "img/switch_white_right.png",
                             "img/switch_red_right.png",
                             "img/switch_white_btn.png",
                             "img/switch_red_btn.png",
                             "img/switch_red_arrow.png",
                             "img/switch_white_arrow.png",
                             "img/bot_btn1.png",
                             "img/bot_btn1_s.png"}) {
        // The null check sends a picture that is neither kind of sprite to "?", whatever the cache
        // returns for a name.
        if (texture != nullptr && engine::TextureCache::shared().find(name) == texture) return name;
    }
    return "?";
}

class ButtonTest : public WidgetTest {
  protected:
    // Puts a widget on the screen in the free band under the top bar.
    template <class W>
    W* place(W* widget) {
        // A failed creation is passed through, so the caller's own assertion reports it instead of
        // a crash here.
        if (widget == nullptr) return nullptr;
        widget->setPosition(CENTER_X, SCREEN_H - TOP_H - 300 * SCALE);
        screen->addChild(widget);
        frame();
        return widget;
    }
};

TEST_F(ButtonTest, LabelsUseTheAppFontLeftAlignedWhiteAndCentred) {
    start();
    engine::Label* label = ZKUtils::createLabel("年化收益率", FS_SMALL);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "年化收益率");
    EXPECT_EQ(label->getFontSize(), FS_SMALL);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Left);
    EXPECT_EQ(label->getDimensions(), engine::Size{});
    EXPECT_EQ(label->getColor(), engine::Rgb::white());
    EXPECT_EQ(label->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
    EXPECT_GT(label->getContentSize().width, 0);
}

// One factory call and what it should produce. Sizes are in design pixels and get multiplied by
// SCALE inside the test, so the same case serves several window widths.
struct FactoryCase {
    // Becomes part of the generated test name, so it may hold only letters, digits and
    // underscores.
    std::string name;
    std::function<engine::Button*(const engine::Size&)> make;
    // In design pixels; {0, 0} leaves the size to the factory, which the cases expect to be 980 x
    // 150.
    engine::Size asked;
    // Design pixels.
    engine::Size expected;
    std::string normal, pressed, disabled;
    std::string title;
    // 0 for the factory's own size.
    int titleSize;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; failures then show the case name instead of raw bytes.
void PrintTo(const FactoryCase& c, std::ostream* os) {
    *os << c.name;
}

// The parameter is a tuple because Combine, used below, produces one: a factory case and a window
// width.
class ButtonFactories : public ButtonTest,
                        public ::testing::WithParamInterface<std::tuple<FactoryCase, float>> {};

TEST_P(ButtonFactories, SizeImagesAndTitle) {
    const auto& [c, width] = GetParam();
    // The window keeps a 9:16 shape, so 1080 gives a height of 1920 and 540 gives 960.
    start({width, width * 16 / 9});
    const engine::Size asked = c.asked * SCALE;
    engine::Button* button = place(c.make(asked));
    ASSERT_NE(button, nullptr);
    EXPECT_NEAR(button->getContentSize().width, c.expected.width * SCALE, 0.01);
    EXPECT_NEAR(button->getContentSize().height, c.expected.height * SCALE, 0.01);
    EXPECT_TRUE(button->isNineSlice());
    EXPECT_EQ(pictureName(button->getNormalPicture()), c.normal);
    EXPECT_EQ(pictureName(button->getPressedPicture()), c.pressed);
    EXPECT_EQ(pictureName(button->getDisabledPicture()), c.disabled);
    EXPECT_EQ(button->getTitleText(), c.title);
    if (!c.title.empty()) {
        EXPECT_EQ(button->getTitleFontName(), kFontFile);
        // A title size of 0 stands for FS_LARGE; the Rect case passes 41 * SCALE to its factory,
        // and the same product is expected here.
        EXPECT_EQ(button->getTitleFontSize(), c.titleSize == 0 ? FS_LARGE : c.titleSize * SCALE);
        EXPECT_EQ(button->getTitleColor(), engine::Rgb::white());
    }
    // Every state shows its own picture, and the picture fills the button.
    pressAt(centreOf(*button));
    // Compares nodes rather than image names, since in the Empty case both states use the same
    // image and names could not tell them apart.
    EXPECT_EQ(button->getShownPicture(), button->getPressedPicture());
    releaseAt(centreOf(*button));
    EXPECT_EQ(button->getShownPicture(), button->getNormalPicture());
    EXPECT_EQ(button->getShownPicture()->getContentSize(), button->getContentSize());
    // Only buttons that have a disabled picture are disabled here; it comes last because the
    // touches above need an enabled button.
    if (!c.disabled.empty()) {
        button->setEnabled(false);
        EXPECT_EQ(button->getShownPicture(), button->getDisabledPicture());
    }
}

// Each factory is wrapped in a lambda so that the button, and any SCALE inside the call, is
// evaluated when the test runs rather than when this table is initialised.
const FactoryCase kFactories[] = {
    {"RoundDefault",
     [](const engine::Size& s) { return ZKUtils::createRedBtnRound("立即购买", s); },
     {0, 0},
     {980, 150},
     "img/imgr_red.png",
     "img/imgr_red_s.png",
     "img/imgr_gray.png",
     "立即购买",
     0},
    {"RoundSized",
     [](const engine::Size& s) { return ZKUtils::createRedBtnRound("登录", s); },
     {720, 140},
     {720, 140},
     "img/imgr_red.png",
     "img/imgr_red_s.png",
     "img/imgr_gray.png",
     "登录",
     0},
    {"OrangeDefault",
     [](const engine::Size& s) { return ZKUtils::createOrangeBtnRound("完成", s); },
     {0, 0},
     {980, 150},
     "img/imgr_orange.png",
     "img/imgr_orange_s.png",
     "img/imgr_gray.png",
     "完成",
     0},
    {"Rect",
     [](const engine::Size& s) { return ZKUtils::createRedBtnRect("获取验证码", s, 41 * SCALE); },
     {300, 120},
     {300, 120},
     "img/img_red.png",
     "img/img_red_s.png",
     "img/img_red_d.png",
     "获取验证码",
     41},
    {"Empty",
     [](const engine::Size& s) { return ZKUtils::createEmptyBtn(s); },
     {500, 200},
     {500, 200},
     "img/img_empty.png",
     "img/img_empty.png",
     "",
     "",
     0},
};

// Five cases times two widths give ten tests, with names such as RoundDefault_1080.
INSTANTIATE_TEST_SUITE_P(Factories, ButtonFactories,
                         ::testing::Combine(::testing::ValuesIn(kFactories),
                                            ::testing::Values(1080.0f, 540.0f)),
                         [](const auto& info) {
                             // The width is cast to int because to_string on a float would add
                             // ".000000", and a dot is not allowed in a test name.
                             return std::get<0>(info.param).name + "_" +
                                    std::to_string(static_cast<int>(std::get<1>(info.param)));
                         });

// Expected title colours for one style. The style is a plain int, so a case can also pass a number
// that has no dedicated colours and check the fallback.
struct TextStyleCase {
    int style;
    engine::Rgb resting;
    engine::Rgb pressed;
};

void PrintTo(const TextStyleCase& c, std::ostream* os) {
    *os << "style " << c.style;
}

class TextBtnStyles : public ButtonTest, public ::testing::WithParamInterface<TextStyleCase> {};

TEST_P(TextBtnStyles, TitleColourAtRestWhilePressedAndAfterRelease) {
    start();
    const TextStyleCase& c = GetParam();
    ZKTextBtn* button = place(ZKTextBtn::create(static_cast<ZKBTN>(c.style), "忘记密码？", FS_SMALL));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTitleLabel()->getColor(), c.resting);
    pressAt(centreOf(*button));
    EXPECT_EQ(button->getTitleLabel()->getColor(), c.pressed);
    // No growing while pressed.
    driver->pump(0.1);
    EXPECT_EQ(button->getTitleLabel()->getParent()->getScale(), 1.0f);
    releaseAt(centreOf(*button));
    EXPECT_EQ(button->getTitleLabel()->getColor(), c.resting);
}

// Style 9 expects the same colours as style 0, which makes white the fallback for a number outside
// 0 to 4.
INSTANTIATE_TEST_SUITE_P(Styles, TextBtnStyles,
                         ::testing::Values(TextStyleCase{0, {255, 255, 255}, {153, 153, 153}},
                                           TextStyleCase{1, {12, 94, 196}, {134, 163, 215}},
                                           TextStyleCase{2, {234, 73, 64}, {238, 189, 187}},
                                           TextStyleCase{3, {185, 185, 185}, {153, 153, 153}},
                                           TextStyleCase{4, {50, 50, 50}, {153, 153, 153}},
                                           TextStyleCase{9, {255, 255, 255}, {153, 153, 153}}));

class TextBtnSize : public ButtonTest, public ::testing::WithParamInterface<float> {};

// The title is measured at run time, so the test does not depend on the font's metrics: only the
// 60 design pixels added to the width and to the height are fixed.
TEST_P(TextBtnSize, IsTheTitlePlusSixtyDesignPixelsEachWay) {
    start({GetParam(), GetParam() * 16 / 9});
    ZKTextBtn* button = place(ZKTextBtn::create(ZKBTN_BLUE, "《服务协议条款》", FS_SMALL));
    ASSERT_NE(button, nullptr);
    const engine::Size title = button->getTitleLabel()->getContentSize();
    EXPECT_NEAR(button->getContentSize().width, title.width + 60 * SCALE, 0.01);
    EXPECT_NEAR(button->getContentSize().height, title.height + 60 * SCALE, 0.01);
    EXPECT_EQ(button->getTitleFontSize(), FS_SMALL);
    EXPECT_EQ(button->getTitleFontName(), kFontFile);
    EXPECT_EQ(pictureName(button->getNormalPicture()), "img/img_empty.png");
    EXPECT_EQ(button->getDisabledPicture(), nullptr);
    // A tap on the margin around the text still counts.
    int ended = 0;
    // Counts only the Ended phase, so one tap has to add exactly one, and a tap that is cancelled
    // adds nothing.
    button->onTouch([&](engine::Widget*, engine::TouchPhase type) {
        if (type == engine::TouchPhase::Ended) ++ended;
    });
    const engine::Rect area = testing_support::worldRect(*button);
    // Five design pixels in from the left edge lies inside the added margin, of which a centred
    // title leaves 30 on each side.
    ASSERT_TRUE(driver->tap({area.minX() + 5 * SCALE, area.midY()}).ok());
    EXPECT_EQ(ended, 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, TextBtnSize, ::testing::Values(1080.0f, 720.0f));

// One switch type, with or without an arrow, and its two pictures: white is the resting picture
// when not selected, red when selected.
struct SwitchCase {
    int type;
    bool arrow;
    std::string white, red;
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << "type " << c.type << (c.arrow ? " with arrow" : " without arrow");
}

class SwitchLooks : public ButtonTest, public ::testing::WithParamInterface<SwitchCase> {};

// Follows one switch through three states: fresh, selected, and deselected with a new title.
// Selecting swaps the normal and pressed pictures and changes the colours of title and arrow,
// while size and title position stay the same.
TEST_P(SwitchLooks, ImagesTitleAndArrowFollowTypeArrowAndSelection) {
    start({720, 1280});
    const SwitchCase& c = GetParam();
    const engine::Size size{337 * SCALE, 100 * SCALE};
    ZKSwitch* sw =
        place(ZKSwitch::create(static_cast<SWITCHTYPE>(c.type), ZKBTN_WHITE, "全部", size, c.arrow));
    ASSERT_NE(sw, nullptr);
    EXPECT_FALSE(sw->isSelected());
    EXPECT_EQ(sw->getContentSize(), size);
    EXPECT_EQ(pictureName(sw->getNormalPicture()), c.white);
    EXPECT_EQ(pictureName(sw->getPressedPicture()), c.red);
    EXPECT_EQ(sw->getDisabledPicture(), nullptr);
    EXPECT_EQ(sw->getTitleText(), "全部");
    EXPECT_EQ(sw->getTitleColor(), COLOR_RED);
    EXPECT_EQ(sw->getTitleFontSize(), FS_MIDDLE);

    // With an arrow, the title is centred in the width left after taking off 66 design pixels, cut
    // to whole pixels. At a scale of 1 that is 337 - 66 = 271, so the centre is 135.5 instead of
    // 168.5. The tolerance of 0.51 below allows for rounding by half a pixel.
    const float titleX = c.arrow ? static_cast<int>(size.width - 66 * SCALE) / 2.0f : size.width / 2;
    // Reads the label afresh on each call, so the check after selection sees the position at that
    // moment.
    auto titleCentre = [&] { return sw->getTitleLabel()->getPosition(); };
    EXPECT_NEAR(titleCentre().x, titleX, 0.51);
    EXPECT_NEAR(titleCentre().y, size.height / 2, 0.51);
    EXPECT_EQ(sw->getArrow() != nullptr, c.arrow);
    if (c.arrow) {
        EXPECT_EQ(pictureName(sw->getArrow()), "img/switch_red_arrow.png");
        // The anchor is the middle of the right edge, so the position checked below is where the
        // arrow ends, 30 design pixels from the switch's right side.
        EXPECT_EQ(sw->getArrow()->getAnchorPoint(), (engine::Vec2{1.0f, 0.5f}));
        EXPECT_EQ(sw->getArrow()->getScale(), SCALE);
        EXPECT_NEAR(sw->getArrow()->getPositionX(), size.width - 30 * SCALE, 0.01);
        EXPECT_NEAR(sw->getArrow()->getPositionY(), size.height / 2, 0.01);
    }

    sw->setSelected(true, "");
    EXPECT_TRUE(sw->isSelected());
    EXPECT_EQ(sw->getTitleText(), "全部");
    EXPECT_EQ(sw->getTitleColor(), COLOR_WHITE);
    EXPECT_EQ(pictureName(sw->getNormalPicture()), c.red);
    EXPECT_EQ(pictureName(sw->getPressedPicture()), c.white);
    // The picture on display has to follow the swap at once, without a touch or another frame.
    EXPECT_EQ(sw->getShownPicture(), sw->getNormalPicture());
    EXPECT_EQ(sw->getContentSize(), size);
    EXPECT_NEAR(titleCentre().x, titleX, 0.51);
    if (c.arrow) {
        EXPECT_EQ(pictureName(sw->getArrow()), "img/switch_white_arrow.png");
    }

    sw->setSelected(false, "七天内");
    EXPECT_EQ(sw->getTitleText(), "七天内");
    EXPECT_EQ(sw->getTitleColor(), COLOR_RED);
    EXPECT_EQ(pictureName(sw->getNormalPicture()), c.white);
    if (c.arrow) {
        EXPECT_EQ(pictureName(sw->getArrow()), "img/switch_red_arrow.png");
    }
}

// Without an arrow the type makes no difference to the pictures. With one, type 5 gets the same
// pictures as type 2, so a number beyond the known positions falls back to the right-hand look.
INSTANTIATE_TEST_SUITE_P(
    Types, SwitchLooks,
    ::testing::Values(SwitchCase{0, true, "img/switch_white_left.png", "img/switch_red_left.png"},
                      SwitchCase{1, true, "img/switch_white_mid.png", "img/switch_red_mid.png"},
                      SwitchCase{2, true, "img/switch_white_right.png", "img/switch_red_right.png"},
                      SwitchCase{5, true, "img/switch_white_right.png", "img/switch_red_right.png"},
                      SwitchCase{0, false, "img/switch_white_btn.png", "img/switch_red_btn.png"},
                      SwitchCase{1, false, "img/switch_white_btn.png", "img/switch_red_btn.png"},
                      SwitchCase{2, false, "img/switch_white_btn.png", "img/switch_red_btn.png"}));

TEST_F(ButtonTest, SwitchKeepsItsStyle) {
    start();
    ZKSwitch* sw = ZKSwitch::create(SWITCH_MID, ZKBTN_BLUE, "提现", {488 * SCALE, 100 * SCALE}, false);
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->getStyle(), ZKBTN_BLUE);
    EXPECT_EQ(sw->getSwitchType(), SWITCH_MID);
}

// How long a press lasts and whether the pressed picture should have appeared by then. With a
// delay of 0.08 s the limit falls between 4 frames (0.067 s) and 5 frames (0.083 s).
struct HoldCase {
    // Frames of 1/60 s the finger stays down, counting the frame that delivers the press.
    int heldFrames;
    // True if the picture appeared at some point during the hold, not only at its end.
    bool pressedPictureShown;
};

void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << "held " << c.heldFrames << " frames";
}

class DelayedPress : public ButtonTest, public ::testing::WithParamInterface<HoldCase> {};

// Steps through the hold one frame at a time and compares the shown picture with the delay after
// each, so a picture that comes too early or too late fails at that very frame.
TEST_P(DelayedPress, ThePressedPictureWaitsForTheDelay) {
    start();
    const HoldCase& c = GetParam();
    ZKDButton* button = place(ZKDButton::create("img/bot_btn1.png", "img/bot_btn1_s.png"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getDelay(), 0.08f);
    EXPECT_EQ(button->getDisabledPicture(), nullptr);
    // A touch arrives between frames: the frame that delivers it counts as time held.
    pressAt(centreOf(*button));
    double heldFor = 1.0 / 60;
    bool shown = false;
    for (int i = 1;; ++i) {
        const bool now = button->getShownPicture() == button->getPressedPicture();
        // One millisecond on either side of the delay is left unchecked, so rounding in the summed
        // frame times cannot decide the result. At 60 frames per second no frame lands in that
        // gap.
        if (heldFor < 0.08 - 1e-3) {
            EXPECT_FALSE(now) << "after " << heldFor << " s";
        }
        if (heldFor > 0.08 + 1e-3) {
            EXPECT_TRUE(now) << "after " << heldFor << " s";
        }
        shown = shown || now;
        // Leaves before running another frame, so heldFrames = 1 releases right after the frame
        // that delivered the press.
        if (i == c.heldFrames) break;
        frame();
        heldFor += 1.0 / 60;
    }
    releaseAt(centreOf(*button));
    EXPECT_EQ(shown, c.pressedPictureShown);
    EXPECT_EQ(button->getShownPicture(), button->getNormalPicture());
    // A release before the delay leaves nothing pending that could show it later.
    driver->pump(0.2);
    EXPECT_EQ(button->getShownPicture(), button->getNormalPicture());
}

// The values 4 and 5 enclose the delay; 30 frames, half a second, check that the picture stays
// once shown.
INSTANTIATE_TEST_SUITE_P(Holds, DelayedPress,
                         ::testing::Values(HoldCase{1, false}, HoldCase{3, false}, HoldCase{4, false},
                                           HoldCase{5, true}, HoldCase{30, true}));

// The delay concerns the picture only: a quick tap must have called the handler once by the time
// the driver returns, with no extra time pumped.
TEST_F(ButtonTest, DelayedButtonStillReportsTheTapAtOnce) {
    start();
    ZKDButton* button = place(ZKDButton::create("img/bot_btn1.png", "img/bot_btn1_s.png"));
    ASSERT_NE(button, nullptr);
    int ended = 0;
    button->onTouch([&](engine::Widget*, engine::TouchPhase type) {
        if (type == engine::TouchPhase::Ended) ++ended;
    });
    ASSERT_TRUE(driver->tap(centreOf(*button)).ok());
    EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace tolvar::widget_testing
