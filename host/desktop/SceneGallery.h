#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Scene;
}  // namespace engine

namespace host {

// A page with one of each drawing element the screens are made of: colour and gradient layers,
// tinted and faded pictures, a stretched nine-slice picture, labels in both fonts and alignments,
// lines and dots, and a clipped area.
engine::Scene* buildSceneGallery(const engine::Size& size);

}  // namespace host
