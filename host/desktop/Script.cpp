/*
 * Turns script text into steps and plays them against an app driver. parseScript takes the text
 * line by line and hands the command and its arguments to parseLine, which picks the step's kind
 * and checks the arguments; one bad line leaves the script without steps. runScript passes the
 * steps in order to runStep, which reads numbers and text without checking them again, so the two
 * must agree on what a kind carries. Steps that wait for something to appear go through patiently,
 * which keeps frames going between attempts.
 */
#include "host/desktop/Script.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>

#include "engine/app/Runner.h"
#include "host/desktop/NoticeBoard.h"
#include "host/desktop/PaymentSheet.h"

namespace host {
namespace {

using testing_support::AppDriver;
using testing_support::Outcome;

// How long a tap or a wait-for waits for its text: on a loaded machine one answer of the service can
// take seconds, and a box or the waiting spinner may lie over the text meanwhile.
constexpr double kPatienceSeconds = 30;
// A covered text is tried again at this pace, so the cover hears few touches.
constexpr double kRetrySeconds = 0.25;

// The carriage return is among the trimmed characters because getline leaves it at the end of a
// line from a file with Windows line endings.
std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The size check keeps a lone quote mark, which is both first and last character, as it is. Just
// the outer pair goes; quotes inside the text stay.
std::string unquote(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

// The whole word has to be consumed, so "12px" is no number. from_chars also reads "inf" and
// "nan", which isfinite turns away.
bool toNumber(const std::string& word, float& number) {
    const auto result = std::from_chars(word.data(), word.data() + word.size(), number);
    return result.ec == std::errc() && result.ptr == word.data() + word.size() && std::isfinite(number);
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> list;
    for (std::string word; in >> word;)
        list.push_back(word);
    return list;
}

// The arguments as numbers when there are exactly `count` of them and all are numbers.
bool numbersOf(const std::string& arguments, std::size_t count, std::vector<float>& numbers) {
    const std::vector<std::string> list = words(arguments);
    if (list.size() != count) return false;
    numbers.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        if (!toNumber(list[i], numbers[i])) return false;
    }
    return true;
}

// The attempt again and again, frames going on between, until it succeeds or the patience is spent.
Outcome patiently(AppDriver& driver, const std::function<Outcome()>& attempt) {
    // The attempt comes before the deadline check, so there is at least one try. The outcome
    // returned is the latest one, so a failure describes the end of the wait and not its start. An
    // ending runner stops the retries early.
    const double deadline = driver.elapsed() + kPatienceSeconds;
    for (;;) {
        Outcome outcome = attempt();
        if (outcome || driver.elapsed() >= deadline || engine::Runner::shared().isEnding()) return outcome;
        driver.pump(kRetrySeconds);
    }
}

// What a person would read on the screen, so a failure tells which box or screen was in the way.
std::string onScreen(const AppDriver& driver) {
    std::string shown;
    for (const std::string& text : driver.visibleTexts())
        shown += (shown.empty() ? "" : " | ") + text;
    return shown.empty() ? "nothing" : shown;
}

// Matches any part of a notice, case included. The notices passed on the way are collected for the
// failure message.
Outcome noticeShowing(const std::string& text) {
    std::string notices;
    for (const std::string& notice : NoticeBoard::shared().notices()) {
        if (notice.find(text) != std::string::npos) return Outcome::success();
        notices += (notices.empty() ? "" : " | ") + notice;
    }
    return Outcome::failure("no notice shows \"" + text +
                            "\"; notices: " + (notices.empty() ? "none" : notices));
}

// Fills `step` and returns "" or what is wrong with the line. After an error the step may be half
// filled; parseScript throws it away.
std::string parseLine(const std::string& command, const std::string& arguments, ScriptStep& step) {
    using Kind = ScriptStep::Kind;
    // Quotes come off before the check for emptiness, so a pair of quotes with nothing between
    // them counts as no text.
    const auto needsText = [&](Kind kind) {
        step.kind = kind;
        step.text = unquote(arguments);
        return step.text.empty() ? command + " needs a text" : std::string();
    };
    const auto noArguments = [&](Kind kind) {
        step.kind = kind;
        return arguments.empty() ? std::string() : command + " takes no arguments";
    };
    if (command == "wait") {
        step.kind = Kind::Wait;
        // numbersOf has to come first: numbers[0] exists once it has returned true.
        if (!numbersOf(arguments, 1, step.numbers) || step.numbers[0] < 0) return "wait needs SECONDS";
        return {};
    }
    if (command == "tap") {
        // "tap 100 200" is a point. With double quotes around them the two words are no longer
        // numbers, and the line becomes a text to look for, as does "tap 5" with its single
        // number.
        if (numbersOf(arguments, 2, step.numbers)) {
            step.kind = Kind::TapPoint;
            return {};
        }
        // A failed conversion can leave values behind: "tap 100 x" gets here with 100 and 0 in the
        // list.
        step.numbers.clear();
        return needsText(Kind::TapText);
    }
    if (command == "drag") {
        step.kind = Kind::Drag;
        // Pairs of points, then the seconds: an odd count of five or more.
        const std::size_t count = words(arguments).size();
        // Five numbers are two points and the seconds, seven are three points. An even count would
        // leave a coordinate without its partner.
        if (count < 5 || count % 2 == 0 || !numbersOf(arguments, count, step.numbers) ||
            step.numbers.back() < 0)
            return "drag needs X1 Y1 X2 Y2 [X3 Y3 ...] SECONDS";
        return {};
    }
    if (command == "type") return needsText(Kind::Type);
    if (command == "shot") return needsText(Kind::Shot);
    if (command == "expect") return needsText(Kind::Expect);
    if (command == "wait-for") return needsText(Kind::WaitFor);
    if (command == "notice") return needsText(Kind::Notice);
    if (command == "pay") {
        step.kind = Kind::Pay;
        step.text = unquote(arguments);
        // Checked while parsing, so a misspelt outcome is reported with its line before a step has
        // run.
        if (step.text != "success" && step.text != "pending" && step.text != "fail" && step.text != "cancel")
            return "pay needs OUTCOME: success, pending, fail or cancel";
        return {};
    }
    if (command == "back") return noArguments(Kind::Back);
    if (command == "background") return noArguments(Kind::Background);
    if (command == "foreground") return noArguments(Kind::Foreground);
    return "unknown action '" + command + "'";
}

// Relies on parseLine for the sizes it indexes: one number for Wait, two for TapPoint, an odd
// count of at least five for Drag.
Outcome runStep(const ScriptStep& step, AppDriver& driver) {
    using Kind = ScriptStep::Kind;
    const std::vector<float>& n = step.numbers;
    switch (step.kind) {
        case Kind::Wait:
            driver.pump(n[0]);
            return Outcome::success();
        case Kind::TapText:
            return patiently(driver, [&] { return driver.tapText(step.text); });
        case Kind::TapPoint:
            return driver.tap(driver.designPoint(n[0], n[1]));
        case Kind::Drag: {
            std::vector<engine::Vec2> path;
            // The bound leaves out the last number, the duration: with five numbers i takes the
            // values 0 and 2, and n[4] goes to drag as the seconds.
            for (std::size_t i = 0; i + 1 < n.size(); i += 2)
                path.push_back(driver.designPoint(n[i], n[i + 1]));
            return driver.drag(path, n.back());
        }
        case Kind::Type:
            return driver.typeText(step.text);
        case Kind::Back:
            driver.pressBack();
            return Outcome::success();
        case Kind::Background:
            driver.background();
            return Outcome::success();
        case Kind::Foreground:
            driver.foreground();
            return Outcome::success();
        case Kind::Shot:
            return driver.screenshot(step.text);
        case Kind::Expect:
            // One attempt and no frames in between, unlike WaitFor, which repeats the same check.
            return driver.expectText(step.text);
        case Kind::WaitFor:
            return patiently(driver, [&] { return driver.expectText(step.text); });
        case Kind::Notice:
            return patiently(driver, [&] { return noticeShowing(step.text); });
        case Kind::Pay: {
            // The sheet returns "" when it took the outcome. There is no waiting here, so a script
            // has to wait for the sheet itself before it pays.
            const std::string why = PaymentSheet::shared().answer(step.text);
            return why.empty() ? Outcome::success() : Outcome::failure("pay: " + why);
        }
    }
    return Outcome::failure("unknown step");
}

}  // namespace

ParsedScript parseScript(const std::string& content) {
    ParsedScript parsed;
    std::istringstream in(content);
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        // Counted before blank lines and comments are skipped, so the number in a message is the
        // one an editor shows.
        ++number;
        const std::string line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        const auto space = line.find_first_of(" \t");
        // For a command without arguments, such as "back", `space` is npos and substr takes the
        // whole line.
        const std::string command = line.substr(0, space);
        const std::string arguments = space == std::string::npos ? std::string() : trim(line.substr(space));
        ScriptStep step;
        step.line = number;
        step.source = line;
        if (const std::string error = parseLine(command, arguments, step); !error.empty()) {
            parsed.error = "line " + std::to_string(number) + " (" + line + "): " + error;
            // The steps read so far are dropped, so an error never comes with the first half of a
            // script.
            parsed.steps.clear();
            return parsed;
        }
        parsed.steps.push_back(std::move(step));
    }
    return parsed;
}

Outcome runScript(const std::vector<ScriptStep>& steps, AppDriver& driver) {
    for (const ScriptStep& step : steps) {
        const Outcome outcome = runStep(step, driver);
        if (!outcome)
            return Outcome::failure("line " + std::to_string(step.line) + " (" + step.source +
                                    "): " + outcome.message() + "; on screen: " + onScreen(driver));
    }
    return Outcome::success();
}

}  // namespace host
