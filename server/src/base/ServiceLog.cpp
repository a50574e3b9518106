#include "ServiceLog.h"

#include <chrono>
#include <cstdio>
#include <utility>

namespace tolvar::server {

constexpr auto kFlushInterval = std::chrono::milliseconds(50);

ServiceLog::ServiceLog() : flusher_([this] { flushEvery(); }) {}

ServiceLog::~ServiceLog() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    gathering_.notify_one();
    flusher_.join();
    writeGathered();
}

void ServiceLog::line(const std::string& text) {
    access(text);
    writeGathered();
}

void ServiceLog::access(const std::string& text) {
    std::unique_lock lock(mutex_);
    const bool first = gathered_.empty();
    gathered_ += text;
    gathered_ += '\n';
    const bool full = gathered_.size() >= kGatheredBytes;
    lock.unlock();
    if (full)
        writeGathered();
    else if (first)
        gathering_.notify_one();
}

void ServiceLog::writeGathered() {
    std::lock_guard writing(writeMutex_);
    std::string lines;
    {
        std::lock_guard lock(mutex_);
        lines = std::exchange(gathered_, {});
    }
    if (lines.empty()) return;
    std::fwrite(lines.data(), 1, lines.size(), stdout);
    std::fflush(stdout);
}

void ServiceLog::flushEvery() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        gathering_.wait(lock, [&] { return stopping_ || !gathered_.empty(); });
        gathering_.wait_for(lock, kFlushInterval, [&] { return stopping_; });
        lock.unlock();
        writeGathered();
        lock.lock();
    }
}

}  // namespace tolvar::server
