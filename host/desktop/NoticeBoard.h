#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace host {

// What the simulated phone did for the app (dialled, counted an analytics event, opened feedback,
// offered an upgrade, shared), newest first. A notice that is already on the board moves to the top
// with its count ("统计事件：home_view ×3") instead of taking a second line. The window shows the
// board beside the phone screen, never over it; every notice is logged as well.
class NoticeBoard {
  public:
    static constexpr std::size_t kKept = 12;

    static NoticeBoard& shared();

    void post(const std::string& text);
    // A notice whose log line reads `logged` instead, for a text the log must not keep.
    void post(const std::string& text, const std::string& logged);
    // The lines as shown, newest first.
    const std::deque<std::string>& notices() const { return shown_; }
    // Grows with every notice, so a drawing of the board knows when it is stale.
    std::uint64_t revision() const { return revision_; }

  private:
    struct Entry {
        std::string text;
        int count = 1;
    };
    std::deque<Entry> entries_;
    std::deque<std::string> shown_;
    std::uint64_t revision_ = 0;
};

}  // namespace host
