#pragma once

#include <pixman.h>

#include <cstdint>

namespace engine {

// The CPU compositor's pixels: premultiplied 32-bit words 0xAABBGGRR (pixman's a8b8g8r8, SDL's
// ABGR8888). On a little-endian machine they lie in memory as R, G, B, A bytes, as FrameImage and
// PNG files keep them, so an opaque frame is read back or saved without converting it.
inline constexpr pixman_format_code_t kPixelFormat = PIXMAN_a8b8g8r8;

struct PixelWord {
    static constexpr std::uint32_t pack(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
        return a << 24 | b << 16 | g << 8 | r;
    }
    static constexpr std::uint32_t red(std::uint32_t word) { return word & 0xff; }
    static constexpr std::uint32_t green(std::uint32_t word) { return (word >> 8) & 0xff; }
    static constexpr std::uint32_t blue(std::uint32_t word) { return (word >> 16) & 0xff; }
    static constexpr std::uint32_t alpha(std::uint32_t word) { return word >> 24; }
};

}  // namespace engine
