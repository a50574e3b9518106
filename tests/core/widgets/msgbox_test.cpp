/*
 * Opens message boxes through the navigator of a running headless app, taps them as a user would,
 * and checks which code comes back, which box the navigator still holds and whether the screen
 * underneath was touched. The app has to be started before show() is called, which then puts up a
 * box, has its presses recorded and steps a frame so that the box can be found and tapped. The
 * layout tests read the positions of panel, labels and buttons instead, and run the same checks at
 * two window widths.
 */
#include <ostream>

#include "core/widgets/ZKMsgBox.h"
#include "engine/scene/Sprite.h"
#include "tests/core/widgets/widget_fixture.h"

namespace tolvar::widget_testing {
namespace {

// Looks at direct children of the box and not deeper. Both tag and title are compared because the
// cancel button and the close cross share code 1 and differ just in their title. Gives null when
// nothing matches, so callers check before using it.
engine::Button* buttonTagged(ZKMsgBox& box, int tag, const std::string& title) {
    for (engine::Node* child : box.getChildren()) {
        auto* button = dynamic_cast<engine::Button*>(child);
        if (button != nullptr && button->getTag() == tag && button->getTitleText() == title) return button;
    }
    return nullptr;
}

class MsgBoxTest : public WidgetTest {
  protected:
    // The cancel title is handed over for every kind, so whether a cancel button appears is
    // decided by the kind and not by a missing text.
    ZKMsgBox* show(ZKMSG kind, const std::string& title = "提示", const std::string& text = "网络无法连接",
                   const std::string& icon = "") {
        ZKMsgBox* box = main->showMsgBox(kind, title, text, "确定", "取消", icon);
        recordPresses(box);
        frame();
        return box;
    }
    // The close cross of an icon box: the transparent button over the cross picture.
    static engine::Button* crossOf(ZKMsgBox& box) { return buttonTagged(box, ZKMsgBox::kCancelCode, ""); }
};

// One press on one kind of box, and the code the callback should get for it.
struct KindCase {
    ZKMSG kind;
    // A button title, or "" for the close cross.
    std::string press;
    int code;
};

// gtest finds this through the argument's type, so it must stay in the same namespace as KindCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << "kind " << c.kind << ", press " << (c.press.empty() ? "the cross" : "a button") << ", code "
        << c.code;
}

class MsgBoxKinds : public MsgBoxTest, public ::testing::WithParamInterface<KindCase> {};

// Follows a box through its life: held by the navigator, pressed once, reported once and gone. The
// box pointer is not used after the tap, since the press closes it.
TEST_P(MsgBoxKinds, EachButtonReportsItsCodeOnceAndClosesTheBox) {
    start();
    const KindCase& c = GetParam();
    ZKMsgBox* box = show(c.kind);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(main->getMsgBox(), box);
    EXPECT_EQ(box->getParent(), main);
    EXPECT_EQ(box->getLocalZOrder(), 3);

    if (c.press.empty()) {
        // The cross has no title to search for, so it is tapped at the centre of its button.
        engine::Button* cross = crossOf(*box);
        ASSERT_NE(cross, nullptr);
        ASSERT_TRUE(driver->tap(centreOf(*cross)).ok());
    } else {
        ASSERT_TRUE(driver->tapText(c.press).ok());
    }
    driver->pump(0.1);

    // Exactly one report, and an ASSERT because the next lines read the first entry.
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].code, c.code);
    EXPECT_EQ(presses[0].message, "");
    EXPECT_EQ(presses[0].input, "");
    EXPECT_EQ(main->getMsgBox(), nullptr);
    EXPECT_FALSE(driver->hasText("网络无法连接"));
    // The tap must not fall through to the screen, even though the box closes on that same tap.
    EXPECT_EQ(screen->taps, 0);
}

// OK reports 0 in each kind; cancel and the cross both report 1, so a caller can treat closing an
// icon box as a refusal.
INSTANTIATE_TEST_SUITE_P(Buttons, MsgBoxKinds,
                         ::testing::Values(KindCase{MSG_NOTICE, "确定", 0}, KindCase{MSG_CONFIRM, "确定", 0},
                                           KindCase{MSG_CONFIRM, "取消", 1}, KindCase{MSG_ICON, "确定", 0},
                                           KindCase{MSG_ICON, "", 1}));

struct ButtonsCase {
    ZKMSG kind;
    bool cancelShown;
    bool crossShown;
};

void PrintTo(const ButtonsCase& c, std::ostream* os) {
    *os << "kind " << c.kind;
}

