#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

// Lines and dots kept until cleared, in the node's own space; drawn under its children.
class ShapeNode : public Node {
  public:
    static ShapeNode* create() { return createInitialized<ShapeNode>(); }

    // A line of half-width `radius` with round ends.
    void drawSegment(Vec2 from, Vec2 to, float radius, Rgba color);
    void drawDot(Vec2 center, float radius, Rgba color);
    void clear() { segments_.clear(); }
    std::size_t getSegmentCount() const { return segments_.size(); }

    void draw(Canvas& canvas, const DrawState& state) override;

  private:
    struct Segment {
        Vec2 from;
        Vec2 to;
        float radius;
        Rgba color;
    };
    std::vector<Segment> segments_;
};

}  // namespace engine
