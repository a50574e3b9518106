#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/time/Scheduler.h"
#include "engine/time/TaskLane.h"

namespace engine {

// The caller's hold on one piece of background work. Its result is handed over only while the job
// is held and not cancelled, so an owner that cancels it, or is destroyed with it, is never called
// back. Main thread only.
class BackgroundJob {
  public:
    BackgroundJob() = default;
    ~BackgroundJob() { cancel(); }
    BackgroundJob(BackgroundJob&& other) noexcept = default;
    BackgroundJob& operator=(BackgroundJob&& other) noexcept;
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // The result, when it comes, is dropped.
    void cancel();
    // Started, and its result neither handed over nor cancelled yet.
    bool isPending() const { return state_ && !state_->over; }

  private:
    friend class BackgroundWork;
    struct State {
        bool over = false;
    };
    std::shared_ptr<State> state_;
};

// Work too slow for a frame runs here, off the main thread, one task at a time in the order handed
// in; its result comes back through the scheduler's main-thread queue at the start of a frame.
class BackgroundWork {
  public:
    static BackgroundWork& shared();

    // `work` runs on the worker thread and must touch nothing the main thread uses; `done` gets its
    // result on the main thread unless the job was cancelled first. `done` is destroyed on the main
    // thread too.
    template <class Result>
    [[nodiscard]] BackgroundJob run(std::function<Result()> work, std::function<void(Result)> done);

    // While paused, work handed in waits unstarted; resume starts it (tests look at the frames
    // while work is outstanding).
    void pause();
    void resume();
    // Blocks until no task runs or waits to start, but for those a pause holds; the results of the
    // finished ones are then in the main-thread queue.
    void waitUntilSettled();

  private:
    BackgroundWork();
    void post(std::function<void()> task);
    // Called with the mutex held.
    void start(std::function<void()> task);
    void finished();

    std::mutex mutex_;
    std::condition_variable settled_;
    std::deque<std::function<void()>> held_;
    std::size_t inFlight_ = 0;
    bool paused_ = false;
    // Last: destroyed first, so its worker is gone before what it reports to.
    TaskLane lane_{1};
};

template <class Result>
BackgroundJob BackgroundWork::run(std::function<Result()> work, std::function<void(Result)> done) {
    BackgroundJob job;
    job.state_ = std::make_shared<BackgroundJob::State>();
    // Made and destroyed on the main thread; the worker only carries it across.
    struct Handover {
        std::function<void(Result)> done;
        std::shared_ptr<BackgroundJob::State> state;
    };
    auto handover = std::make_shared<Handover>(Handover{std::move(done), job.state_});
    post([work = std::move(work), handover]() mutable {
        Scheduler::shared().performOnMainThread([handover = std::move(handover), result = work()]() mutable {
            if (handover->state->over) return;
            handover->state->over = true;
            handover->done(std::move(result));
        });
    });
    return job;
}

}  // namespace engine
