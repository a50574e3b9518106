// The service's answer as it arrives: parse, envelope and check value, the check text of what was
// parsed, and the diagnostic line.
#include <cstdint>
#include <string>

#include "core/net/AnswerCheck.h"
#include "core/net/AnswerLog.h"
#include "core/net/CheckText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    const std::string shown = tolvar::answerForLog(text);
    if (shown.size() > tolvar::kAnswerLogBytes + 64) __builtin_trap();
    rapidjson::Document answer;
    const bool parsed = tolvar::parseAnswer(text, answer);
    const tolvar::AnswerVerdict verdict = tolvar::checkAnswer(answer, "Tk7pQ2wX9mZ4rL8vN3bY6cH1dF5gJ0");
    // A delivered answer was judged on a parsed envelope.
    if (!verdict.message && !parsed) __builtin_trap();
    if (parsed) tolvar::checkTextMd5Hex(answer);
    return 0;
}
