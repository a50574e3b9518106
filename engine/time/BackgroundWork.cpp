/*
 * Counts tasks on their way through a single-worker lane and holds back those posted during a
 * pause. post and resume pass tasks to start, each started task ends in finished, and
 * waitUntilSettled sleeps until the count is back to zero.
 */
#include "engine/time/BackgroundWork.h"

namespace engine {

BackgroundJob& BackgroundJob::operator=(BackgroundJob&& other) noexcept {
    if (this != &other) {
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

void BackgroundJob::cancel() {
    // The pending result shares this flag and checks it before calling back; dropping the pointer
    // alone would not stop it.
    if (state_) state_->over = true;
    state_.reset();
}

BackgroundWork& BackgroundWork::shared() {
    // The scheduler the worker reports to must outlive this.
    Scheduler::shared();
    static BackgroundWork work;
    return work;
}

BackgroundWork::BackgroundWork() = default;

void BackgroundWork::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    if (paused_) {
        held_.push_back(std::move(task));
        return;
    }
    start(std::move(task));
}

void BackgroundWork::start(std::function<void()> task) {
    ++inFlight_;
    lane_.post([this, task = std::move(task)](bool cancelled) {
        // A cancelled task is skipped but still counted off, or inFlight_ would never reach zero.
        if (!cancelled) task();
        finished();
    });
}

void BackgroundWork::finished() {
    {
        std::lock_guard lock(mutex_);
        --inFlight_;
    }
    settled_.notify_all();
}

void BackgroundWork::pause() {
    std::lock_guard lock(mutex_);
    paused_ = true;
}

void BackgroundWork::resume() {
    std::lock_guard lock(mutex_);
    paused_ = false;
    // The lock is held throughout, so a new post cannot slip in ahead of the held tasks.
    while (!held_.empty()) {
        start(std::move(held_.front()));
        held_.pop_front();
    }
}

void BackgroundWork::waitUntilSettled() {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [this] { return inFlight_ == 0; });
}

}  // namespace engine