class MsgBoxButtons : public MsgBoxTest, public ::testing::WithParamInterface<ButtonsCase> {};

// A confirm box has a button with the cancel code as well, yet crossOf() gives null for it because
// that button has a title.
TEST_P(MsgBoxButtons, KindDecidesTheButtons) {
    start();
    const ButtonsCase& c = GetParam();
    ZKMsgBox* box = show(c.kind, "提示", "网络无法连接", c.kind == MSG_ICON ? "img/icon_idcard.png" : "");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(driver->hasText("确定"));
    EXPECT_EQ(driver->hasText("取消"), c.cancelShown);
    EXPECT_EQ(crossOf(*box) != nullptr, c.crossShown);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MsgBoxButtons,
                         ::testing::Values(ButtonsCase{MSG_NOTICE, false, false},
                                           ButtonsCase{MSG_CONFIRM, true, false},
                                           ButtonsCase{MSG_ICON, false, true}));

TEST_F(MsgBoxTest, ABoxWithoutCallbackStillClosesOnItsButton) {
    start();
    // Calls showMsgBox directly, because show() would attach the recorder and the box would no
    // longer be without a callback.
    ASSERT_NE(main->showMsgBox(MSG_CONFIRM, "", "确认退出？", "退出", "留下", ""), nullptr);
    frame();
    ASSERT_TRUE(driver->tapText("留下").ok());
    EXPECT_EQ(main->getMsgBox(), nullptr);
    EXPECT_FALSE(driver->hasText("确认退出？"));
}

// The back key is used up by the box: it closes without reporting a code, and the screen stays
// instead of being left.
TEST_F(MsgBoxTest, BackKeyClosesTheBoxWithoutCallingBackAndKeepsTheScreen) {
    start();
    ASSERT_NE(show(MSG_CONFIRM), nullptr);
    driver->pressBack();
    driver->pump(0.3);
    EXPECT_TRUE(presses.empty());
    EXPECT_EQ(main->getMsgBox(), nullptr);
    EXPECT_FALSE(driver->hasText("网络无法连接"));
    EXPECT_EQ(main->getCurLayer(), screen);
}

TEST_F(MsgBoxTest, TouchesOutsideThePanelDoNotReachTheScreen) {
    start();
    ZKMsgBox* box = show(MSG_NOTICE);
    ASSERT_NE(box, nullptr);
    // The screen's button lies under the panel; a corner of the window is outside everything.
    ASSERT_TRUE(driver->tap({CENTER_X, CENTER_Y}).ok());
    // Neither the panel nor the area around it closes the box, so a user has to press a button or
    // the back key.
    ASSERT_TRUE(driver->tap({10, 10}).ok());
    EXPECT_EQ(screen->taps, 0);
    EXPECT_TRUE(presses.empty());
    EXPECT_EQ(main->getMsgBox(), box);

    ASSERT_TRUE(driver->tapText("确定").ok());
    // With the box gone the screen's button hears the tap, which shows that the box was what kept
    // the earlier ones away.
    ASSERT_TRUE(driver->tapText("屏幕按钮").ok());
    EXPECT_EQ(screen->taps, 1);
}

// The navigator holds one box, the latest. When that closes it holds none and does not go back to
// the first, although the first is still on the screen and still works.
TEST_F(MsgBoxTest, ASecondBoxLiesOnTopAndIsTheOneHeld) {
    start();
    ZKMsgBox* first = show(MSG_NOTICE, "提示", "第一条");
    ZKMsgBox* second = show(MSG_CONFIRM, "提示", "第二条");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(main->getMsgBox(), second);
    // A notice has no cancel button, so this text belongs to the second box. After it has closed,
    // the OK button that is left belongs to the first.
    ASSERT_TRUE(driver->tapText("取消").ok());
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].code, 1);
    // The first box stays, and is no longer the one the back key closes.
    EXPECT_TRUE(driver->hasText("第一条"));
    EXPECT_EQ(main->getMsgBox(), nullptr);
    ASSERT_TRUE(driver->tapText("确定").ok());
    EXPECT_FALSE(driver->hasText("第一条"));
    EXPECT_EQ(screen->taps, 0);
}

// The callback runs while the first box is closing. If closing cleared the held box afterwards
// without regard to which one it is, the new box would stay visible but the back key could not
// close it.
TEST_F(MsgBoxTest, ACallbackThatShowsTheNextBoxKeepsIt) {
    start();
    ZKMsgBox* first = show(MSG_CONFIRM, "提示", "删除这张卡？");
    ASSERT_NE(first, nullptr);
    ZKMsgBox* next = nullptr;
    first->callback = [&](int, const std::string&, const std::string&) {
        next = main->showMsgBox(MSG_NOTICE, "提示", "已删除", "好的", "", "");
    };
    ASSERT_TRUE(driver->tapText("确定").ok());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(main->getMsgBox(), next);
    EXPECT_TRUE(driver->hasText("已删除"));
    EXPECT_FALSE(driver->hasText("删除这张卡？"));
}

