#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "Database.h"

namespace tolvar::server {

// Remembers the signatures of accepted requests in the database for as long as their timestamp is
// accepted, so that a captured request works once on whichever instance it is sent to. The signature
// covers the sorted values without their names: a request whose values were moved between its
// parameters, or sent to another endpoint, is the same signed request.
class ReplayGuard {
  public:
    // Clocks of several machines may differ by this much; signatures are kept that much longer.
    static constexpr std::int64_t kClockMarginSeconds = 60;

    explicit ReplayGuard(std::int64_t windowSeconds) : window_(windowSeconds) {}
    // True when the signature is new. `sentAt` is the instant the request's timestamp stands for: the
    // signature is kept until that is out of the window either side.
    bool admit(Database& db, const std::string& signature, std::int64_t sentAt, std::int64_t now);

  private:
    static constexpr std::int64_t kPurgeIntervalSeconds = 30;

    std::int64_t window_;
    std::atomic<std::int64_t> nextPurge_{0};
};

}  // namespace tolvar::server
