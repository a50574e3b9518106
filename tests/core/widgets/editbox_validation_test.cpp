/*
 * Checks which texts each kind of edit box accepts, and how the regex helper matches. A table
 * pairs a kind and a text with the message checkValidation() has to return, and one test walks it
 * with a new field for each row. The mobile rule is also called without a field. The regex tests
 * cover anchors, broken patterns, a zero byte inside the text, and matching by bytes under a UTF-8
 * locale, which is switched on for the whole process and then put back.
 */
#include <clocale>
#include <string>
#include <vector>

#include "core/widgets/JQRegex.h"
#include "tests/core/widgets/editbox_fixture.h"

namespace tolvar::widget_testing {
namespace {

// An empty message means the text is accepted; otherwise the whole message has to be equal.
struct ValidationCase {
    int kind;
    std::string text;
    std::string message;
};

// Counts pieces, not bytes: repeat("密", 7) is 21 bytes in UTF-8, one more than a login password
// may have. Zero times gives an empty string.
std::string repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Rows sit on both sides of a limit where a kind has one, and the units differ: the login password
// counts bytes, while ten Chinese characters still pass as a real name and eleven do not. Empty
// text is judged per kind too: EDIT_PURCHASE_AMOUNT accepts it, EDIT_BUY_AMOUNT does not.
const std::vector<ValidationCase>& validationCases() {
    static const std::vector<ValidationCase> cases{
        {EDIT_MOBILE, "", "手机号码不能为空"},
        {EDIT_MOBILE, "13812345678", ""},
        {EDIT_MOBILE, "23812345678", "请输入正确的手机号"},
        {EDIT_MOBILE, "1381234567", "请输入正确的手机号"},
        {EDIT_MOBILE, "138123456789", "请输入正确的手机号"},
        {EDIT_MOBILE, "1381234567a", "请输入正确的手机号"},

        {EDIT_SMS_CODE, "", "请输入短信验证码"},
        {EDIT_SMS_CODE, "123456", ""},
        {EDIT_SMS_CODE, "12345", "请输入六位的短信验证码"},
        {EDIT_SMS_CODE, "1234567", "请输入六位的短信验证码"},
        {EDIT_SMS_CODE, "12345a", "请输入六位的短信验证码"},

        {EDIT_LOGIN_PWD, "", "请输入6-20位字母、数字和符号"},
        {EDIT_LOGIN_PWD, "abcde", "请输入6-20位字母、数字和符号"},
        {EDIT_LOGIN_PWD, "abc12!", ""},
        {EDIT_LOGIN_PWD, repeat("a", 20), ""},
        {EDIT_LOGIN_PWD, repeat("a", 21), "请输入6-20位字母、数字和符号"},
        // Bytes, not characters: two Chinese characters are six bytes.
        {EDIT_LOGIN_PWD, "密码", ""},
        {EDIT_LOGIN_PWD, repeat("密", 7), "请输入6-20位字母、数字和符号"},

        {EDIT_RECHARGE_AMOUNT, "", "请输入正确的金额"},
        {EDIT_RECHARGE_AMOUNT, "abc", ""},

        {EDIT_REAL_NAME, "", "请输入姓名"},
        {EDIT_REAL_NAME, "张", "请输入中文姓名"},
        {EDIT_REAL_NAME, "张三", ""},
        {EDIT_REAL_NAME, "abc", "请输入中文姓名"},
        {EDIT_REAL_NAME, "abcd", "请输入中文姓名"},
        {EDIT_REAL_NAME, "张三a", "请输入中文姓名"},
        {EDIT_REAL_NAME, "张 三", "请输入中文姓名"},
        {EDIT_REAL_NAME, "阿依·古丽", ""},
        {EDIT_REAL_NAME, repeat("张", 10), ""},
        {EDIT_REAL_NAME, repeat("张", 11), "名字不能超过10个字"},
        // Hangul starts with the byte 0xEA, outside the bracket.
        {EDIT_REAL_NAME, "김철수", "请输入中文姓名"},
        // Four-byte characters start with 0xF0; six of them are twelve UTF-16 units.
        {EDIT_REAL_NAME, repeat("😀", 2), "请输入中文姓名"},
        {EDIT_REAL_NAME, repeat("😀", 6), "名字不能超过10个字"},

        {EDIT_ID_CARD, "", "请输入身份证号"},
        {EDIT_ID_CARD, "11010119900307123", "请输入18位身份证号"},
        {EDIT_ID_CARD, "11010119900307123X", ""},
        {EDIT_ID_CARD, "110101199003071234", ""},
        {EDIT_ID_CARD, "110101-19900307123", "请输入正确的身份证号码"},
        {EDIT_ID_CARD, "1101011990030712345", "请输入18位身份证号"},
        // Fifteen digits and one Chinese character are eighteen bytes.
        {EDIT_ID_CARD, "110101199003071号", "请输入正确的身份证号码"},

        {EDIT_PURCHASE_AMOUNT, "", ""},
        {EDIT_PURCHASE_AMOUNT, "5", ""},
        {EDIT_PURCHASE_AMOUNT, "12345678", ""},
        {EDIT_PURCHASE_AMOUNT, "123456789", "请输入正确的金额"},
        {EDIT_PURCHASE_AMOUNT, "12.5", "请输入正确的金额"},

        {EDIT_BUY_AMOUNT, "", "请输入正确的金额"},
        {EDIT_BUY_AMOUNT, "5", ""},
        {EDIT_BUY_AMOUNT, "123456789", "请输入正确的金额"},
        {EDIT_BUY_AMOUNT, "-5", "请输入正确的金额"},

        {EDIT_TRADE_PWD, "", "请输入正确的交易密码"},
        {EDIT_TRADE_PWD, "1", ""},
        {EDIT_BANK_CARD, "", "请输入您的银行卡号"},
        {EDIT_BANK_CARD, "6222", ""},
        {EDIT_BANK_BRANCH, "", "请输入正确的开户行"},
        {EDIT_BANK_BRANCH, "中国银行北京分行", ""},

        {EDIT_INVITE_CODE, "", "请填写邀请码"},
        {EDIT_INVITE_CODE, "123", "请输入正确的邀请码"},
        {EDIT_INVITE_CODE, "1234", ""},
        {EDIT_INVITE_CODE, "1234567890", ""},
        {EDIT_INVITE_CODE, "12345678901", "请输入正确的邀请码"},

        {EDIT_SERVICE_CODE, "", "请输入正确的服务码"},
        {EDIT_SERVICE_CODE, "123", "服务码输入错误，请重新输入"},
        {EDIT_SERVICE_CODE, "1234", ""},
        {EDIT_SERVICE_CODE, "12345", "服务码输入错误，请重新输入"},

        {EDIT_SHARE_CODE, "", "请输入正确的分享码"},
        {EDIT_SHARE_CODE, "12345", "请输入正确的分享码"},
        {EDIT_SHARE_CODE, "123456", ""},
        {EDIT_SHARE_CODE, "12345a", "请输入正确的分享码"},

        {14, "", ""},
        {99, "anything at all", ""},
    };
    // The last two rows use kinds 14 and 99, which accept what they are given: nothing, and free
    // text.
    return cases;
}

class EditBoxValidation : public EditBoxTest {};

TEST_F(EditBoxValidation, EachKindJudgesItsTextByItsRules) {
    start();
    for (const ValidationCase& c : validationCases()) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " text \"" + c.text + "\"");
        // The field is not put on the screen; creating it and setting its text is enough for the
        // verdict.
        JQEditBox* field = JQEditBox::create(c.kind, INPUT_SZ);
        ASSERT_NE(field, nullptr);
        field->setText(c.text);
        EXPECT_EQ(field->checkValidation(), c.message);
    }
}

