#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A queue of tasks served by up to `threads` worker threads, started as work arrives. With one
// thread the tasks run strictly one after the other, in the order posted. Destroying the lane waits
// for the running tasks and then calls each task still waiting with cancelled = true.
class TaskLane {
  public:
    using Task = std::function<void(bool cancelled)>;

    explicit TaskLane(std::size_t threads);
    ~TaskLane();
    TaskLane(const TaskLane&) = delete;
    TaskLane& operator=(const TaskLane&) = delete;

    void post(Task task);

  private:
    void work();

    const std::size_t maxThreads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace engine
