#pragma once

#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Retained.h"

namespace engine {

// Runs its parts one after the other. A part that ends inside a frame hands the rest of that
// frame's time to the next part, so a sequence lasts exactly the sum of its parts.
class Sequence : public IntervalAction {
  public:
    template <class... Parts>
    static Sequence* create(Parts*... parts) {
        return createFromParts({parts...});
    }
    static Sequence* createFromParts(const std::vector<IntervalAction*>& parts) {
        return createInitialized<Sequence>(parts);
    }
    // Fails when a part is null.
    bool init(const std::vector<IntervalAction*>& parts);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    std::vector<Retained<IntervalAction>> parts_;
    std::vector<double> ends_;  // the time at which each part ends
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

}  // namespace engine
