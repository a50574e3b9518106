#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Texture;

// What a node is drawn with: its node-to-world transform and the colour and opacity it shows.
struct DrawState {
    Transform toWorld;
    std::uint8_t opacity = 255;
    Rgb color;

    Rgba tint() const { return {color, opacity}; }
    // A colour of the node's own (a fill, a line) as shown under the node's tint and opacity.
    Rgba shade(Rgba own) const {
        return {static_cast<std::uint8_t>(own.r * color.r / 255),
                static_cast<std::uint8_t>(own.g * color.g / 255),
                static_cast<std::uint8_t>(own.b * color.b / 255),
                static_cast<std::uint8_t>(own.a * opacity / 255)};
    }
};

// A picture cut from a texture: `source` is in the texture's pixels (origin top-left, y down);
// `dest` is the node-local rectangle (y up) it covers.
struct TexturedQuad {
    const Texture* texture = nullptr;
    Rect source;
    Rect dest;
    bool flipX = false;
    bool flipY = false;
};

// Drawing primitives. Geometry is given in a node's local space together with that node's
// node-to-world transform; world space is y-up with its origin at the bottom-left.
class Canvas {
  public:
    virtual ~Canvas() = default;

    virtual void drawTexture(const TexturedQuad& quad, const Transform& toWorld, Rgba tint) = 0;
    virtual void fillRect(const Rect& rect, const Transform& toWorld, Rgba color) = 0;
    virtual void fillVerticalGradient(const Rect& rect, const Transform& toWorld, Rgba top, Rgba bottom) = 0;
    // A line of the given half-width with round caps; from == to draws a dot.
    virtual void drawSegment(Vec2 from, Vec2 to, float radius, const Transform& toWorld, Rgba color) = 0;
    // Restricts drawing to a world rectangle, intersected with the current clip.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
    // The current clip in world space; empty when nothing can be drawn.
    virtual Rect currentClip() const = 0;
};

}  // namespace engine
