/*
 * Builds the parts of an input form and hangs them on a screen node. A row is laid out from left
 * to right: the label's right edge places the separator and the separator's right edge places the
 * field, so the parts must be made in that order. addFormRow runs the frame and field steps in one
 * go, while a caller may run them apart and settle the field width in between.
 */
#include "core/widgets/FormRows.h"

#include "core/app/ZKConst.h"
#include "core/bridge/ZKUtils.h"
#include "core/widgets/JQEditBox.h"

namespace tolvar::form {

FormRow addRowFrame(engine::Node* screen, const RowSpec& layout) {
    FormRow row;
    row.strip = engine::NineSliceSprite::create("img/img_white.png");
    row.label = ZKUtils::createLabel(layout.label, FS_MIDDLE);
    row.separator = engine::Sprite::create("img/img_vline.png");
    // All three parts are tested before the first addChild, so a failed load leaves the screen
    // untouched and the caller gets a row of null pointers.
    if (row.strip == nullptr || row.label == nullptr || row.separator == nullptr) return {};
    row.strip->setContentSize({SCREEN_W, INPUT_SZ.height});
    row.strip->setAnchorPoint({0.5f, 0.5f});
    row.strip->setPosition(CENTER_X, layout.y);
    screen->addChild(row.strip);

    row.label->setColor(COLOR_DARK);
    row.label->setAnchorPoint({layout.labelRightAligned ? 1.0f : 0.0f, 0.5f});
    row.label->setPosition(layout.labelX, layout.y);
    screen->addChild(row.label);

    row.separator->setScale(SCALE);
    row.separator->setAnchorPoint({0.0f, 0.5f});
    // The label's box is read only after its anchor and position are set. With a right-aligned
    // label at labelX 300, maxX is 300 and the separator starts at 300 + 30 * SCALE.
    row.separator->setPosition(row.label->getBoundingBox().maxX() + 30 * SCALE, layout.y);
    screen->addChild(row.separator);
    return row;
}

// A null strip marks a frame that failed, so such a row can be passed in without a check. When
// only the field fails, the strip, label and separator stay on the screen.
JQEditBox* addRowField(FormRow& row, const RowSpec& layout) {
    if (row.strip == nullptr) return nullptr;
    const float width = layout.fieldWidth > 0 ? layout.fieldWidth : INPUT_SZ.width;
    row.field = JQEditBox::create(layout.kind, {width, INPUT_SZ.height});
    if (row.field == nullptr) return nullptr;
    // An untouched field would show nothing at all; the empty text brings up its placeholder.
    row.field->setText("");
    row.field->setAnchorPoint({0.0f, 0.0f});
    // The strip spans the screen from x = 0, so screen x and strip x agree.
    row.field->setPosition(row.separator->getBoundingBox().maxX() + layout.fieldGap, 0);
    row.strip->addChild(row.field);
    return row.field;
}

FormRow addFormRow(engine::Node* screen, const RowSpec& layout) {
    FormRow row = addRowFrame(screen, layout);
    addRowField(row, layout);
    return row;
}

engine::Label* addHint(engine::Node* screen, const std::string& text, int fontSize, engine::Vec2 position) {
    engine::Label* hint = ZKUtils::createLabel(text, fontSize);
    if (hint == nullptr) return nullptr;
    hint->setColor(COLOR_GRAY);
    hint->setAnchorPoint({0.0f, 0.5f});
    hint->setPosition(position);
    screen->addChild(hint);
    return hint;
}

engine::Label* addDarkLabel(engine::Node* screen, const std::string& text, int fontSize, engine::Vec2 anchor,
                            engine::Vec2 position) {
    engine::Label* label = ZKUtils::createLabel(text, fontSize);
    if (label == nullptr) return nullptr;
    label->setColor(COLOR_DARK);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    screen->addChild(label);
    return label;
}

void onPressed(engine::Button* button, std::function<void()> pressed) {
    // The callback is moved into the handler because it has to outlive this call. Phases other
    // than Ended are ignored, so pressing down alone triggers nothing.
    button->onTouch([pressed = std::move(pressed)](engine::Widget*, engine::TouchPhase type) {
        if (type == engine::TouchPhase::Ended) pressed();
    });
}

engine::Button* addRedButton(engine::Node* screen, const std::string& title, engine::Vec2 position,
                             std::function<void()> pressed) {
    engine::Button* button = ZKUtils::createRedBtnRound(title, {});
    if (button == nullptr) return nullptr;
    button->setPosition(position);
    onPressed(button, std::move(pressed));
    screen->addChild(button);
    return button;
}

}  // namespace tolvar::form
