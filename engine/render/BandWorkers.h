#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A few threads that share out numbered pieces of work: run() hands pieces 0..count-1 to the
// calling thread and the workers, each piece to exactly one of them, and returns when all are done.
class BandWorkers {
  public:
    // Threads in all, the caller included; at least one.
    explicit BandWorkers(int threads);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    int threads() const { return static_cast<int>(workers_.size()) + 1; }
    // `work(piece, thread)`: thread is 0 for the caller, 1.. for the workers.
    void run(int count, const std::function<void(int piece, int thread)>& work);

    // The processors this process may run on (it follows taskset), at most `limit`.
    static int usableProcessors(int limit);

  private:
    void workerLoop(int thread);
    void drain(int thread);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    const std::function<void(int, int)>* work_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    int busy_ = 0;
    unsigned generation_ = 0;
    bool stopping_ = false;
};

}  // namespace engine
