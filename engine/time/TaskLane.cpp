/*
 * Runs queued tasks on worker threads that sleep on one condition variable while the queue is
 * empty. post adds a thread only when the waiting ones are too few; the destructor stops and joins
 * the workers, then cancels what is left.
 */
#include "engine/time/TaskLane.h"

#include <algorithm>

namespace engine {

TaskLane::TaskLane(std::size_t threads) : maxThreads_(std::max<std::size_t>(threads, 1)) {}

TaskLane::~TaskLane() {
    std::deque<Task> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(tasks_);
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
    for (Task& task : dropped)
        task(true);
}

void TaskLane::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        // A woken worker counts as idle until it gets the lock, so the test is against the queue
        // length: with one idle and two queued, a second thread starts if the limit allows.
        if (idle_ < tasks_.size() && threads_.size() < maxThreads_) threads_.emplace_back([this] { work(); });
    }
    wake_.notify_one();
}

void TaskLane::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        --idle_;
        if (stopping_) return;
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        // Unlocked while the task runs, so that others can post and the task itself can too.
        lock.unlock();
        task(false);
        lock.lock();
    }
}

}  // namespace engine
