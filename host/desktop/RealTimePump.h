#pragma once

#include <cstdint>

#include "host/driver/FramePump.h"

namespace host {

class DesktopWindow;

// One frame in real time: the window's events (when there is a window), the runner's step, then
// a sleep for what is left of the frame interval.
class RealTimePump : public testing_support::FramePump {
  public:
    explicit RealTimePump(DesktopWindow* window);
    void frame(float dt) override;

  private:
    DesktopWindow* window_;
    std::uint64_t nextFrame_ = 0;  // performance-counter ticks
};

}  // namespace host
