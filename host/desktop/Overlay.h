#pragma once

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Retained.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"

// What the simulator's overlays over the app (the text-entry dialog, the payment and share sheets)
// have in common: they take every touch and the back key while they are up, and leave safely from
// inside their own handlers.
namespace host::overlay {

inline constexpr const char* kFont = "font/Microsoft YaHei.ttf";

// Every touch on the scene ends at `overlay`; `tapped` gets the point where it was lifted.
void takeEveryTouch(engine::Node* overlay, std::function<void(engine::Vec2)> tapped);
// Touches that begin on `node` end there; `tapped` gets the point where each was lifted. Touches
// elsewhere go on to what lies under it.
void takeTouchesInside(engine::Node* node, std::function<void(engine::Vec2)> tapped);
// The back key reaches `backPressed` only, never the screen under the overlay.
void takeTheBackKey(engine::Node* overlay, std::function<void()> backPressed);
// Stops showing and taking input now and leaves the tree on the next frame: an overlay closes from
// its own handlers, while the scene may be walking its children.
void retire(engine::Retained<engine::ColorLayer>& overlay);
// True when `location` (scene coordinates) lies in the node's content rectangle.
bool contains(const engine::Node* node, engine::Vec2 location);
// A label in the overlays' font; `wrapWidth` > 0 wraps it.
engine::Label* label(const std::string& text, float size, engine::Rgb colour, float wrapWidth = 0);

}  // namespace host::overlay
