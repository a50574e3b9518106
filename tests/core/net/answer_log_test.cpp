/*
 * Checks the text that answerForLog makes of a service answer: string values of credential keys
 * become three stars, other text stays byte for byte, and long answers are cut.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/net/AnswerLog.h"

namespace tolvar {
namespace {

TEST(AnswerLogTest, CredentialsReadAsStarsAndEverythingElseAsSent) {
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
    };
    // A value is starred only if its name stands as a key, with a colon after it, and the value is
    // a closed string. Null, numbers and an unfinished string therefore stay as they are.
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

TEST(AnswerLogTest, ALongAnswerIsCutWithTheBytesLeftOut) {
    // The text has 9 + 5000 + 2 = 5011 bytes, so 4096 are shown and the note says 915 more bytes.
    const std::string text = R"({"body":")" + std::string(5000, 'x') + R"("})";
    const std::string shown = answerForLog(text);
    EXPECT_EQ(shown, text.substr(0, 4096) + "…(" + std::to_string(text.size() - 4096) + " more bytes)");
}

}  // namespace
}  // namespace tolvar
