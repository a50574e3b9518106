#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A node the size of the runner's window, used as the root of a screen and to take touches.
class Layer : public Node {
  public:
    static Layer* create() { return createInitialized<Layer>(); }
    bool init() override;
};

// A layer filled with one colour; the colour's alpha is the node's opacity.
class LayerColor : public Layer {
  public:
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    using Layer::init;
    bool init(Color4B color, Size size);

    void draw(Canvas& canvas, const DrawState& state) override;
    bool drawsWithinContent() const override { return true; }
};

// A layer filled with a vertical gradient from `start` at the top to `end` at the bottom.
class LayerGradient : public Layer {
  public:
    static LayerGradient* create(Color4B start, Color4B end);
    static LayerGradient* create(Color4B start, Color4B end, Size size);
    using Layer::init;
    bool init(Color4B start, Color4B end, Size size);

    void setStartColor(Color4B color) { start_ = color; }
    void setEndColor(Color4B color) { end_ = color; }
    Color4B getStartColor() const { return start_; }
    Color4B getEndColor() const { return end_; }

    void draw(Canvas& canvas, const DrawState& state) override;
    bool drawsWithinContent() const override { return true; }

  private:
    Color4B start_;
    Color4B end_;
};

}  // namespace engine
