#pragma once

#include <pixman.h>

#include <cstdint>
#include <vector>

#include "engine/render/PixelBox.h"

namespace engine {

struct PreparedImage;

// One recorded drawing of the CPU canvas, in output pixels (rows top-down).
struct DrawCommand {
    enum class Kind : std::uint8_t {
        Fill,      // `color` over the whole of `bounds`; `source` is that colour as an image
        Gradient,  // `source` over the whole of `bounds`
        Image,     // `image` with its top-left at (x, y), faded by `opacity`
        Shape,     // `source` through the convex quad `points`, faded by `opacity`
        Line,      // `color` on the round-capped line from points[0] to points[1], half-width points[2].x
    };
    struct Point {
        float x = 0, y = 0;
        bool operator==(const Point&) const = default;
    };

    Kind kind = Kind::Fill;
    // The pixels it may change: its shape's box within the clip.
    PixelBox bounds;
    // Every pixel of `bounds` ends up as the command's own colour, whatever was under it.
    bool replaces = false;
    std::uint8_t opacity = 255;
    int x = 0, y = 0;
    std::uint32_t color = 0;  // a premultiplied pixel word
    Point points[4];
    const PreparedImage* image = nullptr;
    pixman_image_t* source = nullptr;
    // What tells two drawings apart beyond the fields above: the image's serial, the gradient's
    // colours and ends, a transform's numbers.
    std::uint64_t identity[4] = {};

    // The same pixels come out of both.
    bool drawsSameAs(const DrawCommand& other) const;
};

// Per-thread working memory for masks.
struct ReplayScratch {
    std::vector<std::uint8_t> mask;
};

// A frame's drawings in order. Sources made for one frame (gradients, transformed images) belong to
// the list; shared ones (solid colours, prepared images) to the cache that made them.
class DrawList {
  public:
    DrawList() = default;
    ~DrawList();
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    void clear();
    // `ownsSource`: the list releases the command's source when it is cleared.
    void add(const DrawCommand& command, bool ownsSource = false);
    const std::vector<DrawCommand>& commands() const { return commands_; }
    void swap(DrawList& other);

    // Draws every command's part inside `area` into the frame. Only pixels of `area` are written,
    // and each pixel's value depends on the commands alone, not on how the frame is cut up.
    void replay(pixman_image_t* frame, const PixelBox& area, ReplayScratch& scratch) const;

  private:
    std::vector<DrawCommand> commands_;
    std::vector<pixman_image_t*> owned_;
};

// The box of pixels that can differ between the frames the two lists draw; the whole frame
// `full` when they cannot be matched up cheaply.
PixelBox changedPixels(const DrawList& before, const DrawList& after, const PixelBox& full);

}  // namespace engine
