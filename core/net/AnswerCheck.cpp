/*
 * Parses a service answer in place within size and depth limits, then judges its envelope.
 * parseAnswer comes first; checkAnswer takes its document and tests shape, check value and code in
 * that order. A failure up to the test that the code is a number gives one general verdict; past
 * it fromService is set, and the code decides between a body and a message.
 */
#include "core/net/AnswerCheck.h"

#include <utility>
#include <vector>

#include "core/net/AnswerReading.h"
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

bool checkValueMatches(const rapidjson::Value& cVal, const rapidjson::Value* body,
                       std::string_view signingKey) {
    if (cVal.GetStringLength() == 0) return true;  // an unsigned answer
    // Without a body member the check text is that of a JSON null.
    static const rapidjson::Value absent;
    const std::string expected = keyedCheckValue(checkTextMd5Hex(body ? *body : absent), signingKey);
    return std::string_view(cVal.GetString(), cVal.GetStringLength()) == expected;
}

// Walks the tree with a stack of its own, so the walk itself cannot overflow.
bool nestsAtMost(const rapidjson::Value& root, int limit) {
    // The root counts as depth 1, and only arrays and objects are held to the limit: [[1]] passes
    // a limit of 2 although its number sits at depth 3.
    std::vector<std::pair<const rapidjson::Value*, int>> pending{{&root, 1}};
    while (!pending.empty()) {
        // Copied rather than referenced, because pop_back destroys the element.
        const auto [value, depth] = pending.back();
        pending.pop_back();
        if (value->IsArray()) {
            if (depth > limit) return false;
            for (const rapidjson::Value& item : value->GetArray())
                pending.emplace_back(&item, depth + 1);
        } else if (value->IsObject()) {
            if (depth > limit) return false;
            for (const auto& m : value->GetObject())
                pending.emplace_back(&m.value, depth + 1);
        }
    }
    return true;
}

}  // namespace

bool parseAnswer(std::string& text, rapidjson::Document& answer) {
    if (text.size() > kMaxAnswerBytes) {
        // This refusal records no parse error of its own; the null root is what makes checkAnswer
        // turn it down at its IsObject test.
        answer.SetNull();
        return false;
    }
    // The iterative parser keeps its state on the heap; the recursive one overflows the stack on a
    // deeply nested text.
    answer.ParseInsitu<rapidjson::kParseIterativeFlag>(text.data());
    if (answer.HasParseError()) return false;
    if (!nestsAtMost(answer, kMaxAnswerDepth)) {
        answer.SetNull();
        return false;
    }
    return true;
}

AnswerVerdict checkAnswer(const rapidjson::Document& answer, std::string_view signingKey) {
    if (answer.HasParseError() || !answer.IsObject()) return badAnswer();
    const rapidjson::Value* cVal = answer::member(answer, "cVal");
    if (cVal == nullptr || !cVal->IsString()) return badAnswer();
    const rapidjson::Value* body = answer::member(answer, "body");
    if (!checkValueMatches(*cVal, body, signingKey)) return badAnswer();

    const rapidjson::Value* code = answer::member(answer, "code");
    if (code == nullptr || !code->IsInt()) return badAnswer();
    AnswerVerdict verdict;
    verdict.fromService = true;
    if (code->GetInt() == kCodeSuccess) {
        verdict.body = body;
        return verdict;
    }
    // Stays unless a refusal brings its own text: code 102 with errorMsg "x" gives message "x" and
    // refused true, while 102 without errorMsg, or code 103, keeps the general text and refused
    // false.
    verdict.message = kBadAnswerText;
    if (code->GetInt() == kCodeRefused && body != nullptr && body->IsObject()) {
        const rapidjson::Value* errorMsg = answer::member(*body, "errorMsg");
        if (errorMsg != nullptr && errorMsg->IsString()) {
            verdict.message = std::string(errorMsg->GetString(), errorMsg->GetStringLength());
            verdict.refused = true;
        }
    }
    return verdict;
}

}  // namespace tolvar
