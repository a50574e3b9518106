#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace tolvar {

// What a parsed answer envelope means for the screen that asked and for the user.
struct AnswerVerdict {
    // The body to hand to the screen; null when the screen gets a JSON null.
    const rapidjson::Value* body = nullptr;
    // The failure text for the user; none for a delivered answer.
    std::optional<std::string> message;
    // Code 102: the message is the service's own refusal (shown with a "关闭" button).
    bool refused = false;
    // The envelope is the service's own word (its shape and check value hold, its code is a number),
    // whatever the code says; false for an answer that cannot be told from a lost one.
    bool fromService = false;
};

inline constexpr const char* kNoConnectionText = "网络无法连接";
inline constexpr const char* kBadAnswerText = "网络异常，请您稍后重试";

// No real answer comes near these; anything beyond them is refused before it can exhaust the stack
// or the memory.
inline constexpr std::size_t kMaxAnswerBytes = 4 * 1024 * 1024;
inline constexpr int kMaxAnswerDepth = 64;

// Parses an answer's bytes in place: `text` then holds the strings `answer` points to, so it must
// outlive every use of `answer`. False, with `answer` null, when the text is not JSON, is larger
// than kMaxAnswerBytes or nests arrays and objects deeper than kMaxAnswerDepth.
bool parseAnswer(std::string& text, rapidjson::Document& answer);

// Judges `answer` (parsed, possibly with a parse error): the envelope's shape, its check value over
// the body's check text, and its code. The verdict's body points into `answer`.
AnswerVerdict checkAnswer(const rapidjson::Document& answer, std::string_view signingKey);

}  // namespace tolvar
