#pragma once

#include <string>

#include "engine/render/FrameImage.h"
#include "host/driver/Outcome.h"

namespace testing_support {

// Compares a frame with the reference tests/golden/<name>.png. A missing reference fails when the
// CI environment variable is set and is written otherwise (the first local run records it). On a
// difference, <name>.actual.png and <name>.diff.png (differing pixels in red) are written into the
// running test's own output folder, so tests that share a reference never touch each other's files.
// Pixels count as equal within `tolerance` per channel, which absorbs rasteriser rounding.
Outcome matchesGolden(const engine::FrameImage& actual, const std::string& name, int tolerance = 12);

// The folder of the references.
std::string goldenFolder();
// Where the running test's actual and difference pictures go: a folder of its own in the build tree.
std::string goldenOutputFolder();

}  // namespace testing_support
