#pragma once

#include "engine/base/Geometry.h"

namespace host {

// Where the phone screen and the notice strip sit in the simulator's window, in window pixels
// with the origin at the top-left. The phone keeps its aspect ratio; the strip takes the room
// beside it, or folds under it (the phone centred above) when the window is too narrow for a
// readable strip.
struct WindowLayout {
    engine::Rect phone;
    engine::Rect strip;
    bool stripUnder = false;

    // The largest phone that leaves the strip its least width beside it, or its least height under it.
    static WindowLayout fit(engine::Size phoneFrames, engine::Size window);
    // The phone screen's frames for a display's usable area: 540x960 where the window fits, else
    // smaller in the same proportion so that the whole window, frame included, is on the screen.
    static engine::Size phoneFor(engine::Size usableArea);
    // The window that shows `phone` with the strip beside it.
    static engine::Size windowFor(engine::Size phone);

    // A window point as a point of the phone's frames, when it lies on the phone screen.
    bool toPhone(engine::Vec2 windowPoint, engine::Size phoneFrames, engine::Vec2& onPhone) const;
    // A rectangle of the phone's frames (top-left origin) as window pixels.
    engine::Rect toWindow(const engine::Rect& onPhone, engine::Size phoneFrames) const;
};

}  // namespace host
