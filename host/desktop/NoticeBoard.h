#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace host {

// What the simulated phone did for the app (dialled, counted an analytics event, opened feedback,
// offered an upgrade, shared), newest first. The window shows it beside the phone screen, never
// over it; every notice is logged as well.
class NoticeBoard {
  public:
    static constexpr std::size_t kKept = 12;

    static NoticeBoard& shared();

    void post(const std::string& text);
    const std::deque<std::string>& notices() const { return notices_; }
    // Grows with every notice, so a drawing of the board knows when it is stale.
    std::uint64_t revision() const { return revision_; }

  private:
    std::deque<std::string> notices_;
    std::uint64_t revision_ = 0;
};

}  // namespace host
