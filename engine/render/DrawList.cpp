/*
 * Keeps a frame's drawings as an ordered list, replays them into a box of a pixman image, and
 * compares two lists to find where their frames can differ. Replaying clips each command to the
 * area, then composites fills, gradients and images directly, and shapes and lines through an a8
 * mask filled row by row. The geometry is worked out in frame coordinates from pixel centres, so
 * cutting the frame into areas does not shift it. Sources the list owns must outlive the commands
 * that point to them, so both are cleared and swapped together.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/PreparedImages.h"

namespace engine {
namespace {

using Point = DrawCommand::Point;

// The x values with lo <= a * x + b <= hi, as [from, to]; empty when from > to.
void solveBetween(float a, float b, float lo, float hi, float& from, float& to) {
    // With no slope, x does not matter: the answer is the full float range or the empty pair 1, 0.
    if (a == 0) {
        const bool inside = b >= lo && b <= hi;
        from = inside ? -std::numeric_limits<float>::max() : 1;
        to = inside ? std::numeric_limits<float>::max() : 0;
        return;
    }
    // A negative slope swaps the ends, hence min and max: a = -2, b = 4 between 0 and 2 gives 2
    // and 1, returned as 1 to 2.
    from = std::min((lo - b) / a, (hi - b) / a);
    to = std::max((lo - b) / a, (hi - b) / a);
}

// The convex quad's pixels on row y: those whose centre lies inside, as GL fills a polygon.
bool quadRow(const Point (&quad)[4], int y, int& from, int& to) {
    const float centre = static_cast<float>(y) + 0.5f;
    float left = std::numeric_limits<float>::max(), right = -left;
    for (int i = 0; i < 4; ++i) {
        const Point& p = quad[i];
        const Point& q = quad[(i + 1) % 4];
        // The half-open test counts a corner lying exactly on the centre line once when the
        // outline passes through it. Horizontal edges fail it, which keeps the division below from
        // dividing by zero.
        if ((p.y <= centre && centre < q.y) || (q.y <= centre && centre < p.y)) {
            const float x = p.x + (centre - p.y) * (q.x - p.x) / (q.y - p.y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    if (left > right) return false;
    from = pixelEdge(left);
    to = pixelEdge(right);
    // `to` is exclusive, so a sliver that holds no pixel centre gives from == to and no row.
    return from < to;
}

// The pixels of row y a round-capped line of half-width `radius` may touch.
bool lineRow(Point a, Point b, float radius, int y, int& from, int& to) {
    const float centre = static_cast<float>(y) + 0.5f;
    // Coverage reaches zero at radius + 0.5, so one extra pixel takes in all partly covered ones.
    const float reach = radius + 1;
    float left = std::numeric_limits<float>::max(), right = -left;
    for (const Point& end : {a, b}) {
        const float dy = centre - end.y;
        if (std::abs(dy) > reach) continue;
        // Half the chord of the end's circle on this row: reach 5 at dy 3 gives 4.
        const float half = std::sqrt(reach * reach - dy * dy);
        left = std::min(left, end.x - half);
        right = std::max(right, end.x + half);
    }
    const float dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    // A line of zero length has no direction to divide by; its two caps alone make a dot.
    if (length > 0) {
        const float ux = dx / length, uy = dy / length;
        float acrossFrom, acrossTo, alongFrom, alongTo;
        // Across: |-uy * (x - a.x) + ux * (centre - a.y)| <= reach; along: 0 <= ux * (x - a.x) + uy * ... <=
        // length.
        solveBetween(-uy, uy * a.x + ux * (centre - a.y), -reach, reach, acrossFrom, acrossTo);
        solveBetween(ux, -ux * a.x + uy * (centre - a.y), 0, length, alongFrom, alongTo);
        const float slabFrom = std::max(acrossFrom, alongFrom), slabTo = std::min(acrossTo, alongTo);
        if (slabFrom <= slabTo) {
            left = std::min(left, slabFrom);
            right = std::max(right, slabTo);
        }
    }
    if (left > right) return false;
    // Rounding outwards may add pixels the line misses; lineCoverage() gives those zero.
    from = static_cast<int>(std::floor(left));
    to = static_cast<int>(std::ceil(right)) + 1;
    return true;
}

// How much of the pixel at (x, y) the line covers, from its centre's distance to the line.
std::uint8_t lineCoverage(Point a, Point b, float radius, int x, int y) {
    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    float t = lengthSquared > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / lengthSquared : 0;
    // Clamping the projection to the segment makes points beyond an end measure to that end, which
    // rounds the caps.
    t = std::clamp(t, 0.0f, 1.0f);
    const float distance = std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
    // Coverage ramps over one pixel around the edge: with radius 2, distance 1.5 gives 255, 2
    // gives 128 and 2.5 gives 0.
    const float coverage = std::clamp(radius - distance + 0.5f, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(coverage * 255));
}

// An a8 mask over `box` in the scratch memory; rows are padded to whole words.
pixman_image_t* maskOver(ReplayScratch& scratch, const PixelBox& box, int& stride) {
    stride = (box.width() + 3) & ~3;
    // The assignment zeroes what an earlier mask left and may move the buffer. The image borrows
    // this memory, so the scratch must not be resized until the mask is released.
    scratch.mask.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(box.height()), 0);
    return pixman_image_create_bits(PIXMAN_a8, box.width(), box.height(),
                                    reinterpret_cast<std::uint32_t*>(scratch.mask.data()), stride);
}

void drawThroughMask(const DrawCommand& c, pixman_image_t* frame, const PixelBox& box,
                     ReplayScratch& scratch) {
    int stride = 0;
    pixman_image_t* mask = maskOver(scratch, box, stride);
    if (mask == nullptr) return;
    bool any = false;
    for (int y = box.y0; y < box.y1; ++y) {
        int from = 0, to = 0;
        const bool row = c.kind == DrawCommand::Kind::Shape
                             ? quadRow(c.points, y, from, to)
                             : lineRow(c.points[0], c.points[1], c.points[2].x, y, from, to);
        if (!row) continue;
        // The row's span ignores the clip and the replayed area; trimming it to the box keeps the
        // writes inside the mask.
        from = std::max(from, box.x0);
        to = std::min(to, box.x1);
        std::uint8_t* out = scratch.mask.data() + static_cast<std::size_t>(y - box.y0) * stride;
        for (int x = from; x < to; ++x) {
            out[x - box.x0] = c.kind == DrawCommand::Kind::Shape
                                  ? c.opacity
                                  : lineCoverage(c.points[0], c.points[1], c.points[2].x, x, y);
            any = true;
        }
    }
    if (any) {
        // The mask starts at the box's corner and is read from 0, 0, while the source is read at
        // frame coordinates, so a gradient stays in place however the frame is cut.
        pixman_image_composite32(PIXMAN_OP_OVER, c.source, mask, frame, box.x0, box.y0, 0, 0, box.x0, box.y0,
                                 box.width(), box.height());
    }
    pixman_image_unref(mask);
}

void drawOne(const DrawCommand& c, pixman_image_t* frame, const PixelBox& box, ReplayScratch& scratch) {
    switch (c.kind) {
        case DrawCommand::Kind::Fill:
            if (c.replaces) {
                // pixman reports the stride in bytes, but pixman_fill wants it in 32-bit words.
                pixman_fill(pixman_image_get_data(frame), pixman_image_get_stride(frame) / 4, 32, box.x0,
                            box.y0, box.width(), box.height(), c.color);
                break;
            }
            [[fallthrough]];
        case DrawCommand::Kind::Gradient:
            pixman_image_composite32(c.replaces ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, c.source, nullptr, frame,
                                     box.x0, box.y0, 0, 0, box.x0, box.y0, box.width(), box.height());
            break;
        case DrawCommand::Kind::Image:
            // The image is read from the box's offset within it: drawn at x 100 with a box
            // starting at 130, it starts at column 30.
            pixman_image_composite32(c.replaces ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, c.image->image, c.source,
                                     frame, box.x0 - c.x, box.y0 - c.y, 0, 0, box.x0, box.y0, box.width(),
                                     box.height());
            break;
        case DrawCommand::Kind::Shape:
        case DrawCommand::Kind::Line:
            drawThroughMask(c, frame, box, scratch);
            break;
    }
}

}  // namespace

bool DrawCommand::drawsSameAs(const DrawCommand& o) const {
    // The image and source pointers are left out, so whatever tells pictures or gradients apart
    // has to be in `identity`.
    return kind == o.kind && bounds == o.bounds && replaces == o.replaces && opacity == o.opacity &&
           x == o.x && y == o.y && color == o.color &&
           std::equal(std::begin(points), std::end(points), std::begin(o.points)) &&
           std::equal(std::begin(identity), std::end(identity), std::begin(o.identity));
}

DrawList::~DrawList() {
    clear();
}

void DrawList::clear() {
    commands_.clear();
    for (pixman_image_t* image : owned_)
        pixman_image_unref(image);
    owned_.clear();
}

void DrawList::add(const DrawCommand& command, bool ownsSource) {
    // Ownership is taken before the empty test, so the source of a drawing clipped away entirely
    // is still released by clear().
    if (ownsSource && command.source != nullptr) owned_.push_back(command.source);
    if (command.bounds.empty()) return;
    commands_.push_back(command);
}

void DrawList::swap(DrawList& other) {
    commands_.swap(other.commands_);
    owned_.swap(other.owned_);
}

void DrawList::replay(pixman_image_t* frame, const PixelBox& area, ReplayScratch& scratch) const {
    if (area.empty()) return;
    // Whatever lies under the last drawing that covers the whole area is hidden by it.
    std::size_t first = 0;
    // Searches from the topmost drawing down: if command 6 of 10 replaces the whole area, 0 to 5
    // are skipped. With no such command, replay starts at 0.
    for (std::size_t i = commands_.size(); i-- > 0;) {
        if (commands_[i].replaces && commands_[i].bounds.contains(area)) {
            first = i;
            break;
        }
    }
    for (std::size_t i = first; i < commands_.size(); ++i) {
        const PixelBox box = commands_[i].bounds.intersect(area);
        if (!box.empty()) drawOne(commands_[i], frame, box, scratch);
    }
}

PixelBox changedPixels(const DrawList& before, const DrawList& after, const PixelBox& full) {
    const std::vector<DrawCommand>& a = before.commands();
    const std::vector<DrawCommand>& b = after.commands();
    if (a.empty() || b.empty()) return full;
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head].drawsSameAs(b[head]))
        ++head;
    std::size_t tail = 0;
    // The tail may not reach into the head, or one command would be matched twice: for A, A
    // against A, the head takes one and the tail none, leaving the second A as changed.
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail].drawsSameAs(b[b.size() - 1 - tail]))
        ++tail;
    PixelBox changed;
    if (a.size() == b.size()) {
        // The same number of drawings: only those that differ, pair by pair, change pixels.
        for (std::size_t i = head; i < a.size() - tail; ++i)
            if (!a[i].drawsSameAs(b[i])) changed = changed.unite(a[i].bounds).unite(b[i].bounds);
    } else {
        // Bounds from both lists count, since removed drawings uncover pixels and added ones cover
        // them. P, Q against P, X, Q leaves just X's bounds.
        for (std::size_t i = head; i < a.size() - tail; ++i)
            changed = changed.unite(a[i].bounds);
        for (std::size_t i = head; i < b.size() - tail; ++i)
            changed = changed.unite(b[i].bounds);
    }
    return changed.intersect(full);
}

}  // namespace engine
