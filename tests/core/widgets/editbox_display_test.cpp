/*
 * Checks what an edit box shows and which settings it would hand to the dialog, without ever
 * tapping a field. The display tests create fields that are not added to the screen and read their
 * labels and dialogRequest() directly. The render tests put fields on the screen, take a picture
 * and look at its pixels. In both groups start() comes first, because the field size and the fonts
 * follow the window.
 */
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/widgets/JQEditBoxImpl.h"
#include "core/widgets/ZKMsgBox.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "tests/core/widgets/editbox_fixture.h"

namespace tolvar::widget_testing {
namespace {

struct KindSettingsCase {
    int kind;
    int maxLength;  // as the field reports it
    // As the dialog gets it. The two limits part where there is none: the field reports 0 while
    // the request carries -1.
    int dialogMaxLength;
    std::string placeHolder;
    int inputMode;
    int inputFlag;
    int alignment;
};

// The table is built on the first call and shared afterwards. A new kind needs a row here to have
// its settings checked, as the test loops over these rows and not over the kinds themselves.
const std::vector<KindSettingsCase>& kindSettingsCases() {
    using B = JQEditBox;
    static const std::vector<KindSettingsCase> cases{
        {EDIT_MOBILE, 11, 11, "输入您的手机号", B::INPUT_PHONE, B::FLAG_CAPS_ALL, B::ALIGN_RIGHT},
        {EDIT_SMS_CODE, 6, 6, "输入您收到的验证码", B::INPUT_NUMERIC, B::FLAG_CAPS_ALL, B::ALIGN_RIGHT},
        {EDIT_LOGIN_PWD, 20, 20, "密码格式不对，6-20位字母、数字和符号", B::INPUT_SINGLE_LINE,
         B::FLAG_PASSWORD, B::ALIGN_RIGHT},
        {EDIT_RECHARGE_AMOUNT, 20, 20, "请输入您的充值金额", B::INPUT_DECIMAL, B::FLAG_CAPS_ALL,
         B::ALIGN_RIGHT},
        {EDIT_REAL_NAME, 30, 30, "请输入您的真实姓名", B::INPUT_SINGLE_LINE, B::FLAG_CAPS_ALL,
         B::ALIGN_RIGHT},
        {EDIT_ID_CARD, 18, 18, "请输入二代身份证号，18位数字", B::INPUT_SINGLE_LINE, B::FLAG_CAPS_ALL,
         B::ALIGN_RIGHT},
        {EDIT_PURCHASE_AMOUNT, 8, 8, "1000元起购", B::INPUT_NUMERIC, B::FLAG_CAPS_ALL, B::ALIGN_RIGHT},
        {EDIT_BUY_AMOUNT, 8, 8, "请输入买入金额", B::INPUT_NUMERIC, B::FLAG_CAPS_ALL, B::ALIGN_LEFT},
        {EDIT_TRADE_PWD, 6, 6, "请输入交易密码，默认为登录密码", B::INPUT_NUMERIC, B::FLAG_CAPS_ALL,
         B::ALIGN_RIGHT},
        {EDIT_BANK_CARD, 19, 19, "请输入您的银行卡号", B::INPUT_NUMERIC, B::FLAG_CAPS_ALL, B::ALIGN_RIGHT},
        {EDIT_BANK_BRANCH, 18, 18, "请输入您的开户行", B::INPUT_SINGLE_LINE, B::FLAG_CAPS_ALL,
         B::ALIGN_RIGHT},
        {EDIT_INVITE_CODE, 6, 6, "请输入6位数字", B::INPUT_NUMERIC, B::FLAG_CAPS_ALL, B::ALIGN_LEFT},
        {EDIT_SERVICE_CODE, 4, 4, "请向店员索取", B::INPUT_NUMERIC, B::FLAG_CAPS_ALL, B::ALIGN_LEFT},
        {EDIT_SHARE_CODE, 6, 6, "请输入6位数字", B::INPUT_NUMERIC, B::FLAG_CAPS_ALL, B::ALIGN_LEFT},
        // Beyond the table: the common settings and no limit.
        {14, 0, -1, "", B::INPUT_SINGLE_LINE, B::FLAG_CAPS_ALL, B::ALIGN_RIGHT},
    };
    return cases;
}

class EditBoxDisplay : public EditBoxTest {};

TEST_F(EditBoxDisplay, EachKindBringsItsKeyboardLimitPlaceholderAndAlignment) {
    start();
    for (const KindSettingsCase& c : kindSettingsCases()) {
        // All kinds run in one test, so the trace is what tells which one failed.
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        JQEditBox* field = JQEditBox::create(c.kind, INPUT_SZ);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->getInputType(), c.kind);
        EXPECT_EQ(field->getMaxLength(), c.maxLength);
        EXPECT_EQ(field->getPlaceHolder(), c.placeHolder);
        const EditTextDialogRequest request = field->getImpl()->dialogRequest();
        EXPECT_EQ(request.maxLength, c.dialogMaxLength);
        EXPECT_EQ(request.placeHolder, c.placeHolder);
        EXPECT_EQ(request.inputMode, c.inputMode);
        EXPECT_EQ(request.inputFlag, c.inputFlag);
        EXPECT_EQ(request.hAlignment, c.alignment);
        EXPECT_EQ(request.returnType, JQEditBox::RETURN_DEFAULT);
        // An empty text is not enough to show the placeholder: kind 14 has no placeholder string,
        // so it must report false.
        EXPECT_EQ(field->isShowingPlaceHolder(), !c.placeHolder.empty());
    }
}

// The text goes in through setText() and must come back from getText() unchanged; shown is what
// the label makes of it. For a masked field 密码ab is 8 bytes in UTF-8 but 4 characters, hence 4
// stars.
struct ShownCase {
    int kind;
    std::string text;
    std::string shown;
};

TEST_F(EditBoxDisplay, TheFieldShowsItsTextMaskedOrWithTheAmountSuffix) {
    start();
    const std::vector<ShownCase> cases{
        {EDIT_PURCHASE_AMOUNT, "5000", "5000元"},
        {EDIT_BUY_AMOUNT, "1000", "1000元"},
        {EDIT_RECHARGE_AMOUNT, "1000", "1000"},
        {EDIT_LOGIN_PWD, "abc123", "******"},
        // One star per character, not per byte.
        {EDIT_LOGIN_PWD, "密码ab", "****"},
        {EDIT_TRADE_PWD, "123456", "123456"},
        {EDIT_REAL_NAME, "张三", "张三"},
    };
    for (const ShownCase& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " text " + c.text);
        JQEditBox* field = JQEditBox::create(c.kind, INPUT_SZ);
        ASSERT_NE(field, nullptr);
        field->setText(c.text);
        // The suffix and the stars exist only in the displayed text; if they leaked into the
        // stored one, 5000元 would be sent as the amount.
        EXPECT_EQ(field->getText(), c.text);
        EXPECT_EQ(field->getDisplayedText(), c.shown);
        EXPECT_FALSE(field->isShowingPlaceHolder());
    }
}

