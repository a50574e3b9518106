/*
 * Delays the pressed picture but returns to the normal one at once. A press schedules
 * onDrawPressedState under a fixed tag; the return to normal clears pressed_ and stops that
 * action. A touch released within 0.08 seconds therefore shows no pressed picture.
 */
#include "core/widgets/ZKDButton.h"

#include "engine/action/Call.h"
#include "engine/action/Delay.h"
#include "engine/action/Sequence.h"

namespace tolvar {

ZKDButton* ZKDButton::create(const std::string& normalImage, const std::string& pressedImage) {
    return engine::createInitialized<ZKDButton>(normalImage, pressedImage);
}

bool ZKDButton::init(const std::string& normalImage, const std::string& pressedImage) {
    return Button::init(normalImage, pressedImage, "");
}

void ZKDButton::onPressStateChangedToPressed() {
    pressed_ = true;
    // Stopping the earlier delay keeps a quick second press from leaving two of them running.
    stopActionByTag(kPressedDelayTag);
    engine::Sequence* later = engine::Sequence::create(
        engine::Delay::create(delay_), engine::Call::create([this] { onDrawPressedState(); }));
    if (later == nullptr) return;
    later->setTag(kPressedDelayTag);
    runAction(later);
}

void ZKDButton::onDrawPressedState() {
    if (pressed_) Button::onPressStateChangedToPressed();
}

void ZKDButton::onPressStateChangedToNormal() {
    pressed_ = false;
    stopActionByTag(kPressedDelayTag);
    Button::onPressStateChangedToNormal();
}

}  // namespace tolvar
