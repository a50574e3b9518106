/*
 * Draws a segment and keeps its ends; redrawLine clears first, so the new colour replaces the old
 * line.
 */
#include "core/screens/gesture/LineDrawNode.h"

namespace tolvar {

void LineDrawNode::drawLine(engine::Vec2 from, engine::Vec2 to, engine::Rgba color) {
    start_ = from;
    end_ = to;
    hasLine_ = true;
    drawSegment(from, to, kLineRadius, color);
}

void LineDrawNode::redrawLine(engine::Rgba color) {
    clear();
    if (hasLine_) drawSegment(start_, end_, kLineRadius, color);
}

}  // namespace tolvar
