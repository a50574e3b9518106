#pragma once

#include <string>
#include <utility>

#include "engine/base/Value.h"
#include "engine/event/KeyCode.h"

namespace engine {

class Node;
class Touch;

// Something the dispatcher hands to listeners. A listener may stop it so that the listeners after
// it do not get it.
class Event {
  public:
    enum class Kind { Touch, Key, Custom };

    explicit Event(Kind kind) : kind_(kind) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    virtual ~Event() = default;

    Kind kind() const { return kind_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the listener being called; null for listeners not bound to a node.
    Node* getCurrentTarget() const { return currentTarget_; }

  private:
    friend class EventDispatcher;
    Kind kind_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class TouchEvent : public Event {
  public:
    TouchEvent(TouchPhase phase, Touch* touch) : Event(Kind::Touch), phase_(phase), touch_(touch) {}
    TouchPhase getPhase() const { return phase_; }
    Touch* getTouch() const { return touch_; }

  private:
    TouchPhase phase_;
    Touch* touch_;
};

class KeyEvent : public Event {
  public:
    KeyEvent(KeyCode code, bool pressed) : Event(Kind::Key), code_(code), pressed_(pressed) {}
    KeyCode getKeyCode() const { return code_; }
    bool isPressed() const { return pressed_; }

  private:
    KeyCode code_;
    bool pressed_;
};

// A named event with a payload: a pointer valid during the dispatch, and/or a value.
// Derive from it to carry more.
class CustomEvent : public Event {
  public:
    explicit CustomEvent(std::string name) : Event(Kind::Custom), name_(std::move(name)) {}

    const std::string& getEventName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    void setValue(Value value) { value_ = std::move(value); }
    const Value& getValue() const { return value_; }

  private:
    std::string name_;
    void* userData_ = nullptr;
    Value value_;
};

}  // namespace engine
