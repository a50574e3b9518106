#pragma once

#include <string>

#include "engine/render/FrameImage.h"
#include "host/driver/Outcome.h"

namespace testing_support {

// Compares a frame with the reference tests/golden/<name>.png. A missing reference fails when the
// CI environment variable is set and is written otherwise (the first local run records it). On a
// difference, <name>.actual.png and <name>.diff.png (differing pixels in red) are written beside it.
// Pixels count as equal within `tolerance` per channel, which absorbs rasteriser rounding.
Outcome matchesGolden(const engine::FrameImage& actual, const std::string& name, int tolerance = 12);

// The folder of the references.
std::string goldenFolder();

}  // namespace testing_support
