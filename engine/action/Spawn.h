#pragma once

#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Retained.h"

namespace engine {

// Runs its parts side by side; lasts as long as the longest part.
class Spawn : public IntervalAction {
  public:
    template <class... Parts>
    static Spawn* create(Parts*... parts) {
        return createFromParts({parts...});
    }
    static Spawn* createFromParts(const std::vector<IntervalAction*>& parts) {
        return createInitialized<Spawn>(parts);
    }
    // Fails when a part is null.
    bool init(const std::vector<IntervalAction*>& parts);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    struct Part {
        Retained<IntervalAction> action;
        bool running = false;
    };
    std::vector<Part> parts_;
};

}  // namespace engine
