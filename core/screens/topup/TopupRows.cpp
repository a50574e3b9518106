/*
 * Builds the strips and labels that the top-up form and its result page are made of. A row is
 * added to the screen first, then labels are put on it in the row's own coordinates.
 */
#include "core/screens/topup/TopupRows.h"

#include "core/app/ZKConst.h"
#include "core/bridge/ZKUtils.h"

namespace tolvar::topup {

engine::NineSliceSprite* addRow(engine::Node* screen, float top) {
    engine::NineSliceSprite* row = engine::NineSliceSprite::create("img/img_white.png");
    if (row == nullptr) return nullptr;
    row->setContentSize({SCREEN_W, INPUT_SZ.height});
    row->setAnchorPoint({0.5f, 1.0f});
    // The anchor is the middle of the top edge, so callers stack rows by subtracting heights.
    row->setPosition(CENTER_X, top);
    screen->addChild(row);
    return row;
}

engine::Label* addRowLabel(engine::Node* row, const std::string& text, int fontSize, engine::Rgb colour,
                           engine::Vec2 anchor, float x) {
    engine::Label* label = ZKUtils::createLabel(text, fontSize);
    if (label == nullptr) return nullptr;
    label->setColor(colour);
    label->setAnchorPoint(anchor);
    // The height is that of a row, not read from the parent, so any other parent must be equally
    // high.
    label->setPosition(x, INPUT_SZ.height / 2);
    row->addChild(label);
    return label;
}

engine::Label* addCaption(engine::Node* row, const std::string& text) {
    return addRowLabel(row, text, FS_MIDDLE, COLOR_DARK, {0.0f, 0.5f}, 50 * SCALE);
}

engine::Label* addValue(engine::Node* row, const std::string& text, engine::Rgb colour) {
    // Anchored at its right end, so a longer text grows to the left.
    return addRowLabel(row, text, FS_MIDDLE, colour, {1.0f, 0.5f}, SCREEN_W - 50 * SCALE);
}

}  // namespace tolvar::topup
