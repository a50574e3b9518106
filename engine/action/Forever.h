#pragma once

#include "engine/action/Action.h"
#include "engine/base/Retained.h"

namespace engine {

// Restarts an action each time it ends, carrying the time past its end into the next round.
class Forever : public Action {
  public:
    static Forever* create(IntervalAction* action) { return createInitialized<Forever>(action); }
    bool init(IntervalAction* action);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

    IntervalAction* getInnerAction() const { return inner_.get(); }

  private:
    Retained<IntervalAction> inner_;
};

}  // namespace engine
