/*
 * Turns one overall progress value into progress of the current part, using the running end times
 * summed up in init. An update finishes each part whose end has passed, then starts the next one.
 */
#include "engine/action/Sequence.h"

namespace engine {

bool Sequence::init(const std::vector<IntervalAction*>& parts) {
    double total = 0;
    for (IntervalAction* part : parts) {
        if (part == nullptr) return false;
        parts_.emplace_back(part);
        total += part->getDuration();
        ends_.push_back(total);
    }
    return initWithDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Parts before the current one were stopped when they ended, and later ones have not started.
    if (currentStarted_ && current_ < parts_.size()) parts_[current_]->stop();
    currentStarted_ = false;
    IntervalAction::stop();
}

void Sequence::update(float t) {
    const double now = static_cast<double>(t) * getDuration();
    while (current_ < parts_.size()) {
        // Held here: a part may stop this sequence, which must not free the part mid-update.
        const Retained<IntervalAction> part = parts_[current_];
        if (!currentStarted_) {
            part->startWithTarget(target_);
            currentStarted_ = true;
        }
        const double start = current_ == 0 ? 0.0 : ends_[current_ - 1];
        const double end = ends_[current_];
        // Parts of 1 s and 3 s at t 0.5 give now 2: the first ends, the second gets (2 - 1) / 3.
        // At t 1 all remaining parts finish, whatever the rounding.
        if (t < 1.0f && now + kTimeEpsilon < end) {
            part->update(static_cast<float>((now - start) / (end - start)));
            return;
        }
        part->update(1.0f);
        // The part's own callback may have stopped or restarted this sequence.
        if (!currentStarted_ || parts_[current_] != part) return;
        part->stop();
        ++current_;
        currentStarted_ = false;
    }
}

}  // namespace engine
