#include <cstdlib>

#include "core/widgets/ZKDButton.h"
#include "core/widgets/ZKMsgBox.h"
#include "core/widgets/ZKSwitch.h"
#include "core/widgets/ZKTextBtn.h"
#include "core/widgets/ZKToast.h"
#include "engine/scene/Layer.h"
#include "tests/core/widgets/widget_fixture.h"

namespace tolvar::widget_testing {
namespace {

// Pictures of the popups and buttons drawn headless, with a few pixels checked; the PNGs are left in
// the test temp folder for a look.
class RenderTest : public WidgetTest {
  protected:
    // Scene point (y up) to image pixel (y down).
    static engine::Rgba at(const engine::FrameImage& image, engine::Vec2 p) {
        return image.pixel(static_cast<int>(p.x), static_cast<int>(image.height - 1 - p.y));
    }
};

bool near(engine::Rgba pixel, engine::Rgb colour, int tolerance = 6) {
    return std::abs(pixel.r - colour.r) <= tolerance && std::abs(pixel.g - colour.g) <= tolerance &&
           std::abs(pixel.b - colour.b) <= tolerance;
}

TEST_F(RenderTest, MessageBoxes) {
    start({540, 960});
    const engine::Rgba screenPixel = at(driver->capture(), {20, 300});
    ZKMsgBox* box = main->showMsgBox(MSG_CONFIRM, "提示", "确定要退出登录吗？", "确定", "取消", "");
    ASSERT_NE(box, nullptr);
    engine::FrameImage image = shoot("msgbox_confirm");
    ASSERT_FALSE(image.empty());
    const engine::Rect panel = testing_support::worldRect(*box->getPanel());
    // A white panel over a slightly darkened screen.
    EXPECT_TRUE(near(at(image, {panel.midX(), panel.minY() + 10}), COLOR_WHITE));
    const engine::Rgba shaded = at(image, {20, 300});
    EXPECT_LT(shaded.r, screenPixel.r);
    EXPECT_GT(shaded.r, screenPixel.r - 20);
    main->removeMsgBox();

    ZKMsgBox* notice = main->showMsgBox(MSG_NOTICE, "", "网络无法连接", "确定", "", "");
    ASSERT_NE(notice, nullptr);
    image = shoot("msgbox_notice");
    const engine::Rect noticePanel = testing_support::worldRect(*notice->getPanel());
    EXPECT_TRUE(near(at(image, {noticePanel.midX(), noticePanel.maxY() - 10}), COLOR_WHITE));
    EXPECT_FALSE(near(at(image, {noticePanel.midX(), noticePanel.maxY() + 10}), COLOR_WHITE))
        << "the panel ends where the screen shows again";
    main->removeMsgBox();

    ZKMsgBox* icon = main->showMsgBox(MSG_ICON, "实名认证", "为了您的资金安全，\n请先完成实名认证后再投资",
                                      "立即认证", "", "img/icon_idcard.png");
    ASSERT_NE(icon, nullptr);
    image = shoot("msgbox_icon");
    // The message is drawn: its rectangle holds dark text pixels on the white panel.
    const engine::Rect text = testing_support::worldRect(*icon->getMessageLabel());
    int inked = 0;
    for (float y = text.minY() + 1; y < text.maxY() - 1; y += 2) {
        for (float x = text.minX(); x < text.maxX(); x += 2)
            inked += near(at(image, {x, y}), COLOR_WHITE, 60) ? 0 : 1;
    }
    EXPECT_GT(inked, 10);
}

TEST_F(RenderTest, Toast) {
    start({540, 960});
    main->showToast("请输入正确的手机号");
    engine::FrameImage image = shoot("toast");
    ASSERT_FALSE(image.empty());
    // The dark box in the middle, with white text inside it.
    bool whiteText = false;
    for (int x = 0; x < image.width; ++x) {
        if (near(image.pixel(x, image.height / 2), COLOR_WHITE, 30)) whiteText = true;
    }
    EXPECT_TRUE(whiteText);
    EXPECT_TRUE(near(at(image, {CENTER_X, CENTER_Y + 30 * SCALE + 25 * SCALE}), COLOR_DARK, 10));
    main->showToast("交易密码已连续输错五次，账户已被临时锁定，请于两小时后再试或通过找回密码重新设置");
    const engine::FrameImage longImage = shoot("toast_long");
    // The long text wraps, so its box is taller than the one-line box.
    const auto darkRows = [](const engine::FrameImage& shot) {
        int rows = 0;
        for (int y = 0; y < shot.height; ++y)
            rows += near(shot.pixel(shot.width / 2 - 200 * SCALE, y), COLOR_DARK, 10) ? 1 : 0;
        return rows;
    };
    EXPECT_GT(darkRows(image), 0);
    EXPECT_GT(darkRows(longImage), darkRows(image) + 20 * SCALE);
}

TEST_F(RenderTest, Buttons) {
    start({540, 1200});
    // A sheet of the screen's background colour over the screen's own button.
    engine::ColorLayer* sheet = engine::ColorLayer::create({COLOR_BG, 255});
    ASSERT_NE(sheet, nullptr);
    screen->addChild(sheet, 4);
    float y = SCREEN_H - TOP_H - 100 * SCALE;
    auto put = [&](engine::Node* node) {
        ASSERT_NE(node, nullptr);
        node->setPosition(CENTER_X, y);
        sheet->addChild(node);
        y -= node->getContentSize().height + 30 * SCALE;
    };
    engine::Button* red = ZKUtils::createRedBtnRound("立即购买", {});
    put(red);
    engine::Button* orange = ZKUtils::createOrangeBtnRound("完成", {});
    put(orange);
    engine::Button* disabled = ZKUtils::createRedBtnRound("已售罄", {});
    disabled->setEnabled(false);
    put(disabled);
    put(ZKUtils::createRedBtnRect("获取验证码", {360 * SCALE, 120 * SCALE}, FS_SMALL));
    put(ZKTextBtn::create(ZKBTN_BLUE, "忘记密码？", FS_SMALL));
    put(ZKTextBtn::create(ZKBTN_RED, "《Tolvar服务协议》", FS_SMALL));
    put(ZKTextBtn::create(ZKBTN_SILVER, "我没有分享码>>", FS_MIDDLE));
    put(ZKDButton::create("img/bot_btn1.png", "img/bot_btn1_s.png"));
    // A filter bar: three segments with arrows, the middle one selected, and a plain switch.
    const engine::Size segment{337 * SCALE, 100 * SCALE};
    const char* titles[] = {"全部", "投资", "充值"};
    for (int i = 0; i < 3; ++i) {
        ZKSwitch* sw = ZKSwitch::create(static_cast<SWITCHTYPE>(i), ZKBTN_WHITE, titles[i], segment, true);
        ASSERT_NE(sw, nullptr);
        sw->setPosition(CENTER_X + (i - 1) * segment.width, y);
        if (i == 1) sw->setSelected(true, "");
        sheet->addChild(sw);
    }
    y -= segment.height + 30 * SCALE;
    ZKSwitch* plain = ZKSwitch::create(SWITCH_LEFT, ZKBTN_WHITE, "提现", {488 * SCALE, 100 * SCALE}, false);
    put(plain);
    engine::FrameImage image = shoot("buttons");
    ASSERT_FALSE(image.empty());
    // The plain switch is white with a red title.
    const engine::Rect plainRect = testing_support::worldRect(*plain);
    EXPECT_TRUE(near(at(image, {plainRect.minX() + 30 * SCALE, plainRect.midY()}), COLOR_WHITE));
    // Left of their titles the buttons show their colours; the disabled one is grey.
    const auto leftOf = [&](const engine::Node* button) {
        const engine::Rect rect = testing_support::worldRect(*button);
        return at(image, {rect.minX() + 0.1f * rect.size.width, rect.midY()});
    };
    EXPECT_TRUE(near(leftOf(red), COLOR_RED, 20));
    EXPECT_TRUE(near(leftOf(orange), COLOR_ORANGE, 20));
    const engine::Rgba grey = leftOf(disabled);
    EXPECT_NEAR(grey.r, grey.g, 12);
    EXPECT_NEAR(grey.g, grey.b, 12);
}

}  // namespace
}  // namespace tolvar::widget_testing
