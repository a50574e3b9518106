/*
 * Runs per-frame callbacks and one-shot timers from one entry list, and drains a mutex-guarded
 * queue of functions. While update() walks entries_, new entries go to added_ and cancelled ones
 * are only flagged, so scheduling from a callback does not move entries under the loop; compact()
 * then drops the flagged and appends the new. Outside update() both changes take effect at once.
 * pausedTargets_ remembers paused targets, so entries made for them later start paused too.
 */
#include "engine/time/Scheduler.h"

#include <algorithm>

namespace engine {
namespace {
// Frame deltas are summed in double; this absorbs the rounding of deltas like 1/60.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler& Scheduler::shared() {
    static Scheduler scheduler;
    return scheduler;
}

// Skips removed entries, so a cancelled timer and its successor may share a key until compact().
// The pointer holds only until either list changes.
Scheduler::Entry* Scheduler::find(Object* target, bool timer, const std::string& key) {
    for (auto* list : {&entries_, &added_}) {
        for (Entry& e : *list) {
            if (!e.removed && e.target == target && e.timer == timer && e.key == key) return &e;
        }
    }
    return nullptr;
}

bool Scheduler::isPaused(Object* target) const {
    return std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
}

void Scheduler::startUpdates(Object* target, Callback callback) {
    if (Entry* existing = find(target, false, "")) {
        // A second start swaps the callback in place, so the target keeps its turn and its paused
        // state.
        existing->callback = std::move(callback);
        return;
    }
    Entry entry{target, false, "", std::move(callback), 0, 0, false, isPaused(target)};
    (updating_ ? added_ : entries_).push_back(std::move(entry));
}

void Scheduler::stopUpdates(Object* target) {
    if (Entry* e = find(target, false, "")) e->removed = true;
    if (!updating_) compact();
}

void Scheduler::after(Object* target, const std::string& key, float delay, Callback callback) {
    cancelTimer(target, key);
    Entry entry{target, true, key, std::move(callback), delay, 0, false, isPaused(target)};
    (updating_ ? added_ : entries_).push_back(std::move(entry));
}

void Scheduler::cancelTimer(Object* target, const std::string& key) {
    if (Entry* e = find(target, true, key)) e->removed = true;
    if (!updating_) compact();
}

bool Scheduler::isScheduled(Object* target, const std::string& key) const {
    return const_cast<Scheduler*>(this)->find(target, true, key) != nullptr;
}

void Scheduler::cancelAll(Object* target) {
    for (auto* list : {&entries_, &added_}) {
        for (Entry& e : *list) {
            if (e.target == target) e.removed = true;
        }
    }
    // Forgets the pause as well: entries scheduled for the target later start unpaused.
    std::erase(pausedTargets_, target);
    if (!updating_) compact();
}

void Scheduler::pauseTarget(Object* target) {
    if (std::find(pausedTargets_.begin(), pausedTargets_.end(), target) == pausedTargets_.end()) {
        pausedTargets_.push_back(target);
    }
    for (auto* list : {&entries_, &added_}) {
        for (Entry& e : *list) {
            if (e.target == target) e.paused = true;
        }
    }
}

void Scheduler::resumeTarget(Object* target) {
    std::erase(pausedTargets_, target);
    for (auto* list : {&entries_, &added_}) {
        for (Entry& e : *list) {
            if (e.target == target) e.paused = false;
        }
    }
}

void Scheduler::performOnMainThread(std::function<void()> fn) {
    std::lock_guard lock(queueMutex_);
    mainThreadQueue_.push_back(std::move(fn));
}

void Scheduler::runMainThreadQueue() {
    std::deque<std::function<void()>> batch;
    {
        // Only the swap holds the lock, so a function may post more work without deadlock; that
        // work waits for the next call.
        std::lock_guard lock(queueMutex_);
        batch.swap(mainThreadQueue_);
    }
    for (auto& fn : batch)
        fn();
}

bool Scheduler::hasMainThreadWork() {
    std::lock_guard lock(queueMutex_);
    return !mainThreadQueue_.empty();
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Per-frame updates first, in the order they were scheduled; then the timers.
    for (int pass = 0; pass < 2; ++pass) {
        const bool timers = pass == 1;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            if (e.removed || e.paused || e.timer != timers) continue;
            if (!timers) {
                // Runs a copy, because the callback may call startUpdates for its own target and
                // overwrite e.callback while it runs.
                Callback callback = e.callback;
                callback(dt);
                continue;
            }
            e.elapsed += dt;
            // With a delay of 0.5 and frames of 0.2, elapsed reads 0.2, 0.4, 0.6: the timer fires
            // on the third frame and is told 0.6.
            if (e.elapsed + kTimeEpsilon >= e.delay) {
                // Flagged before the call, so the callback sees its timer as no longer scheduled
                // and can set the same key again.
                e.removed = true;
                Callback callback = std::move(e.callback);
                callback(static_cast<float>(e.elapsed));
            }
        }
    }
    updating_ = false;
    compact();
}

void Scheduler::compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    for (Entry& e : added_) {
        if (!e.removed) entries_.push_back(std::move(e));
    }
    added_.clear();
}

void Scheduler::reset() {
    // Callbacks may own nodes whose destructors call back into the scheduler: empty the lists first.
    std::vector<Entry> entries, added;
    // Outlives the lock below, so destructors of queued functions may post again without deadlock.
    std::deque<std::function<void()>> queue;
    entries.swap(entries_);
    added.swap(added_);
    pausedTargets_.clear();
    {
        std::lock_guard lock(queueMutex_);
        queue.swap(mainThreadQueue_);
    }
}

}  // namespace engine
