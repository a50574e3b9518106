/*
 * Draws a frame in software with pixman, in two stages. Between beginFrame() and endFrame() the
 * draw calls only turn quads, fills and lines into commands in recording_, clipped and in output
 * pixels with y pointing down. endFrame() compares them with the previous frame in shown_, splits
 * the changed area into horizontal bands and lets the workers replay the recording into each band.
 * All threads write to the one buffer pixels_, which pixel() and readFrame() read back between
 * frames.
 */
#include "engine/render/CpuCanvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/render/PixelWord.h"
#include "engine/scene/Texture.h"

namespace engine {
namespace {

constexpr int kMostThreads = 4;
// Bands per thread: enough that one busy band does not keep the others waiting.
constexpr int kBandsPerThread = 4;
constexpr int kSmallestBand = 16;

// Adding 127 before dividing rounds to the nearest value: 200 at alpha 128 is 25727 / 255, which
// gives 100.
std::uint32_t premultiplied(Rgba c) {
    const auto times = [a = c.a](std::uint32_t v) { return (v * a + 127) / 255; };
    return PixelWord::pack(times(c.r), times(c.g), times(c.b), c.a);
}

// Straight colour as 0xAARRGGBB, used for keys and identities and not as a pixel.
std::uint32_t packed(Rgba c) {
    return static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16 |
           static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

// Multiplying by 0x101 spreads 8 bits over the full 16-bit range, so 255 becomes 65535. The
// channels are not premultiplied here.
pixman_color_t pixmanColor(Rgba c) {
    return {static_cast<std::uint16_t>(c.r * 0x101), static_cast<std::uint16_t>(c.g * 0x101),
            static_cast<std::uint16_t>(c.b * 0x101), static_cast<std::uint16_t>(c.a * 0x101)};
}

// Packs the exact bits of two floats, so the slightest move gives a different identity.
std::uint64_t bitsOf(float low, float high) {
    return static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(high)) << 32 |
           std::bit_cast<std::uint32_t>(low);
}

// Rectangles that do not meet give a size of zero, never a negative one: 0..10 and 20..30 yield x
// 20 with width 0.
Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX());
    const float y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX());
    const float y1 = std::min(a.maxY(), b.maxY());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Scaling and mirroring pass; a quarter turn does not, though its edges are upright too, because
// its b and c are not zero.
bool isAxisAligned(const Transform& t) {
    return t.b == 0 && t.c == 0;
}

// Unscaled pictures move to whole pixels as a whole, as on the GL canvas, so they stay sharp and
// the pieces of a nine-slice picture stay joined.
Transform snappedToPixels(const Transform& t) {
    if (t.a != 1 || t.d != 1 || t.b != 0 || t.c != 0) return t;
    Transform snapped = t;
    snapped.tx = std::round(t.tx);
    snapped.ty = std::round(t.ty);
    return snapped;
}

PixelBox boxAround(const DrawCommand::Point (&corners)[4]) {
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const DrawCommand::Point& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {pixelEdge(x0), pixelEdge(y0), pixelEdge(x1), pixelEdge(y1)};
}

// An affine map as x' = m[0] x + m[1] y + m[2], y' = m[3] x + m[4] y + m[5], in doubles.
struct Affine {
    double m[6] = {1, 0, 0, 0, 1, 0};
    // Applies this map first and `next` second: a scale by 2 followed by a shift of 3 takes 1 to
    // 5.
    Affine then(const Affine& next) const {
        const double* n = next.m;
        return {{n[0] * m[0] + n[1] * m[3], n[0] * m[1] + n[1] * m[4], n[0] * m[2] + n[1] * m[5] + n[2],
                 n[3] * m[0] + n[4] * m[3], n[3] * m[1] + n[4] * m[4], n[3] * m[2] + n[4] * m[5] + n[5]}};
    }
};

}  // namespace

CpuCanvas::CpuCanvas(int threads)
    : workers_(threads > 0 ? threads : BandWorkers::usableProcessors(kMostThreads)) {
    // One scratch entry per thread, picked by the thread number that BandWorkers passes, so no two
    // bands in progress share one.
    scratch_.resize(static_cast<std::size_t>(workers_.threads()));
}

CpuCanvas::~CpuCanvas() {
    recording_.clear();
    shown_.clear();
    for (pixman_image_t* target : targets_)
        pixman_image_unref(target);
}

