#pragma once

#include "engine/scene/ShapeNode.h"

namespace tolvar {

// One segment of the pattern pad: it keeps the ends of the segment it shows, so the pad can redraw it
// in another colour when the pattern turns out wrong.
class LineDrawNode : public engine::ShapeNode {
  public:
    static constexpr float kLineRadius = 4;

    static LineDrawNode* create() { return engine::createInitialized<LineDrawNode>(); }

    // Draws the segment and keeps its ends.
    void drawLine(engine::Vec2 from, engine::Vec2 to, engine::Rgba color);
    // Shows only the kept segment, in `color`; nothing is drawn when no segment is kept.
    void redrawLine(engine::Rgba color);

    bool hasLine() const { return hasLine_; }
    engine::Vec2 getLineStart() const { return start_; }
    engine::Vec2 getLineEnd() const { return end_; }

  private:
    engine::Vec2 start_;
    engine::Vec2 end_;
    bool hasLine_ = false;
};

}  // namespace tolvar
