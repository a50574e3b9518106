#pragma once

#include <mutex>
#include <string>

namespace tolvar::server {

// One line per event on standard output, whole lines even when written from many threads.
// Callers never pass passwords, codes or keys.
class ServiceLog {
  public:
    void line(const std::string& text);

  private:
    std::mutex mutex_;
};

}  // namespace tolvar::server
