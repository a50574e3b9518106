#pragma once

#include <SDL2/SDL_keycode.h>

#include <functional>
#include <set>

#include "engine/base/Geometry.h"

union SDL_Event;

namespace host {

// What the simulator window's events mean to the app: the left mouse button over the phone screen
// is a finger, Esc the back key, minimising a trip to the background. While the text-entry dialog is
// open it has the keyboard; a key stays with whoever had its press, so the release of the Esc that
// closed the dialog never reaches the app as a back press.
class WindowInput {
  public:
    // A point of the window (its own coordinates) on the phone's frames; false when it lies off the
    // phone screen (the point is still given, for a finger that left the screen while down).
    using ToPhone = std::function<bool(int x, int y, engine::Vec2& onPhone)>;
    enum class Request { None, Screenshot };

    explicit WindowInput(ToPhone toPhone) : toPhone_(std::move(toPhone)) {}

    // Hands one event on; says what the window itself should do about it.
    Request handle(const SDL_Event& event);

  private:
    void key(const SDL_Event& event);

    ToPhone toPhone_;
    std::set<SDL_Keycode> dialogKeys_;
    std::set<SDL_Keycode> appKeys_;
    bool mouseDown_ = false;
    bool minimised_ = false;
};

}  // namespace host