void CpuCanvas::resize(int width, int height) {
    // The targets point into pixels_, so they are released before the assignment below can move
    // the buffer.
    for (pixman_image_t* target : targets_)
        pixman_image_unref(target);
    targets_.clear();
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    // Each thread has an image object of its own, but all of them cover the same pixels; the bands
    // keep their writes apart.
    for (int i = 0; i < workers_.threads(); ++i)
        targets_.push_back(pixman_image_create_bits(kPixelFormat, width, height, pixels_.data(), width * 4));
    // Nothing shown yet: the next frame is drawn whole.
    shown_.clear();
}

void CpuCanvas::beginFrame(int width, int height, Rgba clear) {
    if (width != width_ || height != height_) resize(width, height);
    recording_.clear();
    // Both clip stacks start with the whole canvas, an entry that popClip() never removes.
    clips_.assign(1, {0, 0, static_cast<float>(width), static_cast<float>(height)});
    clipBoxes_.assign(1, {0, 0, width, height});
    DrawCommand cleared;
    cleared.kind = DrawCommand::Kind::Fill;
    cleared.bounds = clip();
    // The clear is an ordinary first command that overwrites what is below it, so a changed
    // background colour goes through the same comparison as everything else.
    cleared.replaces = true;
    cleared.color = premultiplied(clear);
    // Drawing over an opaque colour keeps every pixel opaque.
    opaque_ = clear.a == 255;
    recording_.add(cleared);
}

PixelBox CpuCanvas::endFrame() {
    const PixelBox full{0, 0, width_, height_};
    const PixelBox changed = damageTracking_ ? changedPixels(shown_, recording_, full) : full;
    if (!changed.empty() && !targets_.empty()) {
        const int rows = changed.height();
        // With 4 threads, 100 rows make 100 / 16 = 6 bands, 1000 rows are held to 16, and 10 rows
        // still make one.
        const int bands = std::clamp(rows / kSmallestBand, 1, workers_.threads() * kBandsPerThread);
        workers_.run(bands, [&](int band, int thread) {
            // Each band ends on the row where the next begins, so none is missed or drawn twice:
            // 100 rows in 6 bands split at 16, 33, 50, 66 and 83.
            const PixelBox area{changed.x0, changed.y0 + rows * band / bands, changed.x1,
                                changed.y0 + rows * (band + 1) / bands};
            recording_.replay(targets_[static_cast<std::size_t>(thread)], area,
                              scratch_[static_cast<std::size_t>(thread)]);
        });
    }
    // The new recording becomes the reference for the next comparison, and the old one is emptied
    // for reuse.
    shown_.swap(recording_);
    recording_.clear();
    images_.endFrame();
    return changed;
}

DrawCommand::Point CpuCanvas::toOutput(const Transform& toWorld, Vec2 local) const {
    const Vec2 world = toWorld.apply(local);
    // World y points up and output y down: at height 600, world y 100 becomes 500.
    return {world.x, static_cast<float>(height_) - world.y};
}

void CpuCanvas::drawTexture(const TexturedQuad& quad, const Transform& toWorld, Rgba tint) {
    if (quad.texture == nullptr || tint.a == 0 || clip().empty()) return;
    if (!isAxisAligned(toWorld)) {
        drawTransformed(quad, toWorld, tint);
        return;
    }
    const Transform placed = snappedToPixels(toWorld);
    const Rect& d = quad.dest;
    const DrawCommand::Point a = toOutput(placed, {d.minX(), d.minY()});
    const DrawCommand::Point b = toOutput(placed, {d.maxX(), d.maxY()});
    // The smaller and larger values are sorted out here because the y flip, or a mirroring
    // transform, swaps the corners.
    const PixelBox box{pixelEdge(std::min(a.x, b.x)), pixelEdge(std::min(a.y, b.y)),
                       pixelEdge(std::max(a.x, b.x)), pixelEdge(std::max(a.y, b.y))};
    const PixelBox visible = box.intersect(clip());
    if (visible.empty()) return;
    PreparedImageKey key;
    key.textureId = quad.texture->id();
    key.sourceX = quad.source.minX();
    key.sourceY = quad.source.minY();
    key.sourceWidth = quad.source.size.width;
    key.sourceHeight = quad.source.size.height;
    // The key holds the full size on screen, not the clipped one, so a picture sliding under a
    // clip edge keeps its prepared image.
    key.width = box.width();
    key.height = box.height();
    // Alpha is left out of the key and applied as opacity, so a fading picture needs no new image
    // at each step.
    key.tint = packed(tint) & 0xffffff;
    // The picture's top row is at the local top, which is the output's top unless y is mirrored.
    key.flipX = quad.flipX != (placed.a < 0);
    // Two flips cancel out: a flipped quad under a mirroring transform is drawn upright.
    key.flipY = quad.flipY != (placed.d < 0);
    const PreparedImage* image = images_.get(*quad.texture, key);
    if (image == nullptr) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Image;
    c.bounds = visible;
    c.x = box.x0;
    c.y = box.y0;
    c.opacity = tint.a;
    c.image = image;
    c.identity[0] = image->serial;
    // Only a picture without any see-through pixel, drawn at full opacity, can hide what lies
    // below it.
    c.replaces = image->opaque && tint.a == 255;
    // A partly transparent tint gets a solid source that carries alpha alone: 128 gives
    // 0x80000000. Full opacity needs none.
    c.source = tint.a == 255 ? nullptr : images_.solid(static_cast<std::uint32_t>(tint.a) << 24);
    recording_.add(c);
}

