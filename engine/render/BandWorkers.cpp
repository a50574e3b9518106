/*
 * Splits a job into numbered pieces that the caller and the workers draw from one atomic counter.
 * run() publishes the job under the mutex and raises generation_ to wake the workers, works along
 * as thread 0, then waits until busy_ is zero. One run() must end before the next begins, as they
 * share these fields.
 */
#include "engine/render/BandWorkers.h"

#include <sched.h>

#include <algorithm>

namespace engine {

BandWorkers::BandWorkers(int threads) {
    for (int i = 1; i < threads; ++i)
        workers_.emplace_back([this, i] { workerLoop(i); });
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

int BandWorkers::usableProcessors(int limit) {
    cpu_set_t set;
    CPU_ZERO(&set);
    int count = 1;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        count = CPU_COUNT(&set);
    } else {
        count = static_cast<int>(std::thread::hardware_concurrency());
    }
    return std::clamp(count, 1, std::max(1, limit));
}

void BandWorkers::drain(int thread) {
    // fetch_add gives each number to one thread only; a thread stops at the first number past the
    // end.
    for (int piece = next_.fetch_add(1); piece < count_; piece = next_.fetch_add(1))
        (*work_)(piece, thread);
}

void BandWorkers::run(int count, const std::function<void(int piece, int thread)>& work) {
    if (count <= 0) return;
    if (workers_.empty() || count == 1) {
        for (int piece = 0; piece < count; ++piece)
            work(piece, 0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        work_ = &work;
        count_ = count;
        next_ = 0;
        // Every worker counts, even one that finds no piece left, so none can still be using
        // `work` when run() returns.
        busy_ = static_cast<int>(workers_.size());
        ++generation_;
    }
    wake_.notify_all();
    drain(0);
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return busy_ == 0; });
    work_ = nullptr;
}

void BandWorkers::workerLoop(int thread) {
    unsigned seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Comparing generations lets a worker that was late to wait still notice the new job.
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
        }
        drain(thread);
        std::lock_guard<std::mutex> lock(mutex_);
        if (--busy_ == 0) finished_.notify_one();
    }
}

}  // namespace engine
