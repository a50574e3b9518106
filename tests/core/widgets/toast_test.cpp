/*
 * Shows toasts through the app's navigator and checks their lifetime, touch handling, stacking and
 * size. Each test starts the app, calls showToast and draws a frame before it looks at the result.
 * Toasts are found either as children of `main` or by their text on screen, and the driver's
 * pumped time decides when they end.
 */
#include <algorithm>
#include <ostream>

#include "core/widgets/ZKToast.h"
#include "tests/core/widgets/widget_fixture.h"

namespace tolvar::widget_testing {
namespace {

class ToastTest : public WidgetTest {
  protected:
    // Searches the direct children afresh on each call; the pointers are not owned and go stale
    // once a toast is removed.
    std::vector<ZKToast*> toasts() const {
        std::vector<ZKToast*> found;
        for (engine::Node* child : main->getChildren()) {
            if (auto* toast = dynamic_cast<ZKToast*>(child)) found.push_back(toast);
        }
        return found;
    }
};

TEST_F(ToastTest, LivesTwoSecondsAboveTheScreens) {
    start();
    main->showToast("请输入手机号");
    frame();
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts()[0]->getLocalZOrder(), 3);
    EXPECT_EQ(main->getMsgBox(), nullptr);
    driver->pump(1.9);
    EXPECT_TRUE(driver->hasText("请输入手机号"));
    // Together with the 1.9 above this passes the two second mark at 2.05.
    driver->pump(0.15);
    EXPECT_FALSE(driver->hasText("请输入手机号"));
    EXPECT_TRUE(toasts().empty());
}

TEST_F(ToastTest, ATouchRemovesItAtOnceAndDoesNotReachTheScreen) {
    start();
    main->showToast("密码错误");
    frame();
    // The screen's button lies right under the toast.
    ASSERT_TRUE(driver->tap({CENTER_X, CENTER_Y}).ok());
    EXPECT_TRUE(toasts().empty());
    EXPECT_FALSE(driver->hasText("密码错误"));
    // TapScreen counts a touch when it ends, so 0 means the toast kept the tap to itself even
    // though that tap removed it.
    EXPECT_EQ(screen->taps, 0);
    // With the toast gone the screen takes touches again.
    ASSERT_TRUE(driver->tapText("屏幕按钮").ok());
    EXPECT_EQ(screen->taps, 1);
}

TEST_F(ToastTest, ATouchFarFromTheBoxAlsoRemovesIt) {
    start();
    main->showToast("已复制");
    frame();
    ASSERT_TRUE(driver->tap({5, 5}).ok());
    EXPECT_TRUE(toasts().empty());
}

TEST_F(ToastTest, TwoToastsAreBothShownTheLaterOnTopAndEachEndsOnItsOwnTime) {
    start();
    main->showToast("第一条提示");
    driver->pump(0.5);
    main->showToast("第二条提示");
    frame();
    const std::vector<std::string> texts = driver->visibleTexts();
    const auto first = std::find(texts.begin(), texts.end(), "第一条提示");
    const auto second = std::find(texts.begin(), texts.end(), "第二条提示");
    ASSERT_NE(first, texts.end());
    ASSERT_NE(second, texts.end());
    // The text found earlier in the list belongs to the lower toast.
    EXPECT_LT(first, second);
    // The first toast is now about 2.05 s old and gone, the second about 1.55 s; another 0.5 s
    // ends that one too.
    driver->pump(1.55);
    EXPECT_FALSE(driver->hasText("第一条提示"));
    EXPECT_TRUE(driver->hasText("第二条提示"));
    driver->pump(0.5);
    EXPECT_FALSE(driver->hasText("第二条提示"));
}

struct SizeCase {
    float windowWidth;
    std::string text;
    bool wraps;
};

// GoogleTest finds this by argument-dependent lookup to name a failing case, so it has to stay in
// SizeCase's namespace.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.windowWidth << " px wide, " << (c.wraps ? "long" : "short") << " text";
}

class ToastSize : public ToastTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ToastSize, TheBoxFitsTheTextWithItsMarginsAndLongTextWraps) {
    const SizeCase& c = GetParam();
    // Keeps the 16:9 shape: 1080 gives 1920 and 540 gives 960.
    start({c.windowWidth, c.windowWidth * 16 / 9});
    main->showToast(c.text);
    frame();
    ASSERT_EQ(toasts().size(), 1u);
    ZKToast* toast = toasts()[0];
    const engine::Size label = toast->getLabel()->getContentSize();
    const engine::Size box = toast->getBackground()->getContentSize();
    EXPECT_EQ(toast->getLabel()->getLineCount() > 1, c.wraps);
    EXPECT_LE(label.width, 800 * SCALE + 0.5f);
    // The margins are 90 on each side and 70 above and below. The widest label, 800, makes a box
    // of 980 in a window of 1080.
    EXPECT_NEAR(box.width, label.width + 180 * SCALE, 0.01);
    EXPECT_NEAR(box.height, label.height + 140 * SCALE, 0.01);
    // Label and background may have different parents, so their centres are compared in world
    // coordinates.
    const engine::Rect boxRect = testing_support::worldRect(*toast->getBackground());
    const engine::Rect labelRect = testing_support::worldRect(*toast->getLabel());
    EXPECT_NEAR(boxRect.midX(), CENTER_X, 0.5);
    EXPECT_NEAR(boxRect.midY(), CENTER_Y, 0.5);
    EXPECT_NEAR(labelRect.midX(), boxRect.midX(), 0.5);
    EXPECT_NEAR(labelRect.midY(), boxRect.midY(), 0.5);
    EXPECT_EQ(toast->getLabel()->getHorizontalAlignment(), engine::TextHAlignment::Left);
    EXPECT_EQ(toast->getLabel()->getColor(), engine::Rgb::white());
    EXPECT_EQ(toast->getBackground()->getColor(), COLOR_DARK);
}

const std::string kLong = "交易密码已连续输错五次，账户已被临时锁定，请于两小时后再试或通过找回密码重新设置";

// A text must wrap or not alike at both widths, since the label's limit scales too, from 800 to
// 400.
INSTANTIATE_TEST_SUITE_P(Texts, ToastSize,
                         ::testing::Values(SizeCase{1080, "请输入手机号", false}, SizeCase{1080, kLong, true},
                                           SizeCase{540, "请输入手机号", false}, SizeCase{540, kLong, true}));

}  // namespace
}  // namespace tolvar::widget_testing
