/*
 * Turns textures into pixman images that can be blended without further work, and caches them by
 * key. On a miss, get cuts and tints the texels, copies or resamples them, and passes the result
 * to keep, which settles, numbers and stores it. A hit stamps the image with the current frame;
 * endFrame reads those stamps to drop stale images, then advances the frame counter. bytes_ counts
 * the pixel storage held in images_, so entries are added in keep and, until destruction, removed
 * through drop.
 */
#include "engine/render/PreparedImages.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/render/PixelWord.h"
#include "engine/scene/Texture.h"

namespace engine {
namespace {

// Frames an image may go undrawn before it is dropped.
constexpr std::uint64_t kUnusedFrames = 120;
// So many colours are rarely alive at once; past it the colour images are made afresh.
constexpr std::size_t kMostSolids = 4096;

// Multiplies two bytes as fractions of 255, rounded to nearest: 128 by 128 gives (16384 + 127) /
// 255 = 64, and 255 leaves the other value unchanged.
std::uint32_t scaleByte(std::uint32_t value, std::uint32_t by) {
    return (value * by + 127) / 255;
}

// The texture's pixels in [x0, x1) x [y0, y1), tinted and premultiplied.
std::vector<std::uint32_t> tintedRegion(const SDL_Surface& surface, int x0, int y0, int x1, int y1,
                                        std::uint32_t tint) {
    // The tint has red in its high byte while pixel words have it in the low one, so the channels
    // are split here and packed again below.
    const std::uint32_t tr = (tint >> 16) & 0xff, tg = (tint >> 8) & 0xff, tb = tint & 0xff;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(y1 - y0));
    std::uint32_t* to = out.data();
    for (int y = y0; y < y1; ++y) {
        // RGBA32 keeps its bytes in R, G, B, A order whatever the machine's byte order.
        const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch;
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = row + 4 * x;
            const std::uint32_t a = p[3];
            // Tint first, then alpha: red 200 under a tint of 128 becomes 100, and at alpha 128
            // that becomes 50. The tint leaves alpha itself alone.
            const std::uint32_t r = scaleByte(scaleByte(p[0], tr), a);
            const std::uint32_t g = scaleByte(scaleByte(p[1], tg), a);
            const std::uint32_t b = scaleByte(scaleByte(p[2], tb), a);
            *to++ = PixelWord::pack(r, g, b, a);
        }
    }
    return out;
}

// pixman takes a solid colour as 16-bit channels, premultiplied.
const pixman_color_t& pixmanColorOf(std::uint32_t premultiplied) {
    // One slot per thread: the returned reference holds its colour only until the next call on the
    // same thread, so it is to be used at once.
    thread_local pixman_color_t color;
    // Repeating the byte keeps the ends exact: 0xff becomes 0xffff and 0x80 becomes 0x8080.
    const auto widen = [](std::uint32_t channel) { return static_cast<std::uint16_t>(channel * 0x101); };
    color = {widen(PixelWord::red(premultiplied)), widen(PixelWord::green(premultiplied)),
             widen(PixelWord::blue(premultiplied)), widen(PixelWord::alpha(premultiplied))};
    return color;
}

bool everyPixelOpaque(const std::vector<std::uint32_t>& pixels) {
    return std::all_of(pixels.begin(), pixels.end(),
                       [](std::uint32_t p) { return PixelWord::alpha(p) == 0xff; });
}

// The image points into the vector without copying it, so the vector has to outlive the image and
// must not reallocate meanwhile.
pixman_image_t* imageOver(std::vector<std::uint32_t>& pixels, int width, int height) {
    return pixman_image_create_bits(kPixelFormat, width, height, pixels.data(), width * 4);
}

