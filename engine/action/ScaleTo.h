#pragma once

#include "engine/action/Action.h"

namespace engine {

// Changes the target's scale from its value at the start to a given one.
class ScaleTo : public IntervalAction {
  public:
    static ScaleTo* create(float duration, float scale) {
        return createInitialized<ScaleTo>(duration, scale, scale);
    }
    static ScaleTo* create(float duration, float scaleX, float scaleY) {
        return createInitialized<ScaleTo>(duration, scaleX, scaleY);
    }
    bool init(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;
};

}  // namespace engine