TEST_F(EditBoxDisplay, TheEmptyTextShowsThePlaceholderAgain) {
    start();
    JQEditBox* field = JQEditBox::create(EDIT_PURCHASE_AMOUNT, INPUT_SZ);
    ASSERT_NE(field, nullptr);
    // Filled first, so that clearing has something to undo: neither the old digits nor a lone 元
    // may remain.
    field->setText("1000");
    field->setText("");
    EXPECT_EQ(field->getText(), "");
    EXPECT_EQ(field->getDisplayedText(), "");
    EXPECT_TRUE(field->isShowingPlaceHolder());
    EXPECT_EQ(field->getImpl()->getPlaceHolderLabel()->getString(), "1000元起购");
}

TEST_F(EditBoxDisplay, NullTextsAreIgnored) {
    start();
    JQEditBox* field = JQEditBox::create(EDIT_MOBILE, INPUT_SZ);
    ASSERT_NE(field, nullptr);
    field->setText("13812345678");
    // The cast makes this a char pointer. Null here leaves the old text alone, unlike a null
    // answer from the dialog, which empties the field.
    field->setText(static_cast<const char*>(nullptr));
    field->setPlaceHolder(static_cast<const char*>(nullptr));
    EXPECT_EQ(field->getText(), "13812345678");
    EXPECT_EQ(field->getPlaceHolder(), "输入您的手机号");
}