void CpuCanvas::drawTransformed(const TexturedQuad& quad, const Transform& toWorld, Rgba tint) {
    const Rect& d = quad.dest;
    const Rect& s = quad.source;
    // Empty rectangles must stop here, since the source size is divided by the destination size
    // below.
    if (d.size.width <= 0 || d.size.height <= 0 || s.size.width <= 0 || s.size.height <= 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Shape;
    c.points[0] = toOutput(toWorld, {d.minX(), d.minY()});
    c.points[1] = toOutput(toWorld, {d.maxX(), d.minY()});
    c.points[2] = toOutput(toWorld, {d.maxX(), d.maxY()});
    c.points[3] = toOutput(toWorld, {d.minX(), d.maxY()});
    c.bounds = boxAround(c.points).intersect(clip());
    if (c.bounds.empty()) return;
    // Width, height and flips keep their defaults, unlike in drawTexture(): here the pixman
    // transform does the scaling and mirroring, so one image serves every angle and size.
    PreparedImageKey key;
    key.textureId = quad.texture->id();
    key.sourceX = s.minX();
    key.sourceY = s.minY();
    key.sourceWidth = s.size.width;
    key.sourceHeight = s.size.height;
    key.tint = packed(tint) & 0xffffff;
    const PreparedImage* image = images_.get(*quad.texture, key);
    if (image == nullptr) return;
    // Output pixels to the prepared picture's pixels: output to world, world to the node, the
    // node's rectangle to the cut of the texture (rows top-down), the texture to the picture.
    const Transform toLocal = toWorld.inverted();
    const Affine worldFromOutput{{1, 0, 0, 0, -1, static_cast<double>(height_)}};
    const Affine localFromWorld{{toLocal.a, toLocal.c, toLocal.tx, toLocal.b, toLocal.d, toLocal.ty}};
    const double along = s.size.width / d.size.width, down = s.size.height / d.size.height;
    // The fraction of the source origin is kept as an offset into the picture: a cut that starts
    // at 10.25 begins 0.25 pixels in.
    const double offsetX = s.minX() - std::floor(s.minX()), offsetY = s.minY() - std::floor(s.minY());
    // For a 50 unit square at the origin showing a 100 pixel cut, both scales are 2. Local x 10
    // maps to 20, or to 80 when flipped, and local y 50, the top edge, maps to row 0.
    const Affine pictureFromLocal{
        {quad.flipX ? -along : along, 0,
         quad.flipX ? offsetX + s.size.width + d.minX() * along : offsetX - d.minX() * along, 0,
         quad.flipY ? down : -down,
         quad.flipY ? offsetY + s.size.height - d.maxY() * down : offsetY + d.maxY() * down}};
    // Pixman asks for each output pixel where to read in the source, so the chain runs backwards
    // from the output to the picture.
    const Affine m = worldFromOutput.then(localFromWorld).then(pictureFromLocal);
    pixman_transform_t transform;
    pixman_transform_init_identity(&transform);
    // Only the two upper rows are set; the identity already supplies the last row of an affine
    // map.
    for (int i = 0; i < 3; ++i) {
        transform.matrix[0][i] = pixman_double_to_fixed(m.m[i]);
        transform.matrix[1][i] = pixman_double_to_fixed(m.m[3 + i]);
    }
    // The view borrows the prepared pixels without copying them, so they must outlive the command.
    // The cast is needed because pixman takes a non-const pointer; the view serves only as a
    // source.
    pixman_image_t* view =
        pixman_image_create_bits(kPixelFormat, image->width, image->height,
                                 const_cast<std::uint32_t*>(image->pixels.data()), image->width * 4);
    if (view == nullptr) return;
    pixman_image_set_transform(view, &transform);
    pixman_image_set_filter(view, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // Repeating the edge pixels keeps the bilinear filter from blending the border with
    // transparent black.
    pixman_image_set_repeat(view, PIXMAN_REPEAT_PAD);
    settleForThreads(view);
    c.source = view;
    c.opacity = tint.a;
    c.identity[0] = image->serial;
    // The six coefficients fill three slots, so a changed position, angle or scale changes the
    // identity even when the bounds stay the same.
    c.identity[1] = bitsOf(static_cast<float>(m.m[0]), static_cast<float>(m.m[1]));
    c.identity[2] = bitsOf(static_cast<float>(m.m[2]), static_cast<float>(m.m[3]));
    c.identity[3] = bitsOf(static_cast<float>(m.m[4]), static_cast<float>(m.m[5]));
    recording_.add(c, true);
}

void CpuCanvas::fillRect(const Rect& rect, const Transform& toWorld, Rgba color) {
    // Equal colours take the solid branch there, so no gradient is created.
    fillVerticalGradient(rect, toWorld, color, color);
}

void CpuCanvas::fillVerticalGradient(const Rect& rect, const Transform& toWorld, Rgba top, Rgba bottom) {
    // Both ends must be transparent to skip the fill; a fade from a visible colour to nothing is
    // still drawn.
    if ((top.a == 0 && bottom.a == 0) || clip().empty()) return;
    DrawCommand c;
    c.points[0] = toOutput(toWorld, {rect.minX(), rect.minY()});
    c.points[1] = toOutput(toWorld, {rect.maxX(), rect.minY()});
    c.points[2] = toOutput(toWorld, {rect.maxX(), rect.maxY()});
    c.points[3] = toOutput(toWorld, {rect.minX(), rect.maxY()});
    c.bounds = boxAround(c.points).intersect(clip());
    if (c.bounds.empty()) return;
    const bool axisAligned = isAxisAligned(toWorld);
    const bool opaque = top.a == 255 && bottom.a == 255;
    // Solid sources come from images_ and stay there, whereas a gradient is created for this one
    // command and handed to the recording.
    bool ownsSource = false;
    if (top == bottom) {
        c.kind = DrawCommand::Kind::Fill;
        c.color = premultiplied(top);
        // A slanted rectangle covers only part of its bounds, so even an opaque one must not count
        // as replacing them.
        c.replaces = opaque && axisAligned;
        c.source = images_.solid(c.color);
    } else {
        c.kind = DrawCommand::Kind::Gradient;
        c.replaces = opaque && axisAligned;
        // From the local top edge to the bottom one, whatever the transform.
        const DrawCommand::Point from = c.points[3], to = c.points[0];
        const pixman_point_fixed_t ends[2] = {
            {pixman_double_to_fixed(from.x), pixman_double_to_fixed(from.y)},
            {pixman_double_to_fixed(to.x), pixman_double_to_fixed(to.y)}};
        const pixman_gradient_stop_t stops[2] = {{0, pixmanColor(top)},
                                                 {pixman_int_to_fixed(1), pixmanColor(bottom)}};
        c.source = pixman_image_create_linear_gradient(&ends[0], &ends[1], stops, 2);
        if (c.source == nullptr) return;
        // Bounds are whole pixels and may reach past the gradient's ends; there the end colours
        // continue.
        pixman_image_set_repeat(c.source, PIXMAN_REPEAT_PAD);
        settleForThreads(c.source);
        ownsSource = true;
        // The two colours and both end points make up the identity, as the source image itself
        // says nothing comparable.
        c.identity[0] = static_cast<std::uint64_t>(packed(top)) << 32 | packed(bottom);
        c.identity[1] = bitsOf(from.x, from.y);
        c.identity[2] = bitsOf(to.x, to.y);
    }
    // This overrides either kind chosen above. Opacity is full because the alpha is already in the
    // source's colours.
    if (!axisAligned) {
        c.kind = DrawCommand::Kind::Shape;
        c.opacity = 255;
    }
    recording_.add(c, ownsSource);
}

void CpuCanvas::drawSegment(Vec2 from, Vec2 to, float radius, const Transform& toWorld, Rgba color) {
    if (radius <= 0 || color.a == 0 || clip().empty()) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Line;
    c.points[0] = toOutput(toWorld, from);
    c.points[1] = toOutput(toWorld, to);
    // The root of the determinant is the mean scale: 2 by 2 gives 2, and so does 4 by 1. The line
    // therefore keeps an even width under uneven scaling.
    const float width = radius * std::sqrt(std::abs(toWorld.a * toWorld.d - toWorld.b * toWorld.c));
    // The third point is no position: its x carries the scaled radius.
    c.points[2] = {width, 0};
    // One more pixel on each side leaves room for the soft edge.
    const float reach = width + 1;
    const PixelBox box{static_cast<int>(std::floor(std::min(c.points[0].x, c.points[1].x) - reach)),
                       static_cast<int>(std::floor(std::min(c.points[0].y, c.points[1].y) - reach)),
                       static_cast<int>(std::ceil(std::max(c.points[0].x, c.points[1].x) + reach)),
                       static_cast<int>(std::ceil(std::max(c.points[0].y, c.points[1].y) + reach))};
    c.bounds = box.intersect(clip());
    if (c.bounds.empty()) return;
    c.color = premultiplied(color);
    c.source = images_.solid(c.color);
    recording_.add(c);
}

void CpuCanvas::pushClip(const Rect& worldRect) {
    // A nested clip can only shrink the one around it. The exact rectangle is kept for
    // currentClip(), and its rounded box for drawing.
    const Rect clipped = intersection(clips_.back(), worldRect);
    clips_.push_back(clipped);
    // Whole pixels, rounded as the GL canvas rounds its clip rectangle.
    const auto edge = [](float v) { return static_cast<int>(std::lround(v)); };
    const float h = static_cast<float>(height_);
    // The flip swaps top and bottom: at height 600, world y 100..200 becomes rows 400..500.
    const PixelBox box{edge(clipped.minX()), edge(h - clipped.maxY()), edge(clipped.maxX()),
                       edge(h - clipped.minY())};
    clipBoxes_.push_back(box.intersect(clipBoxes_.back()));
}

void CpuCanvas::popClip() {
    // The base entry stays, so a surplus pop changes nothing.
    if (clips_.size() <= 1) return;
    clips_.pop_back();
    clipBoxes_.pop_back();
}

Rect CpuCanvas::currentClip() const {
    // The stack is empty until the first beginFrame().
    return clips_.empty() ? Rect() : clips_.back();
}

Rgba CpuCanvas::pixel(int x, int y) const {
    // Row 0 is the top of the picture; a position outside it reads as fully transparent.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::uint32_t p = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x];
    const std::uint32_t a = PixelWord::alpha(p);
    // Undoes the premultiplication with rounding, though not always exactly: 200 at alpha 128 is
    // stored as 100 and comes back as 199. Zero alpha would divide by zero, so it gives 0.
    const auto straight = [a](std::uint32_t v) {
        return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, (v * 255 + a / 2) / a));
    };
    return {straight(PixelWord::red(p)), straight(PixelWord::green(p)), straight(PixelWord::blue(p)),
            static_cast<std::uint8_t>(a)};
}

FrameImage CpuCanvas::readFrame() const {
    FrameImage image;
    image.width = width_;
    image.height = height_;
    image.rgba.resize(pixels_.size() * 4);
    // The plain copy needs both conditions: see-through pixels must be divided by their alpha, and
    // on a big-endian machine the bytes of a word lie in the opposite order.
    if (opaque_ && std::endian::native == std::endian::little) {
        // Opaque words are their straight colours, already in R, G, B, A byte order.
        std::memcpy(image.rgba.data(), pixels_.data(), image.rgba.size());
        return image;
    }
    std::uint8_t* out = image.rgba.data();
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x, out += 4) {
            const Rgba p = pixel(x, y);
            out[0] = p.r;
            out[1] = p.g;
            out[2] = p.b;
            out[3] = p.a;
        }
    }
    return image;
}

}  // namespace engine
