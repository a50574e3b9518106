#pragma once

#include <functional>

#include "engine/action/Action.h"

namespace engine {

// Calls a function once, the moment it is reached; takes no time.
class Call : public IntervalAction {
  public:
    static Call* create(std::function<void()> function) {
        return createInitialized<Call>(std::move(function));
    }
    bool init(std::function<void()> function);

    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    std::function<void()> function_;
    bool called_ = false;
};

}  // namespace engine
