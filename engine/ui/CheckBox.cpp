/*
 * Flips a selected flag on each tap and shows it through the cross sprite's visibility, while
 * press states only tint the background. Taps come in through onTouchEnded(), which changes the
 * state first and then calls the listener; setSelected() called from code bypasses the listener.
 */
#include "engine/ui/CheckBox.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {
// The background darkens a little while pressed and greys out while disabled.
constexpr Rgb kPressedTint{200, 200, 200};
constexpr Rgb kDisabledTint{150, 150, 150};
}  // namespace

CheckBox* CheckBox::create(const std::string& background, const std::string& cross) {
    return createInitialized<CheckBox>(background, cross);
}

bool CheckBox::init(const std::string& background, const std::string& cross) {
    if (!Widget::init()) return false;
    background_ = Sprite::create(background);
    cross_ = Sprite::create(cross);
    if (background_ == nullptr || cross_ == nullptr) {
        logLine("CheckBox: cannot load %s or %s", background.c_str(), cross.c_str());
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    const Size size = background_->getContentSize();
    setContentSize(size);
    background_->setPosition(size.width / 2, size.height / 2);
    cross_->setPosition(size.width / 2, size.height / 2);
    addChild(background_);
    addChild(cross_, 1);
    // Hides the cross, so the picture starts in step with selected_.
    setSelected(false);
    setTouchEnabled(true);
    return true;
}

void CheckBox::setSelected(bool selected) {
    selected_ = selected;
    cross_->setVisible(selected);
}

void CheckBox::onTouchEnded(Touch* touch, TouchEvent* event) {
    // Read before the base handles the touch, which may reset these flags.
    const bool tapped = isHighlighted() && !isTouchCancelled();
    // The calls below may release the last other reference to this box.
    const Retained<Node> keep(this);
    Widget::onTouchEnded(touch, event);
    if (!tapped) return;
    setSelected(!selected_);
    if (changed_) {
        // A copy, since the listener may replace changed_ while it runs.
        const ChangeCallback callback = changed_;
        callback(this, selected_);
    }
}

void CheckBox::onPressStateChangedToNormal() {
    background_->setColor(Rgb::white());
}

void CheckBox::onPressStateChangedToPressed() {
    background_->setColor(kPressedTint);
}

void CheckBox::onPressStateChangedToDisabled() {
    background_->setColor(kDisabledTint);
}

}  // namespace engine