// The picture is decoration: failing to load it must not cost the user the message or leave the
// caller with null.
TEST_F(MsgBoxTest, AMissingIconPictureStillShowsTheBoxAndItsMessage) {
    start();
    ZKMsgBox* box = main->showMsgBox(MSG_ICON, "提示", "文本", "确定", "", "img/no_such_icon.png");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(main->getMsgBox(), box);
    EXPECT_EQ(box->getMessageLabel()->getString(), "文本");
}

TEST_F(MsgBoxTest, IconBoxMessageIsLeftAlignedOthersCentred) {
    start();
    ZKMsgBox* icon = show(MSG_ICON, "实名认证", "请先完成实名认证\n再进行投资", "img/icon_idcard.png");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getMessageLabel()->getHorizontalAlignment(), engine::TextHAlignment::Left);
    // Opening another box does not remove the one before, so the icon box is taken away first.
    main->removeMsgBox();
    ZKMsgBox* notice = show(MSG_NOTICE, "提示", "两行\n文字");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getMessageLabel()->getHorizontalAlignment(), engine::TextHAlignment::Center);
}

// Geometry at two window widths, in design pixels (divided by SCALE).
class MsgBoxLayout : public MsgBoxTest, public ::testing::WithParamInterface<float> {
  protected:
    // The height follows from the width: 1080 gives 1920 and 540 gives 960. The app is started
    // here, so the layout tests open their box straight away.
    void SetUp() override { start({GetParam(), GetParam() * 16 / 9}); }
    // Turns measured pixels into design pixels, so one expected number serves both widths: at a
    // SCALE of 0.5, 425 measured pixels read as 850.
    static float design(float pixels) { return pixels / SCALE; }
};

TEST_P(MsgBoxLayout, AOneLineNoticeGetsTheMinimumPanelCentredWithItsButton) {
    ZKMsgBox* box = show(MSG_NOTICE, "", "网络无法连接");
    ASSERT_NE(box, nullptr);
    const engine::Rect panel = testing_support::worldRect(*box->getPanel());
    EXPECT_NEAR(design(panel.size.width), 850, 0.5);
    EXPECT_NEAR(design(panel.size.height), 300, 0.5);
    engine::Button* ok = buttonTagged(*box, 0, "确定");
    ASSERT_NE(ok, nullptr);
    const engine::Rect button = testing_support::worldRect(*ok);
    EXPECT_NEAR(design(button.size.width), 850, 0.5);
    EXPECT_NEAR(design(button.size.height), 140, 0.5);
    // The button hangs under the panel, and the two together are centred on the screen.
    EXPECT_NEAR(button.maxY(), panel.minY(), 0.5);
    // Panel and button are centred as a pair, 300 + 140 = 440 high. The panel's own middle
    // therefore lies 70 above the middle of the screen.
    EXPECT_NEAR((button.minY() + panel.maxY()) / 2, CENTER_Y, 0.5);
    EXPECT_NEAR(panel.midX(), CENTER_X, 0.5);
    // The untitled message is centred in the panel.
    const engine::Rect message = testing_support::worldRect(*box->getMessageLabel());
    EXPECT_NEAR(message.minY() - panel.minY(), panel.maxY() - message.maxY(), 0.5);
    // Without a title the message takes the middle font size; with one, as in the next test, the
    // small size.
    EXPECT_EQ(box->getMessageLabel()->getFontSize(), FS_MIDDLE);
}

