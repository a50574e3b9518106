#pragma once

#include "engine/action/Action.h"

namespace engine {

// Does nothing for a while; the gap between the parts of a sequence.
class DelayTime : public IntervalAction {
  public:
    static DelayTime* create(float duration) { return createInitialized<DelayTime>(duration); }
    bool init(float duration) { return initWithDuration(duration); }
    void update(float) override {}
};

}  // namespace engine
