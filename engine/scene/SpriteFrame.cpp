/*
 * Pairs a texture with a rectangle of it and keeps such frames in a registry by name. A name not
 * yet registered is taken as a picture file, and the frame made from it is stored, so later
 * lookups return the same object.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/scene/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    return createInitialized<SpriteFrame>(texture, rect);
}

SpriteFrame* SpriteFrame::create(const std::string& file) {
    // A frame names a picture that is there; an animation of stand-ins would show nothing.
    if (!TextureCache::shared().canLoad(file)) return nullptr;
    Texture* texture = TextureCache::shared().load(file);
    return create(texture,
                  Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())));
}

bool SpriteFrame::init(Texture* texture, const Rect& rect) {
    // A rectangle with a zero side is accepted; only negative sides are refused.
    if (texture == nullptr || rect.size.width < 0 || rect.size.height < 0) return false;
    texture_ = texture;
    rect_ = rect;
    return true;
}

FrameRegistry& FrameRegistry::shared() {
    static FrameRegistry cache;
    return cache;
}

void FrameRegistry::add(SpriteFrame* frame, const std::string& name) {
    // A name already in use gets the new frame; null leaves its entry as it was.
    if (frame != nullptr) frames_[name] = frame;
}

SpriteFrame* FrameRegistry::find(const std::string& name) {
    if (auto it = frames_.find(name); it != frames_.end()) return it->second.get();
    SpriteFrame* frame = SpriteFrame::create(name);
    // Failures are not stored, so the file is looked for again on the next call.
    if (frame != nullptr) frames_.emplace(name, frame);
    return frame;
}

void FrameRegistry::remove(const std::string& name) {
    frames_.erase(name);
}

void FrameRegistry::clear() {
    frames_.clear();
}

}  // namespace engine
