#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Scene;
}  // namespace engine

namespace host {

// A page with one of each engine widget in its usual states: picture buttons (normal, pressed,
// disabled, nine-slice stretched), check boxes, on/off switches, a scroll view and a layout.
engine::Scene* buildWidgetGallery(const engine::Size& size);

}  // namespace host
