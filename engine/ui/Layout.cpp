/*
 * Paints a panel's background and watches the touches of the widgets inside it: once one has moved
 * further than the set distance, its widget's touch is cancelled and the moves go to
 * onChildDragged instead.
 */
#include "engine/ui/Layout.h"

#include "engine/scene/Canvas.h"

namespace engine {

bool Layout::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Layout::interceptTouchEvent(TouchPhase type, Widget* sender, Touch* touch) {
    // cancelTouch and onChildDragged can run code that releases this layout; the hold keeps its
    // members valid until the method returns.
    const Retained<Node> keep(this);
    Widget::interceptTouchEvent(type, sender, touch);
    switch (type) {
        case TouchPhase::Began:
            draggedChild_ = nullptr;
            break;
        case TouchPhase::Moved:
            if (draggedChild_ == nullptr && childDragCancelDistance_ > 0 && !sender->isTouchCancelled() &&
                touch->getLocation().distance(sender->getTouchBeganPosition()) > childDragCancelDistance_) {
                draggedChild_ = sender;
                sender->cancelTouch();
            }
            if (draggedChild_ == sender) onChildDragged(sender, touch);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            if (draggedChild_ == sender) draggedChild_ = nullptr;
            break;
    }
}

void Layout::draw(Canvas& canvas, const DrawState& state) {
    if (background_.a == 0) return;
    const Size& size = getContentSize();
    // The rectangle is in the layout's own space; toWorld carries it to its place.
    canvas.fillRect({0, 0, size.width, size.height}, state.toWorld, state.shade(background_));
}

}  // namespace engine
