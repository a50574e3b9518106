#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/event/Event.h"
#include "engine/event/Touch.h"

namespace engine {

// Input handed over by the host between frames, kept in arrival order until the next frame
// delivers it. Hosts may push from any thread.
class InputQueue {
  public:
    // The text typed since the last frame arrives as this custom event, with the text as its value.
    static constexpr const char* kTextEventName = "engine.text_input";

    // Points are in scene coordinates.
    void pushTouch(TouchPhase phase, int id, Vec2 point);
    void pushKey(KeyCode code, bool pressed);
    void pushText(std::string text);

    // Hands everything queued so far to the event dispatcher.
    void deliver();
    void clear();

  private:
    struct Item {
        enum class Kind { Touch, Key, Text } kind;
        TouchPhase phase = TouchPhase::Began;
        int id = 0;
        Vec2 point;
        KeyCode key = KeyCode::None;
        bool pressed = false;
        std::string text;
    };
    void deliverTouch(const Item& item);

    std::mutex mutex_;
    std::vector<Item> pending_;
    std::map<int, Touch> touches_;  // fingers down, main thread only
};

}  // namespace engine
