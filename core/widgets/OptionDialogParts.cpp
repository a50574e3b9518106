/*
 * Builds the parts of an option dialog and attaches them to nodes the caller provides: the
 * contents of a row, a full-screen button behind the rows, and a listener that holds touches back
 * from what lies below. Each function returns false at the first part it cannot create; a row then
 * keeps the parts already added.
 */
#include "core/widgets/OptionDialogParts.h"

#include "core/app/ZKConst.h"
#include "core/bridge/ZKUtils.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Listeners.h"
#include "engine/scene/Sprite.h"

namespace tolvar {
namespace {

constexpr float kInset = 35;
constexpr float kSeparatorPictureWidth = 12;

}  // namespace

bool decorateOptionRow(engine::Button& row, const std::string& text, bool ticked, bool last) {
    const float s = SCALE;
    const engine::Size size = row.getContentSize();
    engine::Label* label = ZKUtils::createLabel(text, FS_MIDDLE);
    if (label == nullptr) return false;
    label->setColor(COLOR_DARK);
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(kInset * s, size.height / 2);
    row.addChild(label, 1);
    if (ticked) {
        engine::Sprite* tick = engine::Sprite::create("img/sign_complete.png");
        if (tick == nullptr) return false;
        tick->setScale(0.5f * s);
        // Anchored at its right edge, so the tick keeps the same inset from the right as the text
        // does from the left.
        tick->setAnchorPoint({1, 0.5f});
        tick->setPosition(size.width - kInset * s, size.height / 2);
        row.addChild(tick, 1, "tick");
    }
    if (!last) {
        engine::Sprite* separator = engine::Sprite::create("img/img_hline.png");
        if (separator == nullptr) return false;
        // The narrow line spans 95 % of the row.
        separator->setScaleX(size.width * 0.95f / kSeparatorPictureWidth);
        // Scaled apart from the width, so the line's thickness does not grow with the row.
        separator->setScaleY(s);
        separator->setAnchorPoint({0.5f, 0});
        separator->setPosition(size.width / 2, 0);
        row.addChild(separator, 1);
    }
    return true;
}

// The position is in the dialog's own coordinates, so the dialog's origin has to be the screen's
// corner. Rows need a higher order than 0 to be sure of lying above this button.
bool addDismissArea(engine::Node& dialog, int tag, const engine::Widget::TouchCallback& touched) {
    engine::Button* outside = ZKUtils::createEmptyBtn({SCREEN_W, SCREEN_H});
    if (outside == nullptr) return false;
    outside->setPosition(CENTER_X, CENTER_Y);
    outside->setTag(tag);
    outside->onTouch(touched);
    dialog.addChild(outside, 0);
    return true;
}

bool swallowTouchesUnder(engine::Node& dialog) {
    auto* blocker = engine::TouchListener::create();
    if (blocker == nullptr) return false;
    blocker->setSwallowTouches(true);
    // Only a claimed touch is swallowed, so this must return true.
    blocker->onTouchBegan = [](engine::Touch*, engine::TouchEvent*) { return true; };
    engine::EventDispatcher::shared().addListenerForNode(blocker, &dialog);
    return true;
}

}  // namespace tolvar
