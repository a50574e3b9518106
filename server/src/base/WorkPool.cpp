#include "WorkPool.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace tolvar::server {

std::size_t usableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return std::max(1u, std::thread::hardware_concurrency());
    return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
}

WorkPool::WorkPool(std::size_t threads, int niceness) : keep_(context_.get_executor()) {
    for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i)
        threads_.emplace_back([this, niceness] {
            if (niceness > 0) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), niceness);
            context_.run();
        });
}

WorkPool::~WorkPool() {
    keep_.reset();
    for (auto& thread : threads_)
        thread.join();
}

}  // namespace tolvar::server
