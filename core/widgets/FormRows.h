#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace tolvar {

class JQEditBox;

// Form rows, hints and the red action button that the screens' forms are made of.
namespace form {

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

}  // namespace form
}  // namespace tolvar
