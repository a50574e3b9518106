/*
 * Moves a node by writing start plus a share of the distance each update. The position last
 * written is remembered, so a difference found later counts as someone else's move.
 */
#include "engine/action/MoveActions.h"

#include "engine/scene/Node.h"

namespace engine {

bool MoveBy::init(float duration, Vec2 delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getPosition();
    lastWritten_ = start_;
    foreignOffset_ = {};
}

void MoveBy::update(float t) {
    if (target_ == nullptr) return;
    const Vec2 current = target_->getPosition();
    // With start 0 and delta 10, t 0.5 writes 5; if another action then makes it 8, the offset is
    // 3 and t 1 writes 13.
    if (current != lastWritten_) foreignOffset_ += current - lastWritten_;
    lastWritten_ = start_ + delta_ * t + foreignOffset_;
    target_->setPosition(lastWritten_);
}

bool MoveTo::init(float duration, Vec2 position) {
    end_ = position;
    return MoveBy::init(duration, {});
}

void MoveTo::startWithTarget(Node* target) {
    setDelta(end_ - target->getPosition());
    MoveBy::startWithTarget(target);
}

}  // namespace engine
