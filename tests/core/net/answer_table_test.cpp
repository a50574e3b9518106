#include <gtest/gtest.h>

#include <string>

#include "core/net/AnswerCheck.h"
#include "tests/support/WireTable.h"

namespace tolvar {
namespace {

// Every answer of the table, judged by the app: the genuine ones reach the screen (101) or show the
// service's refusal (102); those signed over another text show the bad-answer message, whatever
// their code says.
TEST(AnswerTableTest, TheAppJudgesEveryAnswerOfTheTable) {
    for (const wire::AnswerCase& c : wire::table().answers) {
        SCOPED_TRACE(c.name);
        std::string text = c.envelope;
        rapidjson::Document answer;
        ASSERT_TRUE(parseAnswer(text, answer));
        const AnswerVerdict verdict = checkAnswer(answer, wire::table().signingKey);
        rapidjson::Document body;
        body.Parse(c.sent.c_str());
        const bool delivered = c.genuine && c.code == 101;
        const bool refused = c.genuine && c.code == 102;
        EXPECT_EQ(verdict.body != nullptr, delivered);
        EXPECT_EQ(verdict.refused, refused);
        const std::string expectedMessage =
            delivered ? "" : (refused ? body["errorMsg"].GetString() : kBadAnswerText);
        EXPECT_EQ(verdict.message.value_or(""), expectedMessage);
    }
}

}  // namespace
}  // namespace tolvar
