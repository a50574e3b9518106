#pragma once

#include "engine/scene/Layer.h"

namespace tolvar {

// The registration steps.
enum SPSTEP : int {
    SPSTEP_PHONE = 0,
    SPSTEP_PASSWORD = 1,
    SPSTEP_IDENTITY = 2,
};

// The three-step indicator under the top bar of the registration screens: step names over dots
// joined by lines, done and current steps in orange, steps to come in grey. Drawn once; no touches.
class SignProgress : public engine::Layer {
  public:
    static constexpr int kSteps = 3;

    static SignProgress* create(SPSTEP step);
    using engine::Layer::init;
    bool init(SPSTEP step);
};

}  // namespace tolvar
