#pragma once

#include <optional>
#include <string>

#include "engine/render/FrameImage.h"
#include "host/driver/Outcome.h"

namespace testing_support {

// Compares a frame with the reference tests/golden/<name>.png (a name may hold a subfolder). A missing
// or differing reference fails, everywhere, with the command that writes it: the test run with
// TOLVAR_WRITE_GOLDEN=1, which writes the frame as the reference instead of comparing (look at the
// picture before committing it). On a difference or a missing reference, <name>.actual.png and
// <name>.diff.png (differing pixels in red) are written into the running test's own output folder, so
// tests that share a reference never touch each other's files. Pixels count as equal within
// `tolerance` per channel, which absorbs rasteriser rounding.
inline constexpr const char* kWriteGoldenVariable = "TOLVAR_WRITE_GOLDEN";

Outcome matchesGolden(const engine::FrameImage& actual, const std::string& name, int tolerance = 12);

// True while the run writes references instead of comparing.
bool recordingGoldens();
// The command that runs the current test with recording on.
std::string recordGoldenCommand();

// A PNG file's pixels; nullopt when it cannot be read.
std::optional<engine::FrameImage> loadPng(const std::string& path);

// The folder of the references.
std::string goldenFolder();
// Where the running test's actual and difference pictures go: a folder of its own in the build tree.
std::string goldenOutputFolder();

}  // namespace testing_support
