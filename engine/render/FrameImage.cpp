/*
 * Reads single pixels from a tightly packed RGBA buffer and saves such a buffer as a PNG. savePng
 * passes its own pixels to saveRgbaPng, which writes a .tmp file beside the target and renames it
 * into place.
 */
#include "engine/render/FrameImage.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>

#include "engine/base/Log.h"

namespace engine {

Rgba FrameImage::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Widened before multiplying so that a large image does not overflow int. In an image 10 wide,
    // pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

bool FrameImage::savePng(const std::string& path) const {
    return !empty() && saveRgbaPng(rgba.data(), width, height, path);
}

bool saveRgbaPng(const std::uint8_t* rgba, int width, int height, const std::string& path) {
    if (rgba == nullptr || width <= 0 || height <= 0) return false;
    // The surface borrows the caller's pixels, so freeing it leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height,
                                                              32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return false;
    const std::string temporary = path + ".tmp";
    const bool written = IMG_SavePNG(surface, temporary.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        logLine("render: cannot write %s", path.c_str());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
