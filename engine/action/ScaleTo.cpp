/*
 * Blends each axis of a node's scale linearly from the value read at the start to the end value,
 * so a restart begins from the scale found then.
 */
#include "engine/action/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_ == nullptr) return;
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

}  // namespace engine