TEST_P(MsgBoxLayout, ALongMessageWrapsToTheTextWidthAndTheBoxGrows) {
    const std::string longText =
        "您的账户存在异常登录记录，为保障资金安全，请尽快修改登录密码并重新绑定手机号码，"
        "如有疑问请致电客服热线";
    ZKMsgBox* box = show(MSG_NOTICE, "提示", longText);
    ASSERT_NE(box, nullptr);
    engine::Label* message = box->getMessageLabel();
    EXPECT_GT(message->getLineCount(), 1u);
    // The text width is 790, with half a pixel allowed for rounding.
    EXPECT_LE(design(message->getContentSize().width), 790.5);
    EXPECT_EQ(message->getFontSize(), FS_SMALL);
    const engine::Rect panel = testing_support::worldRect(*box->getPanel());
    EXPECT_GT(design(panel.size.height), 300);
    // Title above the message with the gap between, the pair centred.
    engine::Label* title = testing_support::labelsShowing(*box, "提示").at(0);
    const engine::Rect titleRect = testing_support::worldRect(*title);
    const engine::Rect messageRect = testing_support::worldRect(*message);
    EXPECT_NEAR(design(titleRect.minY() - messageRect.maxY()), 30, 0.5);
    EXPECT_NEAR(messageRect.minY() - panel.minY(), panel.maxY() - titleRect.maxY(), 0.5);
    // The fixed 160 is the margin above and below, 80 each, as the check before finds both equal.
    // A message 100 high with a title of 50 gives 160 + 100 + 30 + 50 = 340.
    EXPECT_NEAR(design(panel.size.height),
                160 + design(messageRect.size.height) + 30 + design(titleRect.size.height), 0.5);
}

TEST_P(MsgBoxLayout, ConfirmButtonsSplitTheWidthOkOnTheRight) {
    ZKMsgBox* box = show(MSG_CONFIRM);
    ASSERT_NE(box, nullptr);
    engine::Button* ok = buttonTagged(*box, 0, "确定");
    engine::Button* cancel = buttonTagged(*box, 1, "取消");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    const engine::Rect okRect = testing_support::worldRect(*ok);
    const engine::Rect cancelRect = testing_support::worldRect(*cancel);
    // Both buttons meet at the middle of the screen, each with half of the 850 panel width.
    EXPECT_NEAR(okRect.minX(), CENTER_X, 0.5);
    EXPECT_NEAR(cancelRect.maxX(), CENTER_X, 0.5);
    EXPECT_NEAR(design(okRect.size.width), 425, 0.5);
    EXPECT_NEAR(design(cancelRect.size.width), 425, 0.5);
    EXPECT_EQ(ok->getTitleColor(), COLOR_BLUE);
    EXPECT_EQ(ok->getTitleFontSize(), FS_MIDDLE);
}

TEST_P(MsgBoxLayout, IconBoxStacksIconTitleAndMessageWithTheCrossInItsCorner) {
    ZKMsgBox* box = show(MSG_ICON, "实名认证", "请先完成实名认证", "img/icon_idcard.png");
    ASSERT_NE(box, nullptr);
    const engine::Rect panel = testing_support::worldRect(*box->getPanel());
    const engine::Rect message = testing_support::worldRect(*box->getMessageLabel());
    const engine::Rect title =
        testing_support::worldRect(*testing_support::labelsShowing(*box, "实名认证").at(0));
    const engine::Sprite* icon = nullptr;
    // The icon has no name or tag to ask for, so it is found by its type among the panel's direct
    // children. With more than one sprite there, the last would be taken.
    for (engine::Node* child : box->getPanel()->getChildren()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) icon = sprite;
    }
    ASSERT_NE(icon, nullptr);
    const engine::Rect iconRect = testing_support::worldRect(*icon);
    // From bottom to top come message, title and icon, with 30 between neighbours. Heights of 60,
    // 50 and 120 give a panel of 160 + 60 + 30 + 50 + 30 + 120 = 450.
    EXPECT_NEAR(design(title.minY() - message.maxY()), 30, 0.5);
    EXPECT_NEAR(design(iconRect.minY() - title.maxY()), 30, 0.5);
    EXPECT_NEAR(message.minY() - panel.minY(), panel.maxY() - iconRect.maxY(), 0.5);
    EXPECT_NEAR(design(panel.size.height),
                160 + design(message.size.height) + 30 + design(title.size.height) + 30 +
                    design(iconRect.size.height),
                0.5);
    const engine::Rect cross = testing_support::worldRect(*crossOf(*box));
    EXPECT_NEAR(design(cross.size.width), 100, 0.5);
    EXPECT_NEAR(design(panel.maxX() - cross.maxX()), 40, 0.5);
    // The reference is the screen's middle plus half the panel height, not the panel's real top
    // edge. For a panel 400 high the cross ends 220 above the middle.
    EXPECT_NEAR(design(cross.maxY() - (CENTER_Y + panel.size.height / 2)), 20, 0.5);
}

// The second window is half as wide as the first, so a size written in plain pixels instead of
// scaled ones would fail at one of them.
INSTANTIATE_TEST_SUITE_P(Windows, MsgBoxLayout, ::testing::Values(1080.0f, 540.0f));

}  // namespace
}  // namespace tolvar::widget_testing
