/*
 * Steps running actions once per update and drops the finished or removed ones. entries_ holds the
 * actions being stepped and added_ those that start while update is looping; updating_ says which
 * list add uses and whether a removal may compact at once. Removal marks the entry and stops its
 * action, and compact later erases marked entries and merges the lists.
 */
#include "engine/action/ActionRunner.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionRunner& ActionRunner::shared() {
    static ActionRunner runner;
    return runner;
}

void ActionRunner::add(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) return;
    Entry entry{action, target, paused, false};
    // Started at once, even when the entry goes to added_; its first step then comes with the next
    // update.
    action->startWithTarget(target);
    (updating_ ? added_ : entries_).push_back(std::move(entry));
}

void ActionRunner::remove(Action* action) {
    for (auto* list : {&entries_, &added_}) {
        for (Entry& e : *list) {
            if (!e.removed && e.action.get() == action) {
                e.removed = true;
                e.action->stop();
            }
        }
    }
    // During an update the marked entry stays in place, since erasing it would shift the indexes
    // the loop is using.
    if (!updating_) compact();
}

void ActionRunner::removeAllFromTarget(Node* target) {
    for (auto* list : {&entries_, &added_}) {
        for (Entry& e : *list) {
            if (!e.removed && e.target.get() == target) {
                e.removed = true;
                e.action->stop();
            }
        }
    }
    if (!updating_) compact();
}

// Removes just the first match, with entries_ searched before added_; other actions with the same
// tag go on running.
void ActionRunner::removeByTag(int tag, Node* target) {
    for (auto* list : {&entries_, &added_}) {
        for (Entry& e : *list) {
            if (!e.removed && e.target.get() == target && e.action->getTag() == tag) {
                e.removed = true;
                e.action->stop();
                if (!updating_) compact();
                return;
            }
        }
    }
}

Action* ActionRunner::getByTag(int tag, Node* target) const {
    for (const auto* list : {&entries_, &added_}) {
        for (const Entry& e : *list) {
            if (!e.removed && e.target.get() == target && e.action->getTag() == tag) return e.action.get();
        }
    }
    return nullptr;
}

std::size_t ActionRunner::countForTarget(Node* target) const {
    std::size_t count = 0;
    for (const auto* list : {&entries_, &added_}) {
        count += std::count_if(list->begin(), list->end(),
                               [&](const Entry& e) { return !e.removed && e.target.get() == target; });
    }
    return count;
}

void ActionRunner::pauseTarget(Node* target) {
    for (auto* list : {&entries_, &added_}) {
        for (Entry& e : *list) {
            if (e.target.get() == target) e.paused = true;
        }
    }
}

void ActionRunner::resumeTarget(Node* target) {
    for (auto* list : {&entries_, &added_}) {
        for (Entry& e : *list) {
            if (e.target.get() == target) e.paused = false;
        }
    }
}

void ActionRunner::update(float dt) {
    updating_ = true;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed || entries_[i].paused) continue;
        // Holds the action through its step, in case a callback empties the lists, as reset does.
        Retained<Action> action = entries_[i].action;
        action->step(dt);
        // The step may have removed this entry (a callback stopping its own node's actions),
        // or emptied the runner.
        if (i < entries_.size() && !entries_[i].removed && action->isDone()) {
            // Marked before stop, so that a removal called from inside stop passes over this
            // entry.
            entries_[i].removed = true;
            action->stop();
        }
    }
    updating_ = false;
    compact();
}

void ActionRunner::compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    // Waiting actions join behind the older ones, which keeps them in the order they were added;
    // those removed while waiting are dropped.
    for (Entry& e : added_) {
        if (!e.removed) entries_.push_back(std::move(e));
    }
    added_.clear();
}

void ActionRunner::reset() {
    // Dropping an entry may free a node whose destructor calls back here: empty the lists first.
    std::vector<Entry> entries, added;
    entries.swap(entries_);
    added.swap(added_);
}

}  // namespace engine
