/*
 * Keeps one inner action running without end by restarting it on the same target whenever it
 * finishes.
 */
#include "engine/action/RepeatForever.h"

namespace engine {

bool RepeatForever::init(IntervalAction* action) {
    inner_ = action;
    return action != nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    const Retained<RepeatForever> keepAlive(this);
    double remaining = dt;
    while (target_ != nullptr) {
        // An inner action of 0.5 s given 1.2 s ends twice and is left 0.2 s into its third round.
        remaining = inner_->advance(remaining);
        if (!inner_->isDone() || target_ == nullptr) return;
        Node* target = target_;
        inner_->stop();
        inner_->startWithTarget(target);
        // An action without duration runs once per frame instead of looping without end.
        if (remaining <= 0 || inner_->getDuration() <= IntervalAction::kTimeEpsilon) return;
    }
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

}  // namespace engine
