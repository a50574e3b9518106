#pragma once

#include <string>
#include <vector>

#include "host/driver/AppDriver.h"

namespace host {

// One line of a script: what the test driver does.
//   wait SECONDS | tap TEXT | tap X Y | drag X1 Y1 X2 Y2 [X3 Y3 ...] SECONDS | type TEXT | back |
//   background | foreground | shot FILE | expect TEXT | wait-for TEXT | notice TEXT | pay OUTCOME
// Points are design pixels from the top-left corner (1080 wide, scaled to the window); a drag is one
// finger through all its points in SECONDS, so it can draw a gesture pattern. TEXT is the
// rest of the line; put it in double quotes to keep a text such as "100 200" from reading as a point.
// tap TEXT waits up to thirty seconds of frames for the text to be shown and not covered (by a box,
// the waiting spinner); wait-for TEXT waits as long for the text to be shown; expect TEXT does not wait;
// notice TEXT waits as long for a notice of the strip beside the phone screen that contains TEXT.
// pay answers the open payment sheet as a person would: success (types a password and pays), pending
// and fail (the developer's outcomes) or cancel.
// Blank lines and lines starting with '#' are skipped.
struct ScriptStep {
    enum class Kind {
        Wait,
        TapText,
        TapPoint,
        Drag,
        Type,
        Back,
        Background,
        Foreground,
        Shot,
        Expect,
        WaitFor,
        Notice,
        Pay
    };
    Kind kind = Kind::Wait;
    int line = 0;
    std::string source;
    std::string text;
    std::vector<float> numbers;
};

struct ParsedScript {
    std::vector<ScriptStep> steps;
    std::string error;  // the first line that does not parse, with its number
};

ParsedScript parseScript(const std::string& content);
// Runs the steps in order and stops at the first that fails; the failure names its line.
testing_support::Outcome runScript(const std::vector<ScriptStep>& steps, testing_support::AppDriver& driver);

}  // namespace host
