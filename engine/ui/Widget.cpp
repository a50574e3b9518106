/*
 * Turns a listener's raw touches into highlighting, callbacks and offers to the widgets above.
 * onTouchBegan claims a touch and keeps its id in heldTouchId_; the later handlers ignore other
 * ids. In each phase the ancestors are asked first, and one of them may call cancelTouch, after
 * which this widget's callback hears no more of that touch. touchCancelled_ then stays set until
 * the touch ends, so its remaining phases still travel upwards.
 */
#include "engine/ui/Widget.h"

#include "engine/event/EventDispatcher.h"

namespace engine {

bool Widget::init() {
    listener_ = TouchListener::create();
    if (!listener_) return false;
    listener_->setSwallowTouches(swallowTouches_);
    // The handlers are virtual, so these lambdas reach a subclass's overrides.
    listener_->onTouchBegan = [this](Touch* touch, TouchEvent* event) { return onTouchBegan(touch, event); };
    listener_->onTouchMoved = [this](Touch* touch, TouchEvent* event) { onTouchMoved(touch, event); };
    listener_->onTouchEnded = [this](Touch* touch, TouchEvent* event) { onTouchEnded(touch, event); };
    listener_->onTouchCancelled = [this](Touch* touch, TouchEvent* event) { onTouchCancelled(touch, event); };
    // Matches touchEnabled_, which starts false; setTouchEnabled switches both on together.
    listener_->setEnabled(false);
    return true;
}

Widget::~Widget() {
    // The listener's lambdas hold a bare this, so it has to leave the dispatcher before the widget
    // is gone.
    if (listener_) EventDispatcher::shared().removeListener(listener_.get());
}

void Widget::registerListener() {
    // The check lets both onEnter and setTouchEnabled call this without registering the listener
    // twice.
    if (listener_ && !listener_->isRegistered())
        EventDispatcher::shared().addListenerForNode(listener_.get(), this);
}

void Widget::onEnter() {
    Node::onEnter();
    // A cleanup on removal drops the listener; a widget put back in the tree takes touches again.
    if (touchEnabled_) registerListener();
}

void Widget::onExit() {
    // The touch's end will not reach a widget out of the scene.
    heldTouchId_ = -1;
    // Unlike setVisible, this path forgets the touch without sending Cancelled to the callback.
    touchCancelled_ = false;
    setHighlighted(false);
    Node::onExit();
}

void Widget::setVisible(bool visible) {
    // A hidden widget hears nothing more of its touch: it ends here, as cancelled.
    if (!visible && isTouchHeld()) {
        // Must come before the id is cleared, since cancelTouch does nothing unless a touch is
        // held. If an ancestor already cancelled the touch, no second Cancelled is sent.
        cancelTouch();
        heldTouchId_ = -1;
        touchCancelled_ = false;
    }
    Node::setVisible(visible);
}

void Widget::setTouchEnabled(bool enabled) {
    if (!listener_) return;
    touchEnabled_ = enabled;
    listener_->setEnabled(enabled);
    if (enabled) {
        registerListener();
    } else if (isTouchHeld()) {
        cancelTouch();
        heldTouchId_ = -1;
        touchCancelled_ = false;
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    // The id stays held here, so the rest of the touch still reaches the ancestors, and
    // onTouchEnded or onTouchCancelled clears it.
    if (!enabled && isTouchHeld()) cancelTouch();
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    updateLook();
}

void Widget::setHighlighted(bool highlighted) {
    // The look hooks run only on a real change, however often a moving touch repeats the same
    // state.
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    updateLook();
}

void Widget::updateLook() {
    // The disabled look wins over the pressed one; highlighted_ is still recorded and shows once
    // the widget is bright again.
    if (!bright_) {
        onPressStateChangedToDisabled();
    } else if (highlighted_) {
        onPressStateChangedToPressed();
    } else {
        onPressStateChangedToNormal();
    }
}

void Widget::setContentSize(const Size& size) {
    Node::setContentSize(size);
    onSizeChanged();
}

bool Widget::hitTest(Vec2 worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).contains(local);
}

// The walk starts at the parent, so the widget's own clipping does not count. A button scrolled
// out of its view's window fails here even when the point lies in its own rectangle.
bool Widget::isInsideClippingAncestors(Vec2 worldPoint) const {
    for (const Node* p = getParent(); p != nullptr; p = p->getParent()) {
        if (!p->clipsChildren()) continue;
        const Size& size = p->getContentSize();
        if (!p->nodeToWorldTransform().applyToRect({0, 0, size.width, size.height}).contains(worldPoint))
            return false;
    }
    return true;
}

Widget* Widget::ancestorWidget() const {
    for (Node* p = getParent(); p != nullptr; p = p->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(p)) return widget;
    }
    return nullptr;
}

