#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "engine/event/Event.h"

namespace engine {

// A registration with the dispatcher. A listener bound to a node hears nothing while the node is
// not in the running scene or while it or an ancestor is hidden, and goes away with the node.
class EventListener : public Object {
  public:
    Event::Kind kind() const { return kind_; }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // For listeners that must keep working under a hidden node (a modal catcher shown later).
    void setHearsWhileHidden(bool hears) { hearsWhileHidden_ = hears; }
    bool hearsWhileHidden() const { return hearsWhileHidden_; }

    bool isRegistered() const { return registration_ != 0; }
    // The node it is bound to while registered, or null.
    Node* getNode() const { return node_; }
    // 0 for a listener bound to a node.
    int getFixedPriority() const { return fixedPriority_; }

  protected:
    explicit EventListener(Event::Kind kind) : kind_(kind) {}

  private:
    friend class EventDispatcher;
    Event::Kind kind_;
    bool enabled_ = true;
    bool hearsWhileHidden_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    std::uint64_t registration_ = 0;  // 0 while not registered
};

}  // namespace engine
