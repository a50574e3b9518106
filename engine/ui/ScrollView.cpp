/*
 * Moves an inner container up and down by finger, fling, bounce or timed scroll. Touches of the
 * view itself and of widgets inside it share beginTracking, moveTracking and endTracking, which
 * follow one finger at a time and collect samples of its movement. On release, onRelease chooses a
 * bounce or, from the samples, a fling. update advances the motion under way, and a spent fling
 * hands over to a bounce if the content is past an edge. Movement is expressed as the container's
 * y, so a limit on its top edge has the container's height subtracted first.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Points of slack when comparing positions, so that rounding errors do not count as being past an
// edge.
constexpr float kArrived = 0.01f;

// Fast at first, then slowing: halfway through the time, 0.875 of the way is done.
float easeOutCubic(float t) {
    const float rest = 1 - t;
    return 1 - rest * rest * rest;
}
}  // namespace

bool ScrollView::init() {
    if (!Widget::init()) return false;
    container_ = Node::create();
    if (container_ == nullptr) return false;
    addChild(container_);
    setTouchEnabled(true);
    // Updates run even when nothing moves, because clock_ times the touch samples and tells one
    // frame's touches from the next.
    startUpdates();
    return true;
}

float ScrollView::getContentTop() const {
    return container_->getPositionY() + container_->getContentSize().height;
}

float ScrollView::getContentBottom() const {
    return container_->getPositionY();
}

void ScrollView::resetRestPositions() {
    topRest_ = getContentSize().height;
    bottomRest_ = 0;
}

void ScrollView::resetBounceLimits() {
    lowestTop_ = 0;
    highestBottom_ = getContentSize().height;
}

bool ScrollView::isPastAnEdge() const {
    return getContentTop() < topRest_ - kArrived || getContentBottom() > bottomRest_ + kArrived;
}

void ScrollView::onSizeChanged() {
    if (container_ == nullptr) return;
    // The rest positions come first, since jumpToTop below reads topRest_.
    resetRestPositions();
    resetBounceLimits();
    const Size& view = getContentSize();
    const Size& inner = container_->getContentSize();
    // With the container at least as tall as the view, the top and bottom edges cannot both be
    // past their default rest positions.
    container_->setContentSize({std::max(inner.width, view.width), std::max(inner.height, view.height)});
    jumpToTop();
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    // Read before the height changes. A container 600 high at y -200 has its top at 400; grown to
    // 900 it goes to y -500, and the top is still at 400.
    const float top = getContentTop();
    container_->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
    placeContainer(top - container_->getContentSize().height);
}

void ScrollView::placeContainer(float y) {
    container_->setPosition(container_->getPositionX(), y);
    onInnerContainerMoved();
}

// No limit is applied, and content placed past an edge stays there until a release or the end of a
// fling starts a bounce.
void ScrollView::setInnerContainerPosition(Vec2 position) {
    stopScrolling();
    container_->setPosition(position);
    onInnerContainerMoved();
}

void ScrollView::jumpToTop() {
    stopScrolling();
    placeContainer(topRest_ - container_->getContentSize().height);
}

void ScrollView::jumpToBottom() {
    stopScrolling();
    placeContainer(bottomRest_);
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    scrollToContainerY(topRest_ - container_->getContentSize().height, seconds, attenuated);
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    scrollToContainerY(bottomRest_, seconds, attenuated);
}

void ScrollView::scrollToContainerY(float y, float seconds, bool attenuated) {
    stopScrolling();
    // Written so that NaN also counts as no time; stepAutoScroll divides by the duration.
    if (!(seconds > 0)) {
        placeContainer(y);
        return;
    }
    autoScrolling_ = true;
    autoStartY_ = container_->getPositionY();
    autoTargetY_ = y;
    autoDuration_ = seconds;
    autoElapsed_ = 0;
    autoAttenuated_ = attenuated;
}

void ScrollView::stopScrolling() {
    flinging_ = false;
    bouncing_ = false;
    autoScrolling_ = false;
}

void ScrollView::setTouchEnabled(bool enabled) {
    Widget::setTouchEnabled(enabled);
    // interceptTouchEvent ignores children's touches while disabled, so their end would go unseen
    // and the tracked id would stay set.
    if (!enabled) dropTracking();
}

float ScrollView::moveInnerContainer(float dy) {
    const float height = container_->getContentSize().height;
    // Limits for the container's y. With a view of 400, a height of 1000 and default limits, y
    // runs from -1000 to 400, or from -600 to 0 with bounce off.
    const float lowest = bounceEnabled_ ? lowestTop_ - height : topRest_ - height;
    const float highest = bounceEnabled_ ? highestBottom_ : bottomRest_;
    const float y = container_->getPositionY();
    // A limit only holds the content back; it never pulls content that is beyond it already.
    float wanted = y + dy;
    // With highest at 0 and y already at 20, moving up by 5 leaves y at 20, while moving down is
    // free.
    if (dy > 0) wanted = std::min(wanted, std::max(y, highest));
    if (dy < 0) wanted = std::max(wanted, std::min(y, lowest));
    if (wanted == y) return 0;
    placeContainer(wanted);
    return wanted - y;
}

// The test is on where the step would end, so a step that crosses the edge is halved as a whole:
// from a bottom of -4, a dy of 10 moves 5. Steps back towards the rest position keep their full
// length.
void ScrollView::onDragStep(float dy) {
    const bool furtherDown = dy < 0 && getContentTop() + dy < topRest_;
    const bool furtherUp = dy > 0 && getContentBottom() + dy > bottomRest_;
    moveInnerContainer(furtherDown || furtherUp ? dy / 2 : dy);
}

float ScrollView::getReleaseVelocity() const {
    float distance = 0;
    double first = clock_;
    for (const Sample& s : samples_) {
        // Old samples are removed only when a new move arrives, so a finger that rested before
        // lifting leaves some behind; skipping them gives a speed of 0.
        if (s.time < clock_ - kVelocityWindow) continue;
        distance += s.dy;
        first = std::min(first, s.time);
    }
    if (distance == 0) return 0;
    // A sample's move happened during the frame before it was delivered.
    const double span = std::max<double>(clock_ - first + lastDt_, lastDt_);
    return static_cast<float>(distance / span);
}

void ScrollView::onRelease() {
    // A bounce takes precedence, so a quick release past an edge does not fling.
    if (startBounce(false)) return;
    const float velocity = getReleaseVelocity();
    if (std::abs(velocity) >= kMinFlingSpeed) startFling(velocity);
}

void ScrollView::onBounceStart(bool) {}

float ScrollView::bounceStartSpeed(float distance) const {
    // Slowing evenly to 0 averages half the starting speed: 60 points start at 400 per second and
    // take 0.3 s.
    return 2 * distance / kBounceDuration;
}

void ScrollView::onBounceStep(float dy) {
    placeContainer(container_->getPositionY() + dy);
}

void ScrollView::onFlingStep(float dy) {
    const float moved = moveInnerContainer(dy);
    // Held by a bounce limit: the fling is spent.
    if (std::abs(moved - dy) > kArrived) flingVelocity_ = 0;
}

bool ScrollView::startBounce(bool afterFling) {
    flinging_ = false;
    bouncing_ = false;
    if (!bounceEnabled_ || !isPastAnEdge()) return false;
    onBounceStart(afterFling);
    // onBounceStart may have moved the rest positions, so everything is measured after it and the
    // edges are tested again.
    const float height = container_->getContentSize().height;
    const float y = container_->getPositionY();
    if (getContentTop() < topRest_ - kArrived) {
        bounceTargetY_ = topRest_ - height;
    } else if (getContentBottom() > bottomRest_ + kArrived) {
        bounceTargetY_ = bottomRest_;
    } else {
        return false;
    }
    const float distance = std::abs(bounceTargetY_ - y);
    bounceSpeed_ = bounceStartSpeed(distance);
    // An override of bounceStartSpeed may return 0; the content then goes to its rest position at
    // once.
    if (!(bounceSpeed_ > 0)) {
        placeContainer(bounceTargetY_);
        return true;
    }
    // The deceleration that uses up the speed exactly at the target: 400 points per second over 60
    // points gives about 1333.
    bounceDeceleration_ = bounceSpeed_ * bounceSpeed_ / (2 * distance);
    bouncing_ = true;
    return true;
}

void ScrollView::startFling(float velocity) {
    bouncing_ = false;
    autoScrolling_ = false;
    flinging_ = true;
    flingVelocity_ = velocity;
    flingDeceleration_ = defaultFlingDeceleration_;
}

void ScrollView::update(float dt) {
    // A frame of no length is not kept, since getReleaseVelocity divides by a span built on
    // lastDt_.
    if (dt > 0) lastDt_ = dt;
    clock_ += dt;
    // Fling before bounce: a bounce that starts as the fling ends takes its first step in the same
    // frame.
    if (flinging_) stepFling(dt);
    if (bouncing_) stepBounce(dt);
    if (autoScrolling_) stepAutoScroll(dt);
}

void ScrollView::stepFling(float dt) {
    const float deceleration =
        isPastAnEdge() ? flingDeceleration_ * kPastEdgeDecelerationFactor : flingDeceleration_;
    const float v = flingVelocity_;
    float next = v - std::copysign(deceleration * dt, v);
    // A change of sign means the fling has stopped; without this it would run backwards. At 50
    // points per second, a loss of 64 gives 0, not -14.
    if (next * v <= 0) next = 0;
    flingVelocity_ = next;
    onFlingStep((v + next) / 2 * dt);
    if (flingVelocity_ != 0 && flinging_) return;
    flinging_ = false;
    startBounce(true);
}

void ScrollView::stepBounce(float dt) {
    const float y = container_->getPositionY();
    const float remaining = bounceTargetY_ - y;
    const float next = std::max(0.0f, bounceSpeed_ - bounceDeceleration_ * dt);
    float step = (bounceSpeed_ + next) / 2 * dt;
    bounceSpeed_ = next;
    // Reaching the target or running out of speed both finish the bounce, and the last step covers
    // exactly what remains.
    const bool arrives = step >= std::abs(remaining) - kArrived || next == 0;
    if (arrives) step = std::abs(remaining);
    onBounceStep(std::copysign(step, remaining));
    if (arrives) bouncing_ = false;
}

void ScrollView::stepAutoScroll(float dt) {
    autoElapsed_ += dt;
    const float t = static_cast<float>(std::min(1.0, autoElapsed_ / autoDuration_));
    const float fraction = autoAttenuated_ ? easeOutCubic(t) : t;
    if (t >= 1) {
        // Cleared before the last move, so that a new scroll started from onInnerContainerMoved is
        // not switched off again.
        autoScrolling_ = false;
        placeContainer(autoTargetY_);
        return;
    }
    placeContainer(autoStartY_ + (autoTargetY_ - autoStartY_) * fraction);
}

float ScrollView::toViewDy(const Touch& touch) const {
    return convertToNodeSpace(touch.getLocation()).y - convertToNodeSpace(touch.getPreviousLocation()).y;
}

void ScrollView::beginTracking(Touch* touch, Widget* source) {
    // The same touch reported twice (by a child that lets it through, then by the view's own
    // listener), or a second finger: keep the first. A new touch with the id of the tracked one
    // means that one ended unseen (its child left the scene).
    if (trackedTouch_ >= 0 && (trackedTouch_ != touch->getId() || trackingSince_ == clock_)) return;
    stopScrolling();
    trackedTouch_ = touch->getId();
    // clock_ advances only in update, so an equal value means the touch was reported again in the
    // same frame.
    trackingSince_ = clock_;
    trackedSource_ = source;
    dragging_ = false;
    samples_.clear();
}

void ScrollView::moveTracking(Touch* touch, Widget* source) {
    // Comparing the source too keeps a touch reported by both a child and the view from scrolling
    // twice.
    if (touch->getId() != trackedTouch_ || source != trackedSource_) return;
    if (!dragging_) {
        // The distance covered before the threshold is not made up, so the content does not jump
        // when the drag begins.
        if (touch->getLocation().distance(touch->getStartLocation()) <= kDragThreshold) return;
        dragging_ = true;
        if (source != nullptr) source->cancelTouch();
    }
    const float dy = toViewDy(*touch);
    samples_.push_back({clock_, dy});
    while (samples_.size() > 1 && samples_.front().time < clock_ - kVelocityWindow)
        samples_.pop_front();
    onDragStep(dy);
}

void ScrollView::endTracking(Touch* touch, Widget* source) {
    if (touch->getId() != trackedTouch_ || source != trackedSource_) return;
    const bool dragged = dragging_;
    trackedTouch_ = -1;
    trackedSource_ = nullptr;
    dragging_ = false;
    // Even without a drag, a touch may have stopped a bounce halfway; releasing it lets the
    // content return. samples_ is cleared only afterwards because onRelease reads it.
    if (dragged || isPastAnEdge()) onRelease();
    samples_.clear();
}

// Forgets the finger without calling onRelease, so no fling or bounce follows.
void ScrollView::dropTracking() {
    trackedTouch_ = -1;
    trackedSource_ = nullptr;
    dragging_ = false;
    samples_.clear();
}

void ScrollView::interceptTouchEvent(TouchPhase type, Widget* sender, Touch* touch) {
    const Retained<Node> keep(this);
    Widget::interceptTouchEvent(type, sender, touch);
    // The view's own touches are tracked by the onTouch methods below, with a null source.
    if (!isTouchEnabled() || sender == this) return;
    switch (type) {
        case TouchPhase::Began:
            beginTracking(touch, sender);
            break;
        case TouchPhase::Moved:
            moveTracking(touch, sender);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            endTracking(touch, sender);
            break;
    }
}

bool ScrollView::onTouchBegan(Touch* touch, TouchEvent* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    beginTracking(touch, nullptr);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, TouchEvent* event) {
    // Moving the content calls hooks that may release the view, while its members are still in
    // use.
    const Retained<Node> keep(this);
    Widget::onTouchMoved(touch, event);
    moveTracking(touch, nullptr);
}

void ScrollView::onTouchEnded(Touch* touch, TouchEvent* event) {
    const Retained<Node> keep(this);
    Widget::onTouchEnded(touch, event);
    endTracking(touch, nullptr);
}

void ScrollView::onTouchCancelled(Touch* touch, TouchEvent* event) {
    const Retained<Node> keep(this);
    Widget::onTouchCancelled(touch, event);
    // A cancelled touch ends like a lifted finger, so content pulled past an edge can still bounce
    // back.
    endTracking(touch, nullptr);
}

}  // namespace engine
