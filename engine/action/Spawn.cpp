/*
 * Starts all parts together and rescales the shared progress to each part's own length. A part
 * that ends early is stopped and skipped from then on.
 */
#include "engine/action/Spawn.h"

#include <algorithm>

namespace engine {

bool Spawn::init(const std::vector<IntervalAction*>& parts) {
    float longest = 0;
    for (IntervalAction* part : parts) {
        if (part == nullptr) return false;
        parts_.push_back({Retained<IntervalAction>(part), false});
        longest = std::max(longest, part->getDuration());
    }
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    for (Part& part : parts_) {
        part.action->startWithTarget(target);
        part.running = true;
    }
}

void Spawn::stop() {
    for (Part& part : parts_) {
        if (part.running) part.action->stop();
        part.running = false;
    }
    IntervalAction::stop();
}

void Spawn::update(float t) {
    const double now = static_cast<double>(t) * getDuration();
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (!parts_[i].running) continue;
        const Retained<IntervalAction> action = parts_[i].action;
        const double length = action->getDuration();
        // Parts of 1 s and 2 s at t 0.75 give now 1.5: the first ends, the second gets 0.75. A
        // part of zero length fails this test, so nothing is divided by zero.
        if (t < 1.0f && now + kTimeEpsilon < length) {
            action->update(static_cast<float>(now / length));
            continue;
        }
        action->update(1.0f);
        // A callback part may have stopped the whole spawn.
        if (!parts_[i].running) return;
        // Cleared before the call, so a stop() of the spawn made from there does not stop this
        // part again.
        parts_[i].running = false;
        action->stop();
    }
}

}  // namespace engine
