#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

// A copy of drawn pixels, rows top-down as on screen, 4 bytes RGBA per pixel.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    // (x, y) counted from the top-left pixel; transparent black outside the image.
    Rgba pixel(int x, int y) const;
    // Writes a PNG through a temporary file so a reader never sees half a picture.
    bool savePng(const std::string& path) const;
};

// Writes `height` rows of `width` R, G, B, A pixels, top-down, as a PNG through a temporary file.
bool saveRgbaPng(const std::uint8_t* rgba, int width, int height, const std::string& path);

}  // namespace engine
