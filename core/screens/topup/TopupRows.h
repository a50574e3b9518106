#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSliceSprite.h"

namespace engine {
class Node;
}  // namespace engine

namespace tolvar::topup {

// A white strip across the screen, INPUT_SZ high, whose top edge is at `top`; null without its picture.
engine::NineSliceSprite* addRow(engine::Node* screen, float top);
// The row's caption in the dark text colour, middle-left 50 S from the row's left edge.
engine::Label* addCaption(engine::Node* row, const std::string& text);
// A value at the row's right end, middle-right 50 S from the right edge.
engine::Label* addValue(engine::Node* row, const std::string& text, engine::Rgb colour);
// A label placed on the row at `anchor` and `x`, vertically centred.
engine::Label* addRowLabel(engine::Node* row, const std::string& text, int fontSize, engine::Rgb colour,
                           engine::Vec2 anchor, float x);

}  // namespace tolvar::topup