// The texels bilinear sampling reads for output pixels 0..count-1 spread over [start, start + length),
// kept inside [low, high).
void sampledTexels(double start, double length, int count, int low, int high, int& first, int& last) {
    // Both results are inclusive. Texel i has its centre at i + 0.5, hence the -0.5, and bilinear
    // also reads the next texel, hence the +1. Start 2, length 4 and count 8 give a step of 0.5,
    // so first is floor(1.75) = 1 and last is floor(5.25) + 1 = 6, if low and high allow.
    const double step = length / count;
    first = std::max(low, static_cast<int>(std::floor(start + step / 2 - 0.5)));
    last = std::min(high - 1, static_cast<int>(std::floor(start + length - step / 2 - 0.5)) + 1);
}

// Folds one field into the hash. Shifting the running seed makes the order count, so swapping
// width and height normally gives another hash.
template <typename T>
void mix(std::size_t& seed, T value) {
    seed ^= std::hash<T>()(value) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

}  // namespace

void settleForThreads(pixman_image_t* image) {
    // The blend's result is thrown away. Each thread has its own scratch pixel, so threads
    // settling images at the same time do not write to the same memory.
    thread_local std::uint32_t scratchPixel = 0;
    thread_local pixman_image_t* scratch = pixman_image_create_bits(kPixelFormat, 1, 1, &scratchPixel, 4);
    pixman_image_composite32(PIXMAN_OP_SRC, image, nullptr, scratch, 0, 0, 0, 0, 0, 0, 1, 1);
}

std::size_t PreparedImages::KeyHash::operator()(const PreparedImageKey& key) const {
    std::size_t seed = 0;
    mix(seed, key.textureId);
    for (float f : {key.sourceX, key.sourceY, key.sourceWidth, key.sourceHeight})
        mix(seed, std::bit_cast<std::uint32_t>(f));
    mix(seed, key.width);
    mix(seed, key.height);
    mix(seed, key.tint);
    mix(seed, static_cast<int>(key.flipX) | static_cast<int>(key.flipY) << 1);
    return seed;
}

PreparedImages::PreparedImages() {
    // The callback holds this, so the destructor unregisters it before releasing the images.
    Texture::addDestroyObserver(this, [this](std::uint64_t id) { forget(id); });
}

PreparedImages::~PreparedImages() {
    Texture::removeDestroyObserver(this);
    for (auto& entry : images_)
        pixman_image_unref(entry.second->image);
    for (auto& entry : solids_)
        pixman_image_unref(entry.second);
}

