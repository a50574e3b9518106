#pragma once

#include "engine/action/Action.h"

namespace engine {

// Does nothing for a while; the gap between the parts of a sequence.
class Delay : public IntervalAction {
  public:
    static Delay* create(float duration) { return createInitialized<Delay>(duration); }
    bool init(float duration) { return initWithDuration(duration); }
    void update(float) override {}
};

}  // namespace engine
