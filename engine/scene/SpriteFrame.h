#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Geometry.h"
#include "engine/base/Retained.h"
#include "engine/scene/Texture.h"

namespace engine {

// A rectangle of a texture, in the texture's pixels (origin top-left).
class SpriteFrame : public Object {
  public:
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    // The whole picture of a content file.
    static SpriteFrame* create(const std::string& file);
    bool init(Texture* texture, const Rect& rect);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }

  private:
    Retained<Texture> texture_;
    Rect rect_;
};

// Frames shared by name. A picture's file name works as a frame name without registering it.
class FrameRegistry {
  public:
    static FrameRegistry& shared();

    void add(SpriteFrame* frame, const std::string& name);
    // The registered frame, or the whole picture named `name`; null when neither exists.
    SpriteFrame* find(const std::string& name);
    void remove(const std::string& name);
    void clear();

  private:
    std::unordered_map<std::string, Retained<SpriteFrame>> frames_;
};

}  // namespace engine