TEST_F(EditBoxDisplay, ThePasswordFlagMasksTheTextAlreadyThere) {
    start();
    JQEditBox* field = JQEditBox::create(EDIT_BANK_CARD, INPUT_SZ);
    ASSERT_NE(field, nullptr);
    field->setText("6222");
    // The flag arrives after the text, so the label has to be redone at once and not at the next
    // setText(). The stars cover the four digits, and the request picks up the new flag too.
    field->setInputFlag(JQEditBox::FLAG_PASSWORD);
    EXPECT_EQ(field->getDisplayedText(), "****");
    EXPECT_EQ(field->getImpl()->dialogRequest().inputFlag, JQEditBox::FLAG_PASSWORD);
}

TEST_F(EditBoxDisplay, LabelsFollowTheWindowFontAndColours) {
    // Half the design width, so the usual font size of 48 becomes 24.
    start({540, 960});
    JQEditBox* field = JQEditBox::create(EDIT_MOBILE, INPUT_SZ);
    ASSERT_NE(field, nullptr);
    field->setText("13812345678");
    const engine::Label* text = field->getImpl()->getTextLabel();
    const engine::Label* holder = field->getImpl()->getPlaceHolderLabel();
    EXPECT_EQ(text->getFontSize(), 24);
    EXPECT_EQ(holder->getFontSize(), 24);
    EXPECT_EQ(text->getColor(), (engine::Rgb{50, 50, 50}));
    EXPECT_EQ(holder->getColor(), (engine::Rgb{200, 200, 200}));
    EXPECT_EQ(holder->getOpacity(), 100);
    EXPECT_EQ(text->getAnchorPoint(), (engine::Vec2{0, 0.5f}));
    // The anchor is the middle of the label's left edge, so this puts the label 5 from the field's
    // left side and centres it vertically.
    EXPECT_EQ(text->getPosition(), (engine::Vec2{5, INPUT_SZ.height / 2}));

    field->setFont("Arial", 30);
    field->setFontColor(engine::Rgb{234, 73, 64});
    // Fetched again so that the checks do not rely on setFont() keeping the same label object. The
    // text must survive the change of font.
    text = field->getImpl()->getTextLabel();
    EXPECT_EQ(text->getFontSize(), 30);
    EXPECT_EQ(text->getString(), "13812345678");
    EXPECT_EQ(text->getColor(), (engine::Rgb{234, 73, 64}));
    // A size given by the caller is used as it stands, with no scaling for the small window, on
    // the label and in the request alike.
    EXPECT_EQ(field->getImpl()->dialogRequest().textFontSize, 30);
}

TEST_F(EditBoxDisplay, ALongTextStaysInsideTheField) {
    start();
    for (int alignment : {JQEditBox::ALIGN_LEFT, JQEditBox::ALIGN_RIGHT}) {
        SCOPED_TRACE("alignment " + std::to_string(alignment));
        JQEditBox* field = JQEditBox::create(EDIT_BANK_BRANCH, {300, INPUT_SZ.height});
        ASSERT_NE(field, nullptr);
        field->setTextHAlignment(alignment);
        // Nineteen full-width characters at size 48 would need about 900, three times the field's
        // width.
        field->setText("中国工商银行股份有限公司北京分行营业部");
        const engine::Label* text = field->getImpl()->getTextLabel();
        // The text may use 290 of the 300, and the height check makes sure it was not made to fit
        // by wrapping into lines taller than the field.
        EXPECT_LE(text->getContentSize().width, 290);
        EXPECT_LT(text->getContentSize().height, INPUT_SZ.height);
    }
}

// Pictures of fields drawn headless, left in the test temp folder for a look; a few pixels checked.
class EditBoxRender : public EditBoxTest {
  protected:
    // Dark pixels of the text colour inside the x range [from, to) of a field's middle row band.
    static int darkPixels(const engine::FrameImage& image, const JQEditBox& field, float from, float to) {
        // World coordinates count up from the bottom and image rows down from the top, so y is
        // flipped: a field from 500 to 670 in a picture 1920 high covers rows 1250 to 1420. from
        // and to are distances from the field's left edge.
        const engine::Rect rect = testing_support::worldRect(field);
        int count = 0;
        for (int y = static_cast<int>(image.height - rect.maxY()); y < image.height - rect.minY(); ++y) {
            for (int x = static_cast<int>(rect.minX() + from); x < rect.minX() + to; ++x) {
                const engine::Rgba p = image.pixel(x, y);
                // All three channels must be below 120. The text colour of 50 passes, the
                // placeholder's 200 does not, and neither does a strong red such as 234, 73, 64.
                if (p.r < 120 && p.g < 120 && p.b < 120) ++count;
            }
        }
        return count;
    }
};

