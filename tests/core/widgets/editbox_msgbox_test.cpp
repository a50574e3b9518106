/*
 * Drives the login-password message box twice: through its buttons, and through its measurements.
 * The first test types into the field by way of the recording host's dialog, presses a button and
 * compares the one recorded press, which carries the code, the field's verdict and the raw text.
 * The second opens the box in two window sizes, with and without a title, and rebuilds the panel
 * height from its parts. Both open it through show(), so a window has to be started first.
 */
#include <string>
#include <vector>

#include "core/widgets/JQEditBoxImpl.h"
#include "core/widgets/ZKMsgBox.h"
#include "tests/core/widgets/editbox_fixture.h"

namespace tolvar::widget_testing {
namespace {

// The message box that asks for the login password.
class PasswordBox : public EditBoxTest {
  protected:
    ZKMsgBox* show(const std::string& title = "") {
        ZKMsgBox* box = main->showMsgBox(MSG_PASSWORD, title, "请输入登录密码", "确定", "取消", "");
        recordPresses(box);
        frame();
        return box;
    }
};

struct PasswordCase {
    std::string typed;  // empty: nothing typed
    std::string button;
    MsgBoxPress press;
};

TEST_F(PasswordBox, TheButtonsReportTheFieldsVerdictAndText) {
    const std::vector<PasswordCase> cases{
        {"", "确定", {ZKMsgBox::kOkCode, "请输入6-20位字母、数字和符号", ""}},
        {"abc", "确定", {ZKMsgBox::kOkCode, "请输入6-20位字母、数字和符号", "abc"}},
        {"secret12", "确定", {ZKMsgBox::kOkCode, "", "secret12"}},
        {"secret12", "取消", {ZKMsgBox::kCancelCode, "", "secret12"}},
    };
    startTypingThroughHost();
    for (const PasswordCase& c : cases) {
        SCOPED_TRACE("typed \"" + c.typed + "\", pressed " + c.button);
        // The recorder keeps appending, so without this the second case would be compared with two
        // presses.
        presses.clear();
        ZKMsgBox* box = show();
        ASSERT_NE(box, nullptr);
        if (!c.typed.empty()) {
            ASSERT_TRUE(driver->tapText("登录密码").ok());
            ASSERT_TRUE(driver->typeText(c.typed).ok());
            // The text is masked with one asterisk per byte here: "secret12" must show as eight.
            EXPECT_TRUE(driver->hasText(std::string(c.typed.size(), '*')));
        }
        ASSERT_TRUE(driver->tapText(c.button).ok());
        EXPECT_EQ(presses, std::vector<MsgBoxPress>{c.press});
        EXPECT_EQ(main->getMsgBox(), nullptr);
    }
}

TEST_F(PasswordBox, TheFramedFieldSitsBelowTheMessage) {
    for (const engine::Size window : {engine::Size{1080, 1920}, engine::Size{540, 960}}) {
        SCOPED_TRACE(std::to_string(window.width));
        start(window);
        for (const std::string title : {"", "提示"}) {
            ZKMsgBox* box = show(title);
            ASSERT_NE(box, nullptr);
            JQEditBox* field = box->getPwdField();
            ASSERT_NE(field, nullptr);
            // Read after start(window), so the expected lengths belong to the window now open.
            const float s = SCALE;
            const float width = box->getPanel()->getContentSize().width;
            EXPECT_EQ(field->getInputType(), EDIT_LOGIN_PWD);
            EXPECT_EQ(field->getPlaceHolder(), "登录密码");
            EXPECT_EQ(field->getImpl()->dialogRequest().hAlignment, JQEditBox::ALIGN_LEFT);
            EXPECT_EQ(field->getParent(), box->getPanel());
            EXPECT_FLOAT_EQ(field->getContentSize().width, width - 120 * s);
            EXPECT_FLOAT_EQ(field->getContentSize().height, 80 * s);
            EXPECT_EQ(field->getPosition(), (engine::Vec2{60 * s, 50 * s}));
            EXPECT_FLOAT_EQ(box->getMessageLabel()->getPositionY(), 170 * s);

            // 170 up to the message, the message itself, and 80 above it; a title adds its own
            // height and a gap of 30.
            float height = 80 * s + box->getMessageLabel()->getContentSize().height + 170 * s;
            for (engine::Node* child : box->getPanel()->getChildren()) {
                auto* label = dynamic_cast<engine::Label*>(child);
                if (label != nullptr && label->getString() == "提示")
                    height += 30 * s + label->getContentSize().height;
            }
            EXPECT_FLOAT_EQ(box->getPanel()->getContentSize().height, height);
            EXPECT_TRUE(driver->hasText("确定"));
            EXPECT_TRUE(driver->hasText("取消"));
            EXPECT_TRUE(driver->hasText("登录密码"));
            // The old box has to go before the next title is tried, or its texts could satisfy the
            // hasText checks.
            main->removeMsgBox();
            frame();
        }
        // Ends this window's run by hand so that the next size starts afresh. The framework calls
        // TearDown() again after the test, so it has to bear a second call.
        TearDown();
    }
}

}  // namespace
}  // namespace tolvar::widget_testing
