/*
 * Loops one inner action: each step feeds it the frame's time, restarts it on the same target when
 * it ends and spends the rest on the next round.
 */
#include "engine/action/Forever.h"

namespace engine {

bool Forever::init(IntervalAction* action) {
    inner_ = action;
    return action != nullptr;
}

void Forever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Forever::step(float dt) {
    // The inner action may cause the last other reference to this one to be dropped.
    const Retained<Forever> keepAlive(this);
    double remaining = dt;
    while (target_ != nullptr) {
        remaining = inner_->advance(remaining);
        if (!inner_->isDone() || target_ == nullptr) return;
        Node* target = target_;
        inner_->stop();
        inner_->startWithTarget(target);
        // An action without duration runs once per frame instead of looping without end.
        if (remaining <= 0 || inner_->getDuration() <= IntervalAction::kTimeEpsilon) return;
    }
}

void Forever::stop() {
    inner_->stop();
    Action::stop();
}

}  // namespace engine
