/*
 * Drags the settings panel up and down between two limits measured from its top and bottom nodes.
 * Moves that start on the panel and moves that start on a child both end in dragBy, so the same
 * limits apply.
 */
#include "core/screens/settings/MoreLayout.h"

#include "core/app/ZKConst.h"
#include "engine/event/Touch.h"

namespace tolvar {
namespace {

// A bounding box is in the parent's coordinates, so the parent converts it; the node must already
// have one.
float worldTop(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace({box.minX(), box.maxY()}).y;
}

float worldBottom(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace({box.minX(), box.minY()}).y;
}

}  // namespace

bool MoreLayout::init() {
    if (!engine::Layout::init()) return false;
    setChildDragCancelDistance(kChildDragPoints);
    return true;
}

void MoreLayout::dragBy(engine::Vec2 delta) {
    if (top_ == nullptr || bottom_ == nullptr) return;
    const float top = worldTop(top_);
    const float bottom = worldBottom(bottom_);
    const float content = (top - bottom) + 100 * SCALE;
    if (content <= SCREEN_H - TOP_H - BOT_H) return;
    const float topLimit = SCREEN_H - TOP_H;
    float dy = delta.y;
    // With SCALE 1 and the limit at 1000, a top at 980 and a move of -50 are cut to -30, leaving
    // the top at 950.
    if (top + 50 * SCALE + dy < topLimit) dy = topLimit - (top + 50 * SCALE);
    if (bottom - 50 * SCALE + dy > BOT_H) dy = BOT_H - (bottom - 50 * SCALE);
    setPosition(0, getPositionY() + dy);
}

void MoreLayout::onChildDragged(engine::Widget*, engine::Touch* touch) {
    dragBy(touch->getDelta());
}

void MoreLayout::onTouchMoved(engine::Touch* touch, engine::TouchEvent* event) {
    engine::Layout::onTouchMoved(touch, event);
    dragBy(touch->getDelta());
}

}  // namespace tolvar