// The lookup uses the key alone and the texture is read only on a miss, so key.textureId must be
// the id of the texture passed in. The cache owns the result; the pointer stays good while other
// entries come and go, until endFrame or the texture's death drops this one.
const PreparedImage* PreparedImages::get(const Texture& texture, const PreparedImageKey& key) {
    if (auto it = images_.find(key); it != images_.end()) {
        it->second->lastUsedFrame = frame_;
        return it->second.get();
    }
    const SDL_Surface* surface = texture.surface();
    if (surface == nullptr) return nullptr;
    // The whole texels the source rectangle touches.
    const int sx0 = std::clamp(static_cast<int>(std::floor(key.sourceX)), 0, texture.width());
    const int sy0 = std::clamp(static_cast<int>(std::floor(key.sourceY)), 0, texture.height());
    const int sx1 =
        std::clamp(static_cast<int>(std::ceil(key.sourceX + key.sourceWidth)), 0, texture.width());
    const int sy1 =
        std::clamp(static_cast<int>(std::ceil(key.sourceY + key.sourceHeight)), 0, texture.height());
    // A source beyond the texture clamps to an empty range: x from 70 to 80 on a texture 64 wide
    // becomes 64 to 64.
    if (sx1 <= sx0 || sy1 <= sy0) return nullptr;
    // Both sizes zero ask for the source's own pixels; a zero in just one of them is refused.
    const bool ownPixels = key.width == 0 && key.height == 0;
    if (!ownPixels && (key.width <= 0 || key.height <= 0)) return nullptr;

    auto prepared = std::make_unique<PreparedImage>();
    prepared->textureId = key.textureId;
    const bool wholeTexels =
        key.sourceX == static_cast<float>(sx0) && key.sourceY == static_cast<float>(sy0) &&
        key.sourceWidth == static_cast<float>(sx1 - sx0) && key.sourceHeight == static_cast<float>(sy1 - sy0);
    // At the same size, on whole texels and unflipped, each output pixel centre meets a texel
    // centre, so a plain copy gives what resampling would. A 0 x 0 key also comes here, with its
    // flips and texel fractions not applied, and takes its size from the cut.
    if (ownPixels ||
        (wholeTexels && !key.flipX && !key.flipY && key.width == sx1 - sx0 && key.height == sy1 - sy0)) {
        prepared->width = sx1 - sx0;
        prepared->height = sy1 - sy0;
        prepared->pixels = tintedRegion(*surface, sx0, sy0, sx1, sy1, key.tint);
    } else {
        // Resampled like a GL texture: bilinear at each output pixel's centre, clamped at the
        // texture's edges, and reading the neighbouring texels just outside the cut.
        const int rx0 = std::max(sx0 - 1, 0), ry0 = std::max(sy0 - 1, 0);
        const int rx1 = std::min(sx1 + 1, texture.width()), ry1 = std::min(sy1 + 1, texture.height());
        // Premultiplied before filtering, so that the hidden colour of transparent texels does not
        // bleed into their neighbours.
        std::vector<std::uint32_t> region = tintedRegion(*surface, rx0, ry0, rx1, ry1, key.tint);
        int fx = 0, lx = 0, fy = 0, ly = 0;
        sampledTexels(key.sourceX, key.sourceWidth, key.width, rx0, rx1, fx, lx);
        sampledTexels(key.sourceY, key.sourceHeight, key.height, ry0, ry1, fy, ly);
        const std::size_t stride = static_cast<std::size_t>(rx1 - rx0);
        const std::uint32_t first = region[(fy - ry0) * stride + (fx - rx0)];
        bool uniform = true;
        // Looks only at texels the sampling can reach, since the margin around the cut may differ
        // without showing. If they all match, every output pixel would have that colour, and a
        // solid image replaces the pixels.
        for (int y = fy; y <= ly && uniform; ++y)
            for (int x = fx; x <= lx && uniform; ++x)
                uniform = region[(y - ry0) * stride + (x - rx0)] == first;
        if (uniform) return keep(key, std::move(prepared), first);
        pixman_image_t* source = imageOver(region, rx1 - rx0, ry1 - ry0);
        // pixman maps output pixels back to the source, so the scale is texels per output pixel:
        // 20 texels over 100 pixels give 0.2. The start is counted from the region's corner, not
        // the texture's. A flip starts at the far end and steps backwards: with startX 1, the
        // first pixel centre reads at 21 - 0.1 = 20.9.
        const double scaleX = key.sourceWidth / key.width, scaleY = key.sourceHeight / key.height;
        const double startX = key.sourceX - rx0, startY = key.sourceY - ry0;
        pixman_transform_t transform;
        pixman_transform_init_identity(&transform);
        transform.matrix[0][0] = pixman_double_to_fixed(key.flipX ? -scaleX : scaleX);
        transform.matrix[0][2] = pixman_double_to_fixed(key.flipX ? startX + key.sourceWidth : startX);
        transform.matrix[1][1] = pixman_double_to_fixed(key.flipY ? -scaleY : scaleY);
        transform.matrix[1][2] = pixman_double_to_fixed(key.flipY ? startY + key.sourceHeight : startY);
        pixman_image_set_transform(source, &transform);
        pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        // At the texture's own edge the region has no margin; repeating the edge texel there keeps
        // transparent black from fading the border.
        pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
        prepared->width = key.width;
        prepared->height = key.height;
        // Given its full size before any image points into it, because growing it later would move
        // the pixels.
        prepared->pixels.assign(static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height),
                                0);
        pixman_image_t* target = imageOver(prepared->pixels, key.width, key.height);
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, 0, 0, 0, 0, 0, 0, key.width,
                                 key.height);
        pixman_image_unref(target);
        pixman_image_unref(source);
    }
    prepared->opaque = everyPixelOpaque(prepared->pixels);
    prepared->image = imageOver(prepared->pixels, prepared->width, prepared->height);
    return keep(key, std::move(prepared), std::nullopt);
}

