#pragma once

#include <string>

#include "engine/base/Retained.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture.h"

namespace engine {

// A picture cut in three by three: when the content size changes the corners keep their size,
// the edges stretch along one axis and the middle along both.
class NineSliceSprite : public Node {
  public:
    // `insets` is the stretchable middle in the picture's pixels (origin top-left); an empty rect
    // takes the middle third of each side. Null when the picture cannot be loaded.
    static NineSliceSprite* create(const std::string& file, const Rect& insets = {});
    static NineSliceSprite* createFromTexture(Texture* texture, const Rect& insets = {});
    using Node::init;
    bool init(Texture* texture, const Rect& insets);

    const Rect& getInsets() const { return insets_; }
    void setInsets(const Rect& insets);
    Texture* getTexture() const { return texture_.get(); }
    // The picture's own size (the content size before any stretching).
    Size getOriginalSize() const;

    void draw(Canvas& canvas, const DrawState& state) override;
    bool drawsWithinContent() const override { return true; }

  private:
    Retained<Texture> texture_;
    Rect insets_;
};

}  // namespace engine
