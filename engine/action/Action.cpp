/*
 * Turns frame times into a fraction of an action's duration and reports the time left over.
 */
#include "engine/action/Action.h"

#include <algorithm>

namespace engine {

bool IntervalAction::initWithDuration(float duration) {
    duration_ = std::max(duration, 0.0f);
    return true;
}

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

double IntervalAction::advance(double dt) {
    elapsed_ += std::max(dt, 0.0);
    // Zero durations finish here without a division; duration 2 with elapsed 2.5 returns 0.5.
    if (duration_ <= 0 || isDone()) {
        update(1.0f);
        return std::max(elapsed_ - duration_, 0.0);
    }
    update(static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0)));
    return 0;
}

}  // namespace engine
