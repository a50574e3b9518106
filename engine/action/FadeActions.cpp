/*
 * Moves a node's opacity in a straight line from its starting value to the given one.
 */
#include "engine/action/FadeActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

bool FadeTo::init(float duration, std::uint8_t opacity) {
    to_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Read at the start, not in init, so the fade follows whatever opacity the node has by then.
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_ == nullptr) return;
    const float value = static_cast<float>(from_) + (static_cast<float>(to_) - static_cast<float>(from_)) * t;
    // From 0 to 255 at t = 0.5, the value 127.5 rounds to 128.
    target_->setOpacity(static_cast<std::uint8_t>(std::lround(value)));
}

}  // namespace engine
