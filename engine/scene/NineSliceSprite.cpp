#include "engine/scene/NineSliceSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Canvas.h"
#include "engine/scene/TextureCache.h"

namespace engine {
namespace {
// Splits a length into the three bands [0, a) [a, b) [b, total] of a picture side, or of the
// destination side whose fixed ends keep their size (shrunk evenly when the side is too short).
struct Bands {
    float cut[4];
};

Bands sourceBands(float start, float middle, float total) {
    return {{0, start, start + middle, total}};
}

Bands destinationBands(const Bands& source, float length) {
    const float head = source.cut[1];
    const float tail = source.cut[3] - source.cut[2];
    const float fixed = head + tail;
    const float shrink = fixed > length && fixed > 0 ? length / fixed : 1.0f;
    return {{0, head * shrink, length - tail * shrink, length}};
}
}  // namespace

NineSliceSprite* NineSliceSprite::create(const std::string& file, const Rect& insets) {
    return createFromTexture(TextureCache::shared().load(file), insets);
}

NineSliceSprite* NineSliceSprite::createFromTexture(Texture* texture, const Rect& insets) {
    return createInitialized<NineSliceSprite>(texture, insets);
}

bool NineSliceSprite::init(Texture* texture, const Rect& insets) {
    if (texture == nullptr) return false;
    texture_ = texture;
    setAnchorPoint({0.5f, 0.5f});
    setInsets(insets);
    setContentSize(getOriginalSize());
    return true;
}

Size NineSliceSprite::getOriginalSize() const {
    return {static_cast<float>(texture_->width()), static_cast<float>(texture_->height())};
}

void NineSliceSprite::setInsets(const Rect& insets) {
    const Size whole = getOriginalSize();
    if (insets.size.width <= 0 || insets.size.height <= 0) {
        // Whole pixels keep the corners sharp.
        const float thirdW = std::floor(whole.width / 3);
        const float thirdH = std::floor(whole.height / 3);
        insets_ = {thirdW, thirdH, whole.width - 2 * thirdW, whole.height - 2 * thirdH};
        return;
    }
    const float x = std::clamp(insets.origin.x, 0.0f, whole.width);
    const float y = std::clamp(insets.origin.y, 0.0f, whole.height);
    insets_ = {x, y, std::min(insets.size.width, whole.width - x),
               std::min(insets.size.height, whole.height - y)};
}

void NineSliceSprite::draw(Canvas& canvas, const DrawState& state) {
    const Size whole = getOriginalSize();
    const Size& size = getContentSize();
    const Bands srcX = sourceBands(insets_.minX(), insets_.size.width, whole.width);
    const Bands srcY = sourceBands(insets_.minY(), insets_.size.height, whole.height);
    const Bands dstX = destinationBands(srcX, size.width);
    // Picture rows run top-down while node space runs bottom-up: row band 0 is the top.
    const Bands dstYDown = destinationBands(srcY, size.height);
    const Rgba tint = state.tint();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float dw = dstX.cut[col + 1] - dstX.cut[col];
            const float dh = dstYDown.cut[row + 1] - dstYDown.cut[row];
            const float sw = srcX.cut[col + 1] - srcX.cut[col];
            const float sh = srcY.cut[row + 1] - srcY.cut[row];
            if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) continue;
            Rect source{srcX.cut[col], srcY.cut[row], sw, sh};
            // A stretched band samples between its own texel centres only, so filtering never
            // pulls in the neighbouring band's colour.
            if (dw != sw && sw >= 1)
                source = {source.minX() + 0.5f, source.minY(), sw - 1, source.size.height};
            if (dh != sh && sh >= 1)
                source = {source.minX(), source.minY() + 0.5f, source.size.width, sh - 1};
            const Rect dest{dstX.cut[col], size.height - dstYDown.cut[row + 1], dw, dh};
            canvas.drawTexture({texture_.get(), source, dest}, state.toWorld, tint);
        }
    }
}

}  // namespace engine
