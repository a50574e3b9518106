/*
 * Collects host input under a lock and replays it through the event dispatcher in arrival order.
 * Touches also pass through a table of fingers that are down, which links later phases to the
 * touch that began. A key or text item goes straight to its listeners.
 */
#include "engine/app/InputQueue.h"

#include "engine/event/EventDispatcher.h"

namespace engine {

void InputQueue::pushTouch(TouchPhase phase, int id, Vec2 point) {
    std::lock_guard lock(mutex_);
    pending_.push_back({Item::Kind::Touch, phase, id, point, KeyCode::None, false, {}});
}

void InputQueue::pushKey(KeyCode code, bool pressed) {
    std::lock_guard lock(mutex_);
    pending_.push_back({Item::Kind::Key, TouchPhase::Began, 0, {}, code, pressed, {}});
}

void InputQueue::pushText(std::string text) {
    std::lock_guard lock(mutex_);
    pending_.push_back({Item::Kind::Text, TouchPhase::Began, 0, {}, KeyCode::None, false, std::move(text)});
}

void InputQueue::deliver() {
    std::vector<Item> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole batch keeps the lock short: listeners run without it, so they may push
        // input themselves. Such input waits for the next delivery.
        batch.swap(pending_);
    }
    for (const Item& item : batch) {
        switch (item.kind) {
            case Item::Kind::Touch:
                deliverTouch(item);
                break;
            case Item::Kind::Key:
                EventDispatcher::shared().dispatchKey(item.key, item.pressed);
                break;
            case Item::Kind::Text:
                EventDispatcher::shared().dispatchCustom(kTextEventName, Value(item.text));
                break;
        }
    }
}

// Listeners get a copy of the finger's state, which stays valid whatever they do to the queue.
void InputQueue::deliverTouch(const Item& item) {
    if (item.phase == TouchPhase::Began) {
        // A finger that never ended (a host that lost the event) starts over.
        Touch touch(item.id, item.point);
        touches_.insert_or_assign(item.id, touch);
        EventDispatcher::shared().dispatchTouch(TouchPhase::Began, touch);
        return;
    }
    auto it = touches_.find(item.id);
    // Moves and ends of an unknown finger are dropped, for instance after clear() has emptied the
    // table.
    if (it == touches_.end()) return;
    Touch touch = it->second;
    touch.moveTo(item.point);
    if (item.phase == TouchPhase::Moved) {
        it->second = touch;
    } else {
        // Ended and Cancelled both forget the finger before listeners hear of it, so the id is
        // free for a new touch.
        touches_.erase(it);
    }
    EventDispatcher::shared().dispatchTouch(item.phase, touch);
}

void InputQueue::clear() {
    std::lock_guard lock(mutex_);
    pending_.clear();
    touches_.clear();
}

}  // namespace engine
