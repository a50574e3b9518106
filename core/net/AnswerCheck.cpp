#include "core/net/AnswerCheck.h"

#include "core/net/CheckText.h"
#include "core/net/RequestSigning.h"

namespace tolvar {
namespace {

constexpr int kCodeSuccess = 101;
constexpr int kCodeRefused = 102;

AnswerVerdict badAnswer() {
    AnswerVerdict verdict;
    verdict.message = kBadAnswerText;
    return verdict;
}

const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    const auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

bool checkValueMatches(const rapidjson::Value& cVal, const rapidjson::Value* body,
                       std::string_view signingKey) {
    if (cVal.GetStringLength() == 0) return true;  // an unsigned answer
    static const rapidjson::Value absent;
    const std::string expected = keyedCheckValue(checkTextMd5Hex(body ? *body : absent), signingKey);
    return std::string_view(cVal.GetString(), cVal.GetStringLength()) == expected;
}

}  // namespace

bool parseAnswer(std::string& text, rapidjson::Document& answer) {
    answer.ParseInsitu(text.data());
    return !answer.HasParseError();
}

AnswerVerdict checkAnswer(const rapidjson::Document& answer, std::string_view signingKey) {
    if (answer.HasParseError() || !answer.IsObject()) return badAnswer();
    const rapidjson::Value* cVal = member(answer, "cVal");
    if (cVal == nullptr || !cVal->IsString()) return badAnswer();
    const rapidjson::Value* body = member(answer, "body");
    if (!checkValueMatches(*cVal, body, signingKey)) return badAnswer();

    const rapidjson::Value* code = member(answer, "code");
    if (code == nullptr || !code->IsInt()) return badAnswer();
    if (code->GetInt() == kCodeSuccess) {
        AnswerVerdict verdict;
        verdict.body = body;
        return verdict;
    }
    if (code->GetInt() == kCodeRefused && body != nullptr && body->IsObject()) {
        const rapidjson::Value* errorMsg = member(*body, "errorMsg");
        if (errorMsg != nullptr && errorMsg->IsString()) {
            AnswerVerdict verdict;
            verdict.message = std::string(errorMsg->GetString(), errorMsg->GetStringLength());
            verdict.refused = true;
            return verdict;
        }
    }
    return badAnswer();
}

}  // namespace tolvar
