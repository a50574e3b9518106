/*
 * Keeps the registered listeners and, for each event, builds a sorted snapshot of those that can
 * hear it, then calls them one by one. A registration number ties the parts together: add gives a
 * fresh one, unregister sets it to zero, and isLive compares it with the number in the snapshot,
 * which is what makes changes during a dispatch work. Touches also leave state between events:
 * Began records the listeners that accepted, and the later phases go to those without sorting
 * again. Entries in both collections retain their listener, so removal has to clear both.
 */
#include "engine/event/EventDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/event/VisitOrder.h"
#include "engine/scene/Node.h"

namespace engine {

EventDispatcher& EventDispatcher::shared() {
    // Never destroyed: nodes freed during exit still unregister from it.
    static EventDispatcher* dispatcher = new EventDispatcher();
    return *dispatcher;
}

void EventDispatcher::addListenerForNode(EventListener* listener, Node* node) {
    if (node == nullptr) {
        logLine("EventDispatcher: a node listener needs a node");
        return;
    }
    add(listener, node, 0);
}

void EventDispatcher::addListenerWithPriority(EventListener* listener, int priority) {
    if (priority == 0) {
        logLine("EventDispatcher: fixed priority 0 is reserved for node listeners");
        return;
    }
    add(listener, nullptr, priority);
}

CustomEventListener* EventDispatcher::addCustomListener(const std::string& eventName,
                                                        CustomEventListener::Callback callback) {
    CustomEventListener* listener = CustomEventListener::create(eventName, std::move(callback));
    // CustomEventListener::init returns false for an empty name; a null listener is returned to
    // the caller without being registered.
    if (listener != nullptr) add(listener, nullptr, 1);
    return listener;
}

void EventDispatcher::add(EventListener* listener, Node* node, int priority) {
    if (listener == nullptr) return;
    // A listener has room for one node, one priority and one registration number, so a second add
    // would overwrite the first.
    if (listener->isRegistered()) {
        logLine("EventDispatcher: listener is registered already");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = priority;
    // Numbers are not reused, so a listener that is removed and added again differs from its
    // earlier registration.
    listener->registration_ = nextRegistration_++;
    listeners_.emplace_back(listener);
}

void EventDispatcher::unregister(EventListener* listener) {
    listener->registration_ = 0;
    listener->node_ = nullptr;
    // One listener may own several touches at once, so each list is searched. A list left empty is
    // erased with its touch id.
    for (auto it = touchOwners_.begin(); it != touchOwners_.end();) {
        std::erase_if(it->second, [&](const Held& h) { return h.listener.get() == listener; });
        it = it->second.empty() ? touchOwners_.erase(it) : std::next(it);
    }
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (listener == nullptr || !listener->isRegistered()) return;
    // Keeps the listener alive through unregister even when this was the last reference.
    const Retained<EventListener> keep(listener);
    unregister(listener);
    std::erase_if(listeners_, [&](const Retained<EventListener>& l) { return l.get() == listener; });
}

void EventDispatcher::removeListenersForNode(const Node* node) {
    if (node == nullptr || listeners_.empty()) return;
    std::vector<Retained<EventListener>> removed;
    std::erase_if(listeners_, [&](const Retained<EventListener>& l) {
        if (l->node_ != node) return false;
        // The extra reference keeps the listener alive after the erase, because unregister still
        // writes to it.
        removed.push_back(l);
        return true;
    });
    for (const Retained<EventListener>& l : removed)
        unregister(l.get());
}

std::size_t EventDispatcher::customListenerCount(const std::string& eventName) const {
    return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(), [&](const auto& l) {
        return l->kind() == Event::Kind::Custom &&
               static_cast<const CustomEventListener*>(l.get())->getEventName() == eventName;
    }));
}

void EventDispatcher::removeCustomListeners(const std::string& eventName) {
    std::vector<Retained<EventListener>> removed;
    std::erase_if(listeners_, [&](const Retained<EventListener>& l) {
        if (l->kind() != Event::Kind::Custom) return false;
        if (static_cast<const CustomEventListener*>(l.get())->getEventName() != eventName) return false;
        removed.push_back(l);
        return true;
    });
    for (const Retained<EventListener>& l : removed)
        unregister(l.get());
}

