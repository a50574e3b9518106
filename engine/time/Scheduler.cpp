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

Scheduler::Entry* Scheduler::find(Object* target, const std::string& key) {
    for (auto* list : {&entries_, &added_}) {
        for (Entry& e : *list) {
            if (!e.removed && e.target == target && e.key == key) return &e;
        }
    }
    return nullptr;
}

void Scheduler::scheduleUpdate(Object* target, Callback callback) {
    if (Entry* existing = find(target, "")) {
        existing->callback = std::move(callback);
        return;
    }
    const bool paused =
        std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
    Entry entry{target, "", std::move(callback), 0, 0, false, paused};
    (updating_ ? added_ : entries_).push_back(std::move(entry));
}

void Scheduler::unscheduleUpdate(Object* target) {
    unschedule(target, "");
}

void Scheduler::scheduleOnce(Object* target, const std::string& key, float delay, Callback callback) {
    unschedule(target, key);
    const bool paused =
        std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
    Entry entry{target, key, std::move(callback), delay, 0, false, paused};
    (updating_ ? added_ : entries_).push_back(std::move(entry));
}

void Scheduler::unschedule(Object* target, const std::string& key) {
    if (Entry* e = find(target, key)) e->removed = true;
    if (!updating_) compact();
}

bool Scheduler::isScheduled(Object* target, const std::string& key) const {
    return const_cast<Scheduler*>(this)->find(target, key) != nullptr;
}

void Scheduler::unscheduleAll(Object* target) {
    for (auto* list : {&entries_, &added_}) {
        for (Entry& e : *list) {
            if (e.target == target) e.removed = true;
        }
    }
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
        std::lock_guard lock(queueMutex_);
        batch.swap(mainThreadQueue_);
    }
    for (auto& fn : batch)
        fn();
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Per-frame updates first, in the order they were scheduled; then the timers.
    for (int pass = 0; pass < 2; ++pass) {
        const bool timers = pass == 1;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            if (e.removed || e.paused || e.key.empty() == timers) continue;
            if (!timers) {
                Callback callback = e.callback;
                callback(dt);
                continue;
            }
            e.elapsed += dt;
            if (e.elapsed + kTimeEpsilon >= e.delay) {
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
    entries_.clear();
    added_.clear();
    pausedTargets_.clear();
    std::lock_guard lock(queueMutex_);
    mainThreadQueue_.clear();
}

}  // namespace engine
