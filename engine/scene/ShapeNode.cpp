/*
 * Records segments and replays them in the order added on every draw, shading each one's colour
 * with the state it is given.
 */
#include "engine/scene/ShapeNode.h"

#include "engine/scene/Canvas.h"

namespace engine {

void ShapeNode::drawSegment(Vec2 from, Vec2 to, float radius, Rgba color) {
    if (radius > 0) segments_.push_back({from, to, radius, color});
}

void ShapeNode::drawDot(Vec2 center, float radius, Rgba color) {
    // A zero-length segment is just its two round ends, which form a disc.
    drawSegment(center, center, radius, color);
}

void ShapeNode::draw(Canvas& canvas, const DrawState& state) {
    for (const Segment& s : segments_) {
        canvas.drawSegment(s.from, s.to, s.radius, state.toWorld, state.shade(s.color));
    }
}

}  // namespace engine
