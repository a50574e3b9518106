/*
 * Gives overlays their input handling, removal, hit test and labels. The listeners are registered
 * for a node with the shared dispatcher, which lets retire() remove them all through that node.
 * retire() cuts off input at once but leaves the removal from the tree to the scheduler.
 */
#include "host/desktop/Overlay.h"

#include <algorithm>
#include <utility>

#include "engine/event/EventDispatcher.h"
#include "engine/event/Listeners.h"
#include "engine/time/Scheduler.h"

namespace host::overlay {

void takeEveryTouch(engine::Node* overlay, std::function<void(engine::Vec2)> tapped) {
    auto* touches = engine::TouchListener::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [](engine::Touch*, engine::TouchEvent*) { return true; };
    touches->onTouchEnded = [tapped = std::move(tapped)](engine::Touch* touch, engine::TouchEvent*) {
        tapped(touch->getLocation());
    };
    engine::EventDispatcher::shared().addListenerForNode(touches, overlay);
}

void takeTouchesInside(engine::Node* node, std::function<void(engine::Vec2)> tapped) {
    auto* touches = engine::TouchListener::create();
    touches->setSwallowTouches(true);
    // A hidden node declines the touch, so it goes on to what lies underneath. Only the beginning
    // is tested: the finger may lift outside the node, and `tapped` still gets that point.
    touches->onTouchBegan = [node](engine::Touch* touch, engine::TouchEvent*) {
        return node->isVisible() && contains(node, touch->getLocation());
    };
    touches->onTouchEnded = [tapped = std::move(tapped)](engine::Touch* touch, engine::TouchEvent*) {
        tapped(touch->getLocation());
    };
    engine::EventDispatcher::shared().addListenerForNode(touches, node);
}

void takeTheBackKey(engine::Node* overlay, std::function<void()> backPressed) {
    auto* keys = engine::KeyListener::create();
    keys->onKeyReleased = [backPressed = std::move(backPressed)](engine::KeyCode key,
                                                                 engine::KeyEvent* event) {
        if (key != engine::KeyCode::Back) return;
        // Stopped before the handler runs, since the handler may close the overlay and remove this
        // listener.
        event->stopPropagation();
        backPressed();
    };
    // The press is held back as well, so the screen below doesn't see half of a key stroke.
    keys->onKeyPressed = [](engine::KeyCode key, engine::KeyEvent* event) {
        if (key == engine::KeyCode::Back) event->stopPropagation();
    };
    engine::EventDispatcher::shared().addListenerForNode(keys, overlay);
}

void retire(engine::Retained<engine::ColorLayer>& overlay) {
    if (overlay) {
        overlay->setVisible(false);
        engine::EventDispatcher::shared().removeListenersForNode(overlay.get());
        // The task keeps its own reference, so the node outlives the caller's handle, which is
        // emptied below. An empty handle schedules nothing, so retiring twice does no harm.
        engine::Scheduler::shared().performOnMainThread(
            [leaving = overlay] { leaving->removeFromParent(true); });
    }
    overlay = {};
}

bool contains(const engine::Node* node, engine::Vec2 location) {
    if (node == nullptr) return false;
    const engine::Size size = node->getContentSize();
    // Converting the point first takes the node's place in the tree into account; the rectangle
    // can then start at the node's own origin.
    return engine::Rect(0, 0, size.width, size.height).contains(node->convertToNodeSpace(location));
}

engine::Label* label(const std::string& text, float size, engine::Rgb colour, float wrapWidth) {
    // Null when the label can't be made, so callers check before using it.
    engine::Label* made = engine::Label::create(text, kFont, std::max(size, 1.0f));
    if (made == nullptr) return nullptr;
    made->setColor(colour);
    if (wrapWidth > 0) made->setMaxLineWidth(wrapWidth);
    return made;
}

}  // namespace host::overlay
