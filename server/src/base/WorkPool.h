#pragma once

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <cstddef>
#include <thread>
#include <vector>

namespace tolvar::server {

// The CPUs this process may run on (its affinity mask, as taskset or a container sets it), at least one.
std::size_t usableCpus();

// Threads of their own for work that would stall a listener's few threads: password derivations, which
// burn a CPU for milliseconds, and a store across the network, which waits for its round trips. A
// listener hands a request's handler to a pool and goes on serving the others meanwhile.
class WorkPool {
  public:
    // `niceness` above 0 lets the listeners' threads run first when both want the CPU.
    WorkPool(std::size_t threads, int niceness = 0);
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    boost::asio::io_context::executor_type executor() { return context_.get_executor(); }
    std::size_t size() const { return threads_.size(); }

  private:
    boost::asio::io_context context_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> keep_;
    std::vector<std::thread> threads_;
};

}  // namespace tolvar::server