void EventDispatcher::removeAllListeners() {
    std::vector<Retained<EventListener>> removed;
    // The list is emptied first, and `removed` keeps the listeners alive while they are
    // unregistered.
    removed.swap(listeners_);
    for (const Retained<EventListener>& l : removed)
        unregister(l.get());
    touchOwners_.clear();
}

void EventDispatcher::reset() {
    removeAllListeners();
}

bool EventDispatcher::isLive(const Held& held) {
    const EventListener* l = held.listener.get();
    // This check comes first because an unregistered listener has a null node and would pass below
    // as one without a node. If a listener taken into a snapshot as 7 is removed and added again
    // as 8, the entry with 7 is dead and the listener misses that event.
    if (l->registration_ != held.registration || !l->enabled_) return false;
    const Node* node = l->node_;
    if (node == nullptr) return true;
    return node->isRunning() && (l->hearsWhileHidden_ || node->isVisibleInTree());
}

std::vector<EventDispatcher::Held> EventDispatcher::ordered(Event::Kind kind,
                                                            const std::string* customName) const {
    // Registrations are appended and erasing keeps their order, so stable sorts within each group
    // leave equal ranks in order of registration. Priorities 1, -1, -5 and a node listener come
    // out as -5, -1, node, 1.
    std::vector<Held> below, onNodes, above;
    for (const Retained<EventListener>& l : listeners_) {
        if (l->kind() != kind) continue;
        if (customName != nullptr &&
            static_cast<const CustomEventListener*>(l.get())->getEventName() != *customName) {
            continue;
        }
        // The number is copied with the reference, so a later removal shows up as a mismatch.
        Held held{l, l->registration_};
        if (!isLive(held)) continue;
        auto& group = l->node_ != nullptr ? onNodes : (l->fixedPriority_ < 0 ? below : above);
        group.push_back(std::move(held));
    }
    const auto byPriority = [](const Held& a, const Held& b) {
        return a.listener->fixedPriority_ < b.listener->fixedPriority_;
    };
    std::stable_sort(below.begin(), below.end(), byPriority);
    std::stable_sort(above.begin(), above.end(), byPriority);
    if (!onNodes.empty()) {
        std::unordered_map<const Node*, std::size_t> ranks;
        // Several listeners may share a node; it gets one entry, and the zero is a placeholder
        // until the ranking fills it in.
        for (const Held& h : onNodes)
            ranks.emplace(h.listener->node_, 0);
        rankByVisitOrder(ranks);
        std::stable_sort(onNodes.begin(), onNodes.end(), [&](const Held& a, const Held& b) {
            // The comparison is reversed because a higher rank is drawn later, and the topmost
            // node must hear first.
            return ranks.at(a.listener->node_) > ranks.at(b.listener->node_);
        });
    }
    below.reserve(below.size() + onNodes.size() + above.size());
    for (auto* group : {&onNodes, &above}) {
        for (Held& h : *group)
            below.push_back(std::move(h));
    }
    return below;
}

// Works on a snapshot, so callbacks may change the listener list freely. The depth is a counter
// and not a flag because a callback may dispatch another event.
template <class Deliver>
void EventDispatcher::deliverInOrder(const std::vector<Held>& listeners, Event& event, Deliver deliver) {
    ++depth_;
    for (const Held& held : listeners) {
        // Checked again just before each call: an earlier callback may have removed or disabled
        // this listener, or hidden its node.
        if (!isLive(held)) continue;
        // The listener's node may be removed by its own callback; it stays alive until the call returns.
        const Retained<Node> node(held.listener->node_);
        event.currentTarget_ = node.get();
        const bool goOn = deliver(held);
        event.currentTarget_ = nullptr;
        if (!goOn || event.isStopped()) break;
    }
    --depth_;
}

