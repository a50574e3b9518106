#pragma once

#include "engine/scene/Label.h"
#include "engine/scene/Node.h"

namespace tolvar {

class PatternLayer;

// What the gesture set and check screens share: the compact layout, the text size, the background
// and the shake that shows a wrong pattern.
namespace gesture {

// Screens less than 1.5 times as high as wide.
bool isCompact();
// FS_SMALL on compact screens, else FS_MIDDLE.
int textSize();
// The full-screen background, scaled and centred; false when the picture is missing.
bool addBackground(engine::Node* screen);
// Shows the pad's pattern in red, shakes `label` sideways for 0.7 s and then clears the pad.
void showWrong(PatternLayer* pad, engine::Label* label);

}  // namespace gesture
}  // namespace tolvar
