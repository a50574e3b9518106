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
    firstStep_ = true;
}

void IntervalAction::step(float dt) {
    if (firstStep_) {
        firstStep_ = false;
        elapsed_ = 0;
    }
    elapsed_ += dt;
    if (duration_ <= 0 || isDone()) {
        update(1.0f);
        return;
    }
    update(static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0)));
}

}  // namespace engine
