/*
 * Wraps an action and passes it a reshaped time fraction.
 */
#include "engine/action/EaseOut.h"

#include <cmath>

namespace engine {

bool EaseOut::init(IntervalAction* action, float rate) {
    // Written as a negated test so that a NaN rate fails too.
    if (action == nullptr || !(rate > 0)) return false;
    inner_ = action;
    rate_ = rate;
    return initWithDuration(action->getDuration());
}

void EaseOut::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseOut::stop() {
    inner_->stop();
    IntervalAction::stop();
}

void EaseOut::update(float t) {
    // With rate 2, t = 0.25 reaches the inner action as 0.5.
    inner_->update(std::pow(t, 1.0f / rate_));
}

}  // namespace engine
