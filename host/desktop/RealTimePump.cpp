#include "host/desktop/RealTimePump.h"

#include <SDL2/SDL.h>

#include "engine/app/Runner.h"
#include "host/desktop/DesktopWindow.h"

namespace host {

RealTimePump::RealTimePump(DesktopWindow* window) : window_(window) {}

void RealTimePump::frame(float dt) {
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const auto interval =
        static_cast<std::uint64_t>(static_cast<double>(dt) * static_cast<double>(frequency));
    if (nextFrame_ == 0) nextFrame_ = SDL_GetPerformanceCounter();
    if (window_ != nullptr) window_->pollEvents();
    engine::Runner::shared().step(dt);
    nextFrame_ += interval;
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (now < nextFrame_) {
        SDL_Delay(static_cast<Uint32>((nextFrame_ - now) * 1000 / frequency));
    } else if (now - nextFrame_ > interval) {
        // Far behind (a breakpoint, a slow frame): start counting afresh instead of racing to catch up.
        nextFrame_ = now;
    }
}

}  // namespace host