TEST_F(EditBoxRender, TextSitsOnTheAlignedSidePlaceholderIsPale) {
    start({1080, 1920});
    // A white ground from y 900 to 1800 behind all four fields, added before them, so that dark
    // pixels can come only from what the fields draw.
    auto* strip = engine::ColorLayer::create({255, 255, 255, 255}, SCREEN_W, 900);
    ASSERT_NE(strip, nullptr);
    strip->setPosition(0, 900);
    screen->addChild(strip);
    // The fields stand 200 apart and are 170 high, which leaves 30 between them and keeps one
    // field's text out of another's count.
    JQEditBox* right = addField(EDIT_MOBILE, {300, 1500});
    JQEditBox* left = addField(EDIT_BUY_AMOUNT, {300, 1300});
    JQEditBox* masked = addField(EDIT_LOGIN_PWD, {300, 1100});
    JQEditBox* empty = addField(EDIT_REAL_NAME, {300, 900});
    ASSERT_TRUE(right && left && masked && empty);
    right->setText("13812345678");
    left->setText("5000");
    masked->setText("abc123");

    const engine::FrameImage image = shoot("editboxes");
    ASSERT_FALSE(image.empty());
    const float w = INPUT_SZ.width;
    // With w at 720, the right-aligned text must touch 360 to 720 and stay out of 0 to 240. The
    // strip between is left unchecked, as glyph widths may vary.
    EXPECT_GT(darkPixels(image, *right, w / 2, w), 0);
    EXPECT_EQ(darkPixels(image, *right, 0, w / 3), 0);
    EXPECT_GT(darkPixels(image, *left, 0, w / 3), 0);
    EXPECT_EQ(darkPixels(image, *left, w / 2, w), 0);
    EXPECT_GT(darkPixels(image, *masked, w / 2, w), 0);
    // The placeholder is drawn, but pale.
    EXPECT_EQ(darkPixels(image, *empty, 0, w), 0);
    // No dark pixels would also be the result if nothing were drawn, so the placeholder is looked
    // for separately along one row through the middle of its label.
    const engine::Rect holder = testing_support::worldRect(*empty->getImpl()->getPlaceHolderLabel());
    bool drawn = false;
    for (int x = static_cast<int>(holder.minX()); x < holder.maxX() && !drawn; ++x) {
        const engine::Rgba p = image.pixel(x, static_cast<int>(image.height - holder.midY()));
        // White is 255; grey 200 at opacity 100 of 255 blends to about 233, so a limit of 250
        // catches even this faint text.
        drawn = p.r < 250;
    }
    EXPECT_TRUE(drawn);
}

TEST_F(EditBoxRender, ThePasswordBoxFramesItsField) {
    start({540, 960});
    ZKMsgBox* box = main->showMsgBox(MSG_PASSWORD, "提示", "请输入登录密码", "确定", "取消", "");
    ASSERT_NE(box, nullptr);
    box->getPwdField()->setText("secret12");
    const engine::FrameImage image = shoot("password_box");
    ASSERT_FALSE(image.empty());
    // Looks in the left third, so the stars have to begin near the left side of the box's field.
    EXPECT_GT(darkPixels(image, *box->getPwdField(), 0, box->getPwdField()->getContentSize().width / 3), 0);
    // The frame's edge, in the few pixels around the field's left side, is darker than the panel.
    const engine::Rect field = testing_support::worldRect(*box->getPwdField());
    // Starts at white and keeps the lowest red value of six pixels, from 3 left of the field's
    // edge to 2 right of it. For an edge at 100 these are 97 to 102, which allows for rounding and
    // for a thin frame line.
    int darkest = 255;
    for (int x = static_cast<int>(field.minX()) - 3; x <= static_cast<int>(field.minX()) + 2; ++x)
        darkest = std::min<int>(darkest, image.pixel(x, static_cast<int>(image.height - field.midY())).r);
    EXPECT_LT(darkest, 230);
}

}  // namespace
}  // namespace tolvar::widget_testing
