/*
 * Declares opacity fades: FadeTo holds both end values and does the work, while FadeIn and FadeOut
 * only fix its end at 255 or 0.
 */
#pragma once

#include <cstdint>

#include "engine/action/Action.h"

namespace engine {

// Changes the target's opacity from its value at the start to a given one.
class FadeTo : public IntervalAction {
  public:
    static FadeTo* create(float duration, std::uint8_t opacity) {
        return createInitialized<FadeTo>(duration, opacity);
    }
    bool init(float duration, std::uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    std::uint8_t from_ = 0;
    std::uint8_t to_ = 0;
};

// Starts from the node's current opacity, so a node already at 255 shows no change; set it to 0
// first for a full fade.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration) { return createInitialized<FadeIn>(duration); }
    bool init(float duration) { return FadeTo::init(duration, 255); }
};

// Leaves the node in place at opacity 0; removing it is up to the caller.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration) { return createInitialized<FadeOut>(duration); }
    bool init(float duration) { return FadeTo::init(duration, 0); }
};

}  // namespace engine
