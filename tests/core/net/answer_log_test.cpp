/*
 * Checks answerForLog, which turns a service answer into the text that may be logged. It works on
 * the raw text: values under certain keys are masked, spacing and other fields stay as sent, and a
 * long answer is cut. Each table row gives the input and the exact text expected.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/net/AnswerLog.h"

namespace tolvar {
namespace {

// Masking needs both a known key and a complete string value. A null, a number, or a string
// without its closing quote is left as it is, and an escaped quote does not end the value.
TEST(AnswerLogTest, CredentialsReadAsStarsAndEverythingElseAsSent) {
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"the session's user name", R"({"code":101,"cVal":"ab","body":{"statusCode":"ok","userNm":"u8f3a"}})",
         R"({"code":101,"cVal":"ab","body":{"statusCode":"ok","userNm":"***"}})"},
        {"spaces around the colon", R"({ "userName" : "u1" , "x" : "y" })",
         R"({ "userName" : "***" , "x" : "y" })"},
        {"passwords and codes, escaped quotes inside",
         R"({"loginPwd":"a\"b","newTradePasswd":"123456","smsCode":"6543","verifyCode":"1"})",
         R"({"loginPwd":"***","newTradePasswd":"***","smsCode":"***","verifyCode":"***"})"},
        {"a name that is a value is no key", R"({"a":"userNm","b":"c"})", R"({"a":"userNm","b":"c"})"},
        {"values of other types stay", R"({"userNm":null,"pwd":5})", R"({"userNm":null,"pwd":5})"},
        {"share and invite codes are not credentials", R"({"shareCode":"S1","inviteCode":"I1"})",
         R"({"shareCode":"S1","inviteCode":"I1"})"},
        {"broken text is shown as far as it goes", R"({"userNm":"u1)", R"({"userNm":"u1)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(answerForLog(c.text), c.shown) << c.what;
}

// Names vanish whole, while numbers keep their last four characters: "13812345678" becomes
// "***5678", and a final X counts as one of the four. A value of four or fewer gives plain stars,
// since its tail would be the whole of it. Escapes are not decoded, so one at the end also gives
// stars. JSON inside a string is masked by the same rules and keeps its escaped quotes.
TEST(AnswerLogTest, NamesReadAsStarsAndNumbersKeepTheirLastFourDigits) {
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"a payment order's holder",
         R"({"acct_name":"张三","card_no":"6222021234567890","id_no":"11010519491231002X"})",
         R"({"acct_name":"***","card_no":"***7890","id_no":"***002X"})"},
        {"the identity and the recharge card",
         R"({"realNm":"李四","idCardNo":"110105194912310021","userRealName":"李四","userIdcardNo":"110105194912310021","cardNo":"6222020000001234"})",
         R"({"realNm":"***","idCardNo":"***0021","userRealName":"***","userIdcardNo":"***0021","cardNo":"***1234"})"},
        {"mobile numbers and the adviser",
         R"({"mobileNo":"13812345678","newMobileNo":"13900001111","empNm":"王五","empPhone":"13700002222"})",
         R"({"mobileNo":"***5678","newMobileNo":"***1111","empNm":"***","empPhone":"***2222"})"},
        {"four digits or fewer, or an escape at the end, show nothing",
         R"({"mobileNo":"1234","cardNo":"12345\u0031"})", R"({"mobileNo":"***","cardNo":"***"})"},
        {"inside JSON carried as a string",
         R"({"risk_item":"{\"frms_ware_category\":\"2009\",\"user_info_bind_phone\":\"13812345678\",\"user_info_full_name\":\"\u5f20\u4e09\",\"user_info_id_no\":\"110105194912310021\"}"})",
         R"({"risk_item":"{\"frms_ware_category\":\"2009\",\"user_info_bind_phone\":\"***5678\",\"user_info_full_name\":\"***\",\"user_info_id_no\":\"***0021\"}"})"},
        {"a string that only looks like JSON stays", R"({"info":"{not json","x":"[1]"})",
         R"({"info":"{not json","x":"[1]"})"},
        {"bank names are not personal", R"({"bankNm":"招商银行","cardOpenBandName":"深圳分行"})",
         R"({"bankNm":"招商银行","cardOpenBandName":"深圳分行"})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(answerForLog(c.text), c.shown) << c.what;
}

TEST(AnswerLogTest, ALongAnswerIsCutWithTheBytesLeftOut) {
    // The text is 9 + 5000 + 2 = 5011 bytes, so 4096 are shown and the note reports 915 more. The
    // note comes on top of the 4096 bytes, so the result is longer than the limit.
    const std::string text = R"({"body":")" + std::string(5000, 'x') + R"("})";
    const std::string shown = answerForLog(text);
    EXPECT_EQ(shown, text.substr(0, 4096) + "…(" + std::to_string(text.size() - 4096) + " more bytes)");
}

}  // namespace
}  // namespace tolvar
