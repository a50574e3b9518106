/*
 * Records line segments and replays them in the order they were added, so later ones cover earlier
 * ones.
 */
#include "engine/scene/DrawNode.h"

#include "engine/scene/Canvas.h"

namespace engine {

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Rgba color) {
    if (radius > 0) segments_.push_back({from, to, radius, color});
}

void DrawNode::drawDot(Vec2 center, float radius, Rgba color) {
    drawSegment(center, center, radius, color);
}

void DrawNode::draw(Canvas& canvas, const DrawState& state) {
    for (const Segment& s : segments_) {
        // Shading happens at replay, so stored colours stay as given: red 200 under a node red of
        // 128 shows as 100.
        canvas.drawSegment(s.from, s.to, s.radius, state.toWorld, state.shade(s.color));
    }
}

}  // namespace engine
