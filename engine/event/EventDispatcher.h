#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Retained.h"
#include "engine/event/Listeners.h"

namespace engine {

class Node;

// Hands touches, keys and custom events to listeners, in this order: fixed priorities below 0
// (lowest first), then listeners bound to nodes (the node drawn on top first), then fixed
// priorities above 0 (lowest first); equal ranks in the order of registration.
// Listeners may be added or removed while an event is handed out: added ones miss that event,
// removed ones get nothing more. Main thread only.
class EventDispatcher {
  public:
    static EventDispatcher& shared();

    // The dispatcher retains the listener until it is removed; it does not retain the node.
    void addListenerForNode(EventListener* listener, Node* node);
    // `priority` must not be 0 (the rank of node-bound listeners).
    void addListenerWithPriority(EventListener* listener, int priority);
    // A listener of fixed priority 1 for the custom events called `eventName`.
    CustomEventListener* addCustomListener(const std::string& eventName,
                                           CustomEventListener::Callback callback);

    void removeListener(EventListener* listener);
    // The listeners bound to this node (not to its children).
    void removeListenersForNode(const Node* node);
    void removeCustomListeners(const std::string& eventName);
    void removeAllListeners();

    void dispatch(Event& event);
    void dispatchCustom(const std::string& eventName, void* userData = nullptr);
    void dispatchCustom(const std::string& eventName, const Value& value);
    // Began offers the touch to the listeners in order; the other phases go to those that took it.
    void dispatchTouch(TouchPhase phase, Touch& touch);
    void dispatchKey(KeyCode code, bool pressed);

    // The listeners that took the touch with this id and still hear it, in delivery order; empty
    // once the touch has ended. Lets a test driver tell which listener a tap reached.
    std::vector<EventListener*> touchOwners(int touchId) const;

    bool isDispatching() const { return depth_ > 0; }
    std::size_t listenerCount() const { return listeners_.size(); }
    // The registered listeners for the custom events called `eventName`.
    std::size_t customListenerCount(const std::string& eventName) const;
    // Forgets every listener and every touch in progress.
    void reset();

  private:
    struct Held {
        Retained<EventListener> listener;
        std::uint64_t registration;
    };

    void add(EventListener* listener, Node* node, int priority);
    void unregister(EventListener* listener);
    void deliverTouch(TouchEvent& event);
    std::vector<Held> ordered(Event::Kind kind, const std::string* customName) const;
    static bool isLive(const Held& held);
    // Calls `deliver` for each live listener until the event is stopped or `deliver` says stop.
    template <class Deliver>
    void deliverInOrder(const std::vector<Held>& listeners, Event& event, Deliver deliver);

    std::vector<Retained<EventListener>> listeners_;
    std::unordered_map<int, std::vector<Held>> touchOwners_;
    std::uint64_t nextRegistration_ = 1;
    int depth_ = 0;
};

}  // namespace engine
