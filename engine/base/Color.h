/*
 * Plain color values with 8 bits per channel, opaque white by default. Adding an alpha turns an
 * Rgb into an Rgba, and rgb() drops it again.
 */
#pragma once

#include <cstdint>

namespace engine {

struct Rgb {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Rgb&) const = default;

    static constexpr Rgb white() { return {255, 255, 255}; }
    static constexpr Rgb black() { return {0, 0, 0}; }
};

struct Rgba {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    // The other constructors suppress the implicit default one, so it is asked for here.
    constexpr Rgba() = default;
    constexpr Rgba(std::uint8_t pr, std::uint8_t pg, std::uint8_t pb, std::uint8_t pa)
        : r(pr), g(pg), b(pb), a(pa) {}
    constexpr Rgba(Rgb c, std::uint8_t pa) : r(c.r), g(c.g), b(c.b), a(pa) {}
    constexpr Rgb rgb() const { return {r, g, b}; }
    constexpr bool operator==(const Rgba&) const = default;
};

}  // namespace engine