// Last step of each miss. A solid colour arrives with no pixels and so adds nothing to bytes_. If
// pixman made no image nothing is cached, and the next get tries again.
const PreparedImage* PreparedImages::keep(const PreparedImageKey& key,
                                          std::unique_ptr<PreparedImage> prepared,
                                          std::optional<std::uint32_t> solidColor) {
    if (solidColor) {
        prepared->width = key.width;
        prepared->height = key.height;
        prepared->opaque = PixelWord::alpha(*solidColor) == 0xff;
        prepared->image = pixman_image_create_solid_fill(&pixmanColorOf(*solidColor));
    }
    if (prepared->image == nullptr) return nullptr;
    settleForThreads(prepared->image);
    prepared->serial = nextSerial_++;
    prepared->lastUsedFrame = frame_;
    bytes_ += prepared->pixels.size() * 4;
    // get has just found the key absent, so the emplace inserts; the unique_ptr keeps the image's
    // address fixed when the map rehashes.
    return images_.emplace(key, std::move(prepared)).first->second.get();
}

// The cache keeps the reference and the caller borrows it. endFrame may release all solids at
// once, so the pointer should be asked for again in each frame.
pixman_image_t* PreparedImages::solid(std::uint32_t premultiplied) {
    if (auto it = solids_.find(premultiplied); it != solids_.end()) return it->second;
    pixman_image_t* image = pixman_image_create_solid_fill(&pixmanColorOf(premultiplied));
    settleForThreads(image);
    solids_.emplace(premultiplied, image);
    return image;
}

void PreparedImages::drop(
    std::unordered_map<PreparedImageKey, std::unique_ptr<PreparedImage>, KeyHash>::iterator it) {
    // The size is read and the image released while the entry still exists, since erasing it frees
    // the pixels the image points to.
    bytes_ -= it->second->pixels.size() * 4;
    pixman_image_unref(it->second->image);
    images_.erase(it);
}

void PreparedImages::forget(std::uint64_t textureId) {
    for (auto it = images_.begin(); it != images_.end();) {
        // Taken before drop, which invalidates only the erased iterator. One texture can have many
        // entries, one per cut, size or tint, so the walk goes on after a match.
        auto next = std::next(it);
        if (it->second->textureId == textureId) drop(it);
        it = next;
    }
}

void PreparedImages::endFrame() {
    for (auto it = images_.begin(); it != images_.end();) {
        auto next = std::next(it);
        // An image last drawn in frame 10 survives the end of frame 130 and goes at the end of
        // frame 131.
        if (it->second->lastUsedFrame + kUnusedFrames < frame_) drop(it);
        it = next;
    }
    // Only images not drawn in this frame may go, oldest first, so the cache stays above budget
    // when the current frame needs that much. Keys are copied out because drop changes the map.
    if (bytes_ > budget_) {
        std::vector<std::pair<std::uint64_t, PreparedImageKey>> byAge;
        for (const auto& entry : images_)
            if (entry.second->lastUsedFrame < frame_)
                byAge.emplace_back(entry.second->lastUsedFrame, entry.first);
        std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [age, key] : byAge) {
            if (bytes_ <= budget_) break;
            drop(images_.find(key));
        }
    }
    // Solids carry no age, so they all go together once there are more than the limit.
    if (solids_.size() > kMostSolids) {
        for (auto& entry : solids_)
            pixman_image_unref(entry.second);
        solids_.clear();
    }
    // Comes last: the tests above need frame_ to be the frame just drawn.
    ++frame_;
}

std::size_t PreparedImages::textureCount() const {
    std::vector<std::uint64_t> ids;
    for (const auto& entry : images_)
        ids.push_back(entry.first.textureId);
    // unique merges only neighbours, so equal ids are brought together first: 7, 3, 7 sorts to 3,
    // 7, 7 and counts as 2.
    std::sort(ids.begin(), ids.end());
    return static_cast<std::size_t>(std::unique(ids.begin(), ids.end()) - ids.begin());
}

}  // namespace engine
