#pragma once

#include <functional>
#include <string>

#include <rapidjson/document.h>

#include "engine/base/Geometry.h"
#include "engine/event/Event.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace tolvar {

class JQEditBox;
class ZKMain;

// The pieces the account screens share: form rows, hints, the red action button, and reading
// answers.
namespace account {

ZKMain* navigator();
void toast(const std::string& text);
// The service's refusal text in a box with one "关闭" button.
void noticeBox(const std::string& text);

// The answer body of an EventZKHttp; null when the request failed (already reported to the user).
const rapidjson::Value* answerBody(engine::CustomEvent* ev);
// A string member of an object body; "" when the body, the member or its string type is missing.
std::string bodyText(const rapidjson::Value* body, const char* member);
// For a status word the screen does not handle.
void logUnknownAnswer(const rapidjson::Value* body);

// A new password's checks before it is sent: "密码不能为空" when empty, else the field's own verdict,
// toasted. True when it may go.
bool passwordReady(JQEditBox* passwordField);
// A mobile number's checks before a step that needs a registered user: the field's own verdict, then
// "该手机号码尚未注册" when the service said so, toasted. True when the step may go on.
bool registeredMobileReady(JQEditBox* mobileField, bool registered);

// One input row: a white strip across the screen centred at `y`, its label, a thin separator right
// of the label and the field inside the strip `fieldGap` right of the separator.
struct RowSpec {
    float y = 0;
    std::string label;
    // The label's x is its right edge when true, else its left edge.
    bool labelRightAligned = false;
    float labelX = 0;
    int kind = 0;
    float fieldGap = 0;
    // 0 takes INPUT_SZ's width.
    float fieldWidth = 0;
};

struct FormRow {
    engine::NineSliceSprite* strip = nullptr;
    engine::Label* label = nullptr;
    engine::Sprite* separator = nullptr;
    JQEditBox* field = nullptr;
};

// Null members when a picture or the font cannot be loaded; `field` is the last one made.
FormRow addFormRow(engine::Node* screen, const RowSpec& layout);
// The strip, label and separator of a row without its field, for rows that size the field later.
FormRow addRowFrame(engine::Node* screen, const RowSpec& layout);
// Places a field of `layout` in the row's strip.
JQEditBox* addRowField(FormRow& row, const RowSpec& layout);

// A grey hint line anchored middle-left.
engine::Label* addHint(engine::Node* screen, const std::string& text, int fontSize, engine::Vec2 position);
// A label in the dark text colour.
engine::Label* addDarkLabel(engine::Node* screen, const std::string& text, int fontSize, engine::Vec2 anchor,
                            engine::Vec2 position);
// A red round button of the default size that calls `pressed` when a touch ends on it.
engine::Button* addRedButton(engine::Node* screen, const std::string& title, engine::Vec2 position,
                             std::function<void()> pressed);
// Makes `pressed` run when a touch ends on `button`.
void onPressed(engine::Button* button, std::function<void()> pressed);

}  // namespace account
}  // namespace tolvar
