#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Retained.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

// Frames shown one after another, each for `delayPerUnit` seconds, `loops` times over.
class Animation : public Object {
  public:
    static Animation* create() { return createInitialized<Animation>(); }
    static Animation* createFromFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                       unsigned loops = 1);
    bool init() { return true; }

    void addFrame(SpriteFrame* frame);
    // Adds the whole picture of a content file; false when it cannot be loaded.
    bool addFrameFile(const std::string& file);
    const std::vector<Retained<SpriteFrame>>& getFrames() const { return frames_; }

    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    // Whether the sprite gets back the frame it showed before the animation when it stops.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    float getDuration() const { return delayPerUnit_ * static_cast<float>(frames_.size() * loops_); }

  private:
    std::vector<Retained<SpriteFrame>> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

// Animations shared by name.
class AnimationCache {
  public:
    static AnimationCache& shared();

    void addAnimation(Animation* animation, const std::string& name);
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations();

  private:
    std::unordered_map<std::string, Retained<Animation>> animations_;
};

}  // namespace engine