// No start() is needed, since the rule is static and takes the text itself. Eleven digits are not
// enough: the number starting with 2 is refused.
TEST_F(EditBoxValidation, TheMobileRuleAppliesToAnyTextGiven) {
    EXPECT_EQ(JQEditBox::checkMobileNo(""), "手机号码不能为空");
    EXPECT_EQ(JQEditBox::checkMobileNo("13812345678"), "");
    EXPECT_EQ(JQEditBox::checkMobileNo("23812345678"), "请输入正确的手机号");
}

// The anchors decide how much has to match: "1234" fails at the $ after three digits, while the
// unanchored pattern finds its three digits inside "x123y". An unclosed bracket or parenthesis
// gives false, not an exception.
TEST(JQRegexMatch, WholeTextMatchesAndBrokenPatternsDoNot) {
    EXPECT_TRUE(JQ_regex_match("123", "^[0-9]{3}$"));
    EXPECT_FALSE(JQ_regex_match("1234", "^[0-9]{3}$"));
    EXPECT_TRUE(JQ_regex_match("x123y", "[0-9]{3}"));
    EXPECT_FALSE(JQ_regex_match("123", "^[0-9"));
    EXPECT_FALSE(JQ_regex_match("123", "^(1$"));
    // The length 4 keeps the zero byte, where a plain C string would end after "12". The literal
    // is split because "\03" would be read as a single octal escape. The pattern has no end anchor
    // and would match the leading "12", so false means the text is refused because of the zero
    // byte.
    EXPECT_FALSE(JQ_regex_match(std::string("12\0"
                                            "3",
                                            4),
                                "^[0-9]+"));
}

TEST(JQRegexMatch, BracketsOfChineseCharactersMeanBytesInAUtf8LocaleToo) {
    // Copied, because a later setlocale() may overwrite the string the returned pointer refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale here";
    // Read as characters, the middle dot lies outside the bracket and two characters are too few;
    // read as bytes, both names pass.
    const bool dot = JQ_regex_match("阿·古", "^[⺀-鿿]{4,}$");
    // The bracket's ends are E2 BA 80 and E9 BF BF in UTF-8, so as bytes its range runs from 0x80
    // to 0xE9. The two characters are six bytes, which meets the minimum of four.
    const bool two = JQ_regex_match("张三", "^[⺀-鿿]{4,}$");
    // The locale belongs to the process, so it is restored before the results are judged and later
    // tests are not affected.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_TRUE(dot);
    EXPECT_TRUE(two);
}

}  // namespace
}  // namespace tolvar::widget_testing
