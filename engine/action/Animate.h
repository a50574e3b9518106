#pragma once

#include "engine/action/Action.h"
#include "engine/base/Retained.h"
#include "engine/scene/Animation.h"

namespace engine {

class Sprite;

// Shows an animation's frames on the sprite it runs on, following the elapsed time.
class Animate : public IntervalAction {
  public:
    // Null when the animation is missing or has no frames.
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    Animation* getAnimation() const { return animation_.get(); }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  private:
    Retained<Animation> animation_;
    Retained<SpriteFrame> originalFrame_;
    Sprite* sprite_ = nullptr;
    std::size_t shownIndex_ = 0;
    bool anyShown_ = false;
};

}  // namespace engine
