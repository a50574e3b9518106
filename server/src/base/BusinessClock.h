#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <string>

namespace tolvar::server {

// The clock of the business rules (value dates, maturities, code expiry). Tests can stop it at an
// instant of their choice and move it forward; request timestamps are always checked against the
// real clock.
class BusinessClock {
  public:
    std::int64_t now() const {
        const std::int64_t fixed = fixed_.load();
        return (fixed != 0 ? fixed : static_cast<std::int64_t>(std::time(nullptr))) + offset_.load();
    }
    void advance(std::int64_t seconds) {
        if (seconds < 0) ++turnsBack_;
        offset_ += seconds;
    }
    // From now on the clock stands at `instant` until advanced.
    void fixAt(std::int64_t instant) {
        ++turnsBack_;
        offset_ = 0;
        fixed_ = instant;
    }
    // Changes when the clock may have gone back: what was learnt from its earlier readings no longer
    // holds.
    std::uint64_t turnsBack() const { return turnsBack_.load(); }

    // Local calendar day number (days since 1970-01-01 in local time) of an instant.
    static std::int64_t dayOf(std::int64_t instant);
    // Local midnight that starts a day number.
    static std::int64_t startOfDay(std::int64_t day);
    static std::string formatDay(std::int64_t day);          // "2024-05-01"
    static std::string formatInstant(std::int64_t instant);  // "2024-05-01 13:45:10"
    static std::string formatCompact(std::int64_t instant);  // "20240501134510"

  private:
    std::atomic<std::int64_t> offset_{0};
    std::atomic<std::int64_t> fixed_{0};  // 0: the real clock
    std::atomic<std::uint64_t> turnsBack_{0};
};

}  // namespace tolvar::server
