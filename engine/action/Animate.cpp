/*
 * Turns the elapsed fraction into a frame index and puts that frame on the sprite. startWithTarget
 * records the sprite and its current frame, update changes the picture only when the index
 * changes, and stop can restore the recorded frame.
 */
#include "engine/action/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    return createInitialized<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    // An empty list must fail here, because update takes a remainder by the frame count.
    if (animation == nullptr || animation->getFrames().empty()) return false;
    animation_ = animation;
    return initWithDuration(animation->getDuration());
}

void Animate::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Null for a target that is not a Sprite; update then shows nothing while the time still runs.
    sprite_ = dynamic_cast<Sprite*>(target);
    originalFrame_ = sprite_ ? sprite_->getSpriteFrame() : nullptr;
    anyShown_ = false;
}

void Animate::update(float t) {
    if (sprite_ == nullptr) return;
    const auto& frames = animation_->getFrames();
    const std::size_t count = frames.size();
    const std::size_t total = count * std::max(animation_->getLoops(), 1u);
    // Each frame owns an equal share of the time; the slack keeps float rounding from showing a
    // frame one step late at the exact boundary.
    const auto unit =
        static_cast<std::size_t>(std::floor(static_cast<double>(t) * static_cast<double>(total) + 1e-4));
    // With 4 frames and 2 loops, t = 0.5 gives unit 4 and index 0; t = 1 gives unit 8, capped to
    // 7, so index 3.
    const std::size_t index = std::min(unit, total - 1) % count;
    if (anyShown_ && index == shownIndex_) return;
    sprite_->setSpriteFrame(frames[index].get());
    shownIndex_ = index;
    anyShown_ = true;
}

void Animate::stop() {
    if (sprite_ != nullptr && animation_->getRestoreOriginalFrame() && originalFrame_)
        sprite_->setSpriteFrame(originalFrame_.get());
    sprite_ = nullptr;
    originalFrame_ = nullptr;
    IntervalAction::stop();
}

}  // namespace engine