void Widget::interceptTouchEvent(TouchPhase type, Widget* sender, Touch* touch) {
    if (!passTouchesUp_) return;
    // The sender is handed on unchanged, so the ancestor that takes the touch over knows which
    // widget to cancel.
    if (Widget* above = ancestorWidget()) above->interceptTouchEvent(type, sender, touch);
}

void Widget::propagateToAncestor(TouchPhase type, Touch* touch) {
    if (!passTouchesUp_) return;
    if (Widget* above = ancestorWidget()) above->interceptTouchEvent(type, this, touch);
}

void Widget::sendTouchEvent(TouchPhase type) {
    if (!touchCallback_) return;
    // A copy: the callback may replace itself or free this widget's last owner.
    const TouchCallback callback = touchCallback_;
    callback(this, type);
}

void Widget::cancelTouch() {
    if (!isTouchHeld() || touchCancelled_) return;
    // Set before the callback, so a nested cancelTouch returns at once instead of sending
    // Cancelled again.
    touchCancelled_ = true;
    setHighlighted(false);
    sendTouchEvent(TouchPhase::Cancelled);
}

bool Widget::onTouchBegan(Touch* touch, TouchEvent*) {
    // A held touch of the same id is over: it ended while this widget was hidden or out of the scene.
    if (!enabled_ || !touchEnabled_ || (isTouchHeld() && heldTouchId_ != touch->getId())) return false;
    const Vec2 point = touch->getLocation();
    if (!hitTest(point) || !isInsideClippingAncestors(point)) return false;
    // Ancestors and callbacks may release this widget; the extra reference keeps its members valid
    // until the handler returns.
    const Retained<Node> keep(this);
    heldTouchId_ = touch->getId();
    touchCancelled_ = false;
    touchBegan_ = touchMoved_ = point;
    propagateToAncestor(TouchPhase::Began, touch);
    // Still claims the touch, so that its later phases arrive here and are passed up to the
    // ancestor that took it over.
    if (touchCancelled_) return true;
    setHighlighted(true);
    sendTouchEvent(TouchPhase::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch, TouchEvent*) {
    if (touch->getId() != heldTouchId_) return;
    const Retained<Node> keep(this);
    touchMoved_ = touch->getLocation();
    propagateToAncestor(TouchPhase::Moved, touch);
    // Both checks are needed: an ancestor may have cancelled the touch, or hidden the widget,
    // which clears the id and resets touchCancelled_.
    if (touchCancelled_ || !isTouchHeld()) return;
    setHighlighted(hitTest(touchMoved_) && isInsideClippingAncestors(touchMoved_));
    sendTouchEvent(TouchPhase::Moved);
}

void Widget::onTouchEnded(Touch* touch, TouchEvent*) {
    if (touch->getId() != heldTouchId_) return;
    const Retained<Node> keep(this);
    touchEnded_ = touch->getLocation();
    propagateToAncestor(TouchPhase::Ended, touch);
    // Saved before the reset. The state is cleared ahead of the callback, which therefore finds
    // the widget free for a new touch.
    const bool cancelled = touchCancelled_;
    heldTouchId_ = -1;
    touchCancelled_ = false;
    if (cancelled) return;
    // Holds the result of the last move and must be read before it is cleared. A finger that
    // slides off and lifts there left it false, so the callback gets Cancelled instead of Ended.
    const bool inside = highlighted_;
    setHighlighted(false);
    sendTouchEvent(inside ? TouchPhase::Ended : TouchPhase::Cancelled);
}

void Widget::onTouchCancelled(Touch* touch, TouchEvent*) {
    if (touch->getId() != heldTouchId_) return;
    const Retained<Node> keep(this);
    touchEnded_ = touch->getLocation();
    propagateToAncestor(TouchPhase::Cancelled, touch);
    const bool cancelled = touchCancelled_;
    heldTouchId_ = -1;
    touchCancelled_ = false;
    if (cancelled) return;
    setHighlighted(false);
    sendTouchEvent(TouchPhase::Cancelled);
}

}  // namespace engine
