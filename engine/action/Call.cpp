#include "engine/action/Call.h"

#include "engine/base/Retained.h"

namespace engine {

bool Call::init(std::function<void()> function) {
    function_ = std::move(function);
    return initWithDuration(0);
}

void Call::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    called_ = false;
}

void Call::update(float) {
    if (called_) return;
    called_ = true;
    // The function may stop this action and so drop the last reference to it.
    const Retained<Call> keepAlive(this);
    if (function_) function_();
}

}  // namespace engine
