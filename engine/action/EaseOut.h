#pragma once

#include "engine/action/Action.h"
#include "engine/base/Retained.h"

namespace engine {

// Plays an action fast at first and slowing down: the inner action sees t^(1/rate).
class EaseOut : public IntervalAction {
  public:
    static EaseOut* create(IntervalAction* action, float rate) {
        return createInitialized<EaseOut>(action, rate);
    }
    // Fails for a null action or a rate that is not positive.
    bool init(IntervalAction* action, float rate);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    Retained<IntervalAction> inner_;
    float rate_ = 1;
};

}  // namespace engine
