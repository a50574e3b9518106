/*
 * Shows a rectangle of a texture as a node. Creation and later picture changes alike pass through
 * setTextureRect(), which makes the content size follow the rectangle and drops the remembered
 * frame. Drawing stretches the rectangle over the current content size, so a size set afterwards
 * scales the picture.
 */
#include "engine/scene/Sprite.h"

#include "engine/scene/Canvas.h"
#include "engine/scene/TextureCache.h"

namespace engine {
namespace {
Rect wholeOf(const Texture& texture) {
    return {0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())};
}
}  // namespace

Sprite* Sprite::create(const std::string& file) {
    return createFromTexture(TextureCache::shared().load(file));
}

Sprite* Sprite::createFromTexture(Texture* texture) {
    // wholeOf() needs a real texture, so null is turned away here; the overload with a rectangle
    // leaves that to init().
    if (texture == nullptr) return nullptr;
    return createInitialized<Sprite>(texture, wholeOf(*texture));
}

Sprite* Sprite::createFromTexture(Texture* texture, const Rect& rect) {
    return createInitialized<Sprite>(texture, rect);
}

Sprite* Sprite::createFromFrame(SpriteFrame* frame) {
    if (frame == nullptr) return nullptr;
    Sprite* sprite = createInitialized<Sprite>(frame->getTexture(), frame->getRect());
    // init() clears frame_ by way of setTextureRect(), so the frame is remembered only afterwards;
    // getSpriteFrame() then returns this one instead of building another.
    if (sprite != nullptr) sprite->frame_ = frame;
    return sprite;
}

Sprite* Sprite::createFromFrame(const std::string& name) {
    return createFromFrame(FrameRegistry::shared().find(name));
}

bool Sprite::init(Texture* texture, const Rect& rect) {
    if (texture == nullptr) return false;
    setAnchorPoint({0.5f, 0.5f});
    texture_ = texture;
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    if (texture == nullptr) return;
    texture_ = texture;
    frame_ = nullptr;
    setTextureRect(wholeOf(*texture));
}

bool Sprite::setTexture(const std::string& file) {
    // Asked first so that the current picture stays when the file cannot be loaded.
    if (!TextureCache::shared().canLoad(file)) return false;
    setTexture(TextureCache::shared().load(file));
    return true;
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    frame_ = nullptr;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) return;
    texture_ = frame->getTexture();
    setTextureRect(frame->getRect());
    frame_ = frame;
}

SpriteFrame* Sprite::getSpriteFrame() {
    // Built on demand and kept until the texture or rectangle is set again, so repeated calls
    // return the same frame.
    if (!frame_) frame_ = SpriteFrame::create(texture_.get(), rect_);
    return frame_.get();
}

// Compares texture and rectangle rather than frame pointers, so two separate frames cutting the
// same area both count as displayed.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame != nullptr && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

void Sprite::draw(Canvas& canvas, const DrawState& state) {
    const Size& size = getContentSize();
    canvas.drawTexture({texture_.get(), rect_, {0, 0, size.width, size.height}, flippedX_, flippedY_},
                       state.toWorld, state.tint());
}

}  // namespace engine
