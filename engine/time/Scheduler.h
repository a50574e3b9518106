#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class Object;

// Per-frame updates and one-shot timers, keyed by target; and the queue of functions that other
// threads hand to the main thread. Everything but performOnMainThread is main-thread only.
class Scheduler {
  public:
    using Callback = std::function<void(float)>;

    static Scheduler& shared();

    // Runs `callback(dt)` every frame until stopped; updates run in the order scheduled.
    void startUpdates(Object* target, Callback callback);
    void stopUpdates(Object* target);
    // Runs `callback(elapsed)` once, on the first frame at which `delay` seconds have passed.
    // A second timer with the same target and key replaces the first.
    void after(Object* target, const std::string& key, float delay, Callback callback);
    void cancelTimer(Object* target, const std::string& key);
    bool isScheduled(Object* target, const std::string& key) const;
    void cancelAll(Object* target);
    // Paused targets keep their entries but are skipped; time does not run for their timers.
    void pauseTarget(Object* target);
    void resumeTarget(Object* target);

    // Thread-safe: `fn` runs on the main thread at the start of the next frame.
    void performOnMainThread(std::function<void()> fn);
    void runMainThreadQueue();
    // Thread-safe: whether work posted from other threads waits for the next frame.
    bool hasMainThreadWork();

    // One frame: updates first, then timers.
    void update(float dt);
    // Drops every entry (tests start from a clean scheduler).
    void reset();

  private:
    struct Entry {
        Object* target;
        bool timer;
        std::string key;  // names a timer; empty for the per-frame update
        Callback callback;
        double delay = 0;
        double elapsed = 0;
        bool removed = false;
        bool paused = false;
    };
    Entry* find(Object* target, bool timer, const std::string& key);
    bool isPaused(Object* target) const;
    void compact();

    std::vector<Entry> entries_;
    std::vector<Entry> added_;
    bool updating_ = false;
    std::vector<Object*> pausedTargets_;

    std::mutex queueMutex_;
    std::deque<std::function<void()>> mainThreadQueue_;
};

}  // namespace engine
