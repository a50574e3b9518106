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
class ColorLayer : public Layer {
  public:
    static ColorLayer* create(Rgba color);
    static ColorLayer* create(Rgba color, float width, float height);
    using Layer::init;
    bool init(Rgba color, Size size);

    void draw(Canvas& canvas, const DrawState& state) override;
    bool drawsWithinContent() const override { return true; }
};

// A layer filled with a vertical gradient from `start` at the top to `end` at the bottom.
class GradientLayer : public Layer {
  public:
    static GradientLayer* create(Rgba start, Rgba end);
    static GradientLayer* create(Rgba start, Rgba end, Size size);
    using Layer::init;
    bool init(Rgba start, Rgba end, Size size);

    void setStartColor(Rgba color) { start_ = color; }
    void setEndColor(Rgba color) { end_ = color; }
    Rgba getStartColor() const { return start_; }
    Rgba getEndColor() const { return end_; }

    void draw(Canvas& canvas, const DrawState& state) override;
    bool drawsWithinContent() const override { return true; }

  private:
    Rgba start_;
    Rgba end_;
};

}  // namespace engine