void EventDispatcher::dispatch(Event& event) {
    // Clears a stop left from an earlier dispatch, so the same event object can be sent again.
    event.stopped_ = false;
    switch (event.kind()) {
        case Event::Kind::Touch: {
            auto& touchEvent = static_cast<TouchEvent&>(event);
            if (touchEvent.getTouch() != nullptr) deliverTouch(touchEvent);
            return;
        }
        case Event::Kind::Key: {
            auto& keyEvent = static_cast<KeyEvent&>(event);
            deliverInOrder(ordered(Event::Kind::Key, nullptr), event, [&](const Held& held) {
                const auto* l = static_cast<const KeyListener*>(held.listener.get());
                // A copy: the handler may replace itself while it runs.
                const auto handler = keyEvent.isPressed() ? l->onKeyPressed : l->onKeyReleased;
                if (handler) handler(keyEvent.getKeyCode(), &keyEvent);
                return true;
            });
            return;
        }
        case Event::Kind::Custom: {
            auto& custom = static_cast<CustomEvent&>(event);
            deliverInOrder(ordered(Event::Kind::Custom, &custom.getEventName()), event,
                           [&](const Held& held) {
                               static_cast<const CustomEventListener*>(held.listener.get())->invoke(&custom);
                               return true;
                           });
            return;
        }
    }
}

void EventDispatcher::dispatchCustom(const std::string& eventName, void* userData) {
    // The event lives on the stack, so listeners must not keep its pointer after their callback
    // returns.
    CustomEvent event(eventName);
    event.setUserData(userData);
    dispatch(event);
}

void EventDispatcher::dispatchCustom(const std::string& eventName, const Value& value) {
    CustomEvent event(eventName);
    event.setValue(value);
    dispatch(event);
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    KeyEvent event(code, pressed);
    dispatch(event);
}

void EventDispatcher::dispatchTouch(TouchPhase phase, Touch& touch) {
    TouchEvent event(phase, &touch);
    dispatch(event);
}

std::vector<EventListener*> EventDispatcher::touchOwners(int touchId) const {
    std::vector<EventListener*> owners;
    const auto it = touchOwners_.find(touchId);
    if (it == touchOwners_.end()) return owners;
    for (const Held& held : it->second) {
        // A listener that is disabled or hidden for now is left out here but keeps its entry, so
        // it is listed again once it can hear.
        if (isLive(held)) owners.push_back(held.listener.get());
    }
    return owners;
}

void EventDispatcher::deliverTouch(TouchEvent& event) {
    Touch& touch = *event.getTouch();
    const TouchPhase phase = event.getPhase();
    const int id = touch.getId();
    if (phase == TouchPhase::Began) {
        // An id can come back without its previous touch having ended; the old owners are dropped
        // without a call.
        touchOwners_.erase(id);
        deliverInOrder(ordered(Event::Kind::Touch, nullptr), event, [&](const Held& held) {
            const auto* l = static_cast<const TouchListener*>(held.listener.get());
            const auto began = l->onTouchBegan;
            if (!began || !began(&touch, &event)) return true;
            // The callback may have removed its own listener; such a listener owns nothing.
            if (l->registration_ == held.registration) touchOwners_[id].push_back(held);
            // Returning false ends the offer. If A accepts without swallowing and B after it
            // accepts and swallows, both own the touch and a third listener is not asked.
            return !l->isSwallowTouches();
        });
        return;
    }
    auto it = touchOwners_.find(id);
    if (it == touchOwners_.end()) return;
    // A copy, because a callback that removes a listener edits the stored list through unregister.
    std::vector<Held> owners = it->second;
    // Erased before the calls, so a callback already sees the touch as over, and a new Began it
    // sends with this id keeps its own entry.
    if (phase != TouchPhase::Moved) touchOwners_.erase(it);
    deliverInOrder(owners, event, [&](const Held& held) {
        const auto* l = static_cast<const TouchListener*>(held.listener.get());
        const auto handler = phase == TouchPhase::Moved   ? l->onTouchMoved
                             : phase == TouchPhase::Ended ? l->onTouchEnded
                                                          : l->onTouchCancelled;
        if (handler) handler(&touch, &event);
        return true;
    });
}

}  // namespace engine
