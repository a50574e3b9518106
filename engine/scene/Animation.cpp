/*
 * Builds frame sequences for sprites and keeps finished ones in a process-wide table under a name.
 * Null frames are dropped on the way in, so the duration counts only real ones: 4 frames at 0.1
 * seconds, looped twice, last 0.8 seconds.
 */
#include "engine/scene/Animation.h"

namespace engine {

Animation* Animation::createFromFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                       unsigned loops) {
    Animation* animation = create();
    if (animation == nullptr) return nullptr;
    for (SpriteFrame* frame : frames)
        animation->addFrame(frame);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

void Animation::addFrame(SpriteFrame* frame) {
    if (frame != nullptr) frames_.emplace_back(frame);
}

// A failed load passes null to addFrame, which ignores it, so false means the list is unchanged.
bool Animation::addFrameFile(const std::string& file) {
    SpriteFrame* frame = SpriteFrame::create(file);
    addFrame(frame);
    return frame != nullptr;
}

AnimationCache& AnimationCache::shared() {
    static AnimationCache cache;
    return cache;
}

// A name already in use gets the new animation; a null one leaves the old entry standing.
void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (animation != nullptr) animations_[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) {
    animations_.erase(name);
}

void AnimationCache::removeAllAnimations() {
    animations_.clear();
}

}  // namespace engine
