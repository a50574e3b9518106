#pragma once

#include <optional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/RendererChoice.h"

namespace host {

// The simulator's command line.
struct Options {
    // The phone screen's frames; a window without --size fits them to the display instead.
    engine::Size windowSize{540, 960};
    bool sizeGiven = false;
    std::string dataFolder;   // empty: the per-user folder
    std::string assetFolder;  // empty: looked for beside the binary and in the current folder
    bool headless = false;
    std::optional<double> seconds;
    std::string tourFolder;  // non-empty: render the tour and end
    std::string scriptFile;
    // Unset: the "renderer" setting decides.
    std::optional<engine::RendererChoice> renderer;
    bool help = false;
};

// The options, or an error naming the bad argument.
struct ParsedOptions {
    Options options;
    std::string error;
};

ParsedOptions parseOptions(int argc, const char* const* argv);
const char* usageText();

}  // namespace host
