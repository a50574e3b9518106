#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace tolvar::server {

// One line per event on standard output, whole lines even when written from many threads.
// Callers never pass passwords, codes or keys.
class ServiceLog {
  public:
    ServiceLog();
    ~ServiceLog();
    ServiceLog(const ServiceLog&) = delete;
    ServiceLog& operator=(const ServiceLog&) = delete;

    // An event of the service: written at once, after the access lines before it.
    void line(const std::string& text);
    // A request's access line: gathered, and written once 32 KiB wait or 50 ms after the first of them
    // (and at stop), so that a request costs no write of its own.
    void access(const std::string& text);

  private:
    void writeGathered();
    void flushEvery();

    static constexpr std::size_t kGatheredBytes = 32 * 1024;

    std::mutex mutex_;
    std::condition_variable gathering_;
    std::string gathered_;
    bool stopping_ = false;
    std::mutex writeMutex_;  // keeps the order of the writes
    std::thread flusher_;
};

}  // namespace tolvar::server
