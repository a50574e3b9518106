#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "Database.h"

namespace tolvar::server {

// Remembers (rn, ts) pairs in the database for as long as their timestamp is accepted, so that a
// captured URL works once on whichever instance it is sent to.
class ReplayGuard {
  public:
    // Clocks of several machines may differ by this much; pairs are kept that much longer.
    static constexpr std::int64_t kClockMarginSeconds = 60;

    explicit ReplayGuard(std::int64_t windowSeconds) : window_(windowSeconds) {}
    // True when the pair is new. `sentAt` is the instant the timestamp stands for: the pair is kept
    // until it is out of the window either side of it.
    bool admit(Database& db, const std::string& rn, const std::string& ts, std::int64_t sentAt,
               std::int64_t now);

  private:
    static constexpr std::int64_t kPurgeIntervalSeconds = 30;

    std::int64_t window_;
    std::atomic<std::int64_t> nextPurge_{0};
};

}  // namespace tolvar::server
