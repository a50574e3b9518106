#pragma once

#include <functional>
#include <string>

#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"

namespace engine {

// Touches one at a time: the listener that accepts a touch in onTouchBegan gets its moves, its end
// or its cancellation. A swallowing listener that accepts keeps the touch from the listeners below.
class TouchListener : public EventListener {
  public:
    TouchListener() : EventListener(Event::Kind::Touch) {}
    static TouchListener* create() { return createInitialized<TouchListener>(); }
    bool init() { return true; }

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    // Returns whether the listener takes the touch; a listener without it takes none.
    std::function<bool(Touch*, TouchEvent*)> onTouchBegan;
    std::function<void(Touch*, TouchEvent*)> onTouchMoved;
    std::function<void(Touch*, TouchEvent*)> onTouchEnded;
    std::function<void(Touch*, TouchEvent*)> onTouchCancelled;

  private:
    bool swallow_ = false;
};

class KeyListener : public EventListener {
  public:
    KeyListener() : EventListener(Event::Kind::Key) {}
    static KeyListener* create() { return createInitialized<KeyListener>(); }
    bool init() { return true; }

    std::function<void(KeyCode, KeyEvent*)> onKeyPressed;
    std::function<void(KeyCode, KeyEvent*)> onKeyReleased;
};

// Hears the custom events of one name.
class CustomEventListener : public EventListener {
  public:
    using Callback = std::function<void(CustomEvent*)>;

    CustomEventListener() : EventListener(Event::Kind::Custom) {}
    static CustomEventListener* create(const std::string& eventName, Callback callback) {
        return createInitialized<CustomEventListener>(eventName, std::move(callback));
    }
    bool init(const std::string& eventName, Callback callback) {
        eventName_ = eventName;
        callback_ = std::move(callback);
        return !eventName_.empty();
    }

    const std::string& getEventName() const { return eventName_; }
    void invoke(CustomEvent* event) const {
        if (callback_) callback_(event);
    }

  private:
    std::string eventName_;
    Callback callback_;
};

}  // namespace engine
