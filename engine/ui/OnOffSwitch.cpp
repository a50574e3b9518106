/*
 * Draws a track made of two pictures that follows a thumb, and turns taps, drags and calls into an
 * on or off state. What is seen depends on progress_: setProgress places the thumb and has the
 * track recomposed pixel by pixel. A new state goes through slideTo, which jumps there or lets
 * update move progress_ a little each frame. on_ therefore changes at once, while the thumb may
 * still be on its way. A touch normally finishes in settle, which picks the side and tells the
 * listener if the state changed.
 */
#include "engine/ui/OnOffSwitch.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"

namespace engine {
namespace {
// Gives the four bytes of a pixel, or null outside the picture, which composeTrack turns into a
// transparent pixel. Rows are stepped by pitch, because a surface may pad them.
const std::uint8_t* pixelAt(const Texture& texture, int x, int y) {
    if (x < 0 || y < 0 || x >= texture.width() || y >= texture.height()) return nullptr;
    const SDL_Surface* surface = texture.surface();
    return static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
}

// The track as the mask shows it: the on picture left of the seam, the off picture right of it, cut
// to the mask's alpha. The on picture's right end and the off picture's left end travel with the
// thumb; the seam moves across the thumb from its left edge (all off) to its right edge (all on), so
// it stays under the thumb.
Texture* composeTrack(const Texture& mask, const Texture& on, const Texture& off, int thumbCentre,
                      int thumbRadius, int seam) {
    const int width = mask.width();
    const int height = mask.height();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return nullptr;
    // With a thumb of radius 20 centred at 50 and an on picture 80 wide, onLeft is -10 and offLeft
    // 30: track column 40 shows on column 50, and track column 60 shows off column 30.
    const int onLeft = thumbCentre + thumbRadius - on.width();
    const int offLeft = thumbCentre - thumbRadius;
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* source = x < seam ? pixelAt(on, x - onLeft, y) : pixelAt(off, x - offLeft, y);
            const std::uint8_t* shape = pixelAt(mask, x, y);
            std::uint8_t* out = row + x * 4;
            if (source == nullptr || shape == nullptr) {
                std::fill(out, out + 4, 0);
                continue;
            }
            std::copy(source, source + 3, out);
            // Only alpha is scaled by the mask, the colour is copied as it is: 128 under a mask
            // alpha of 128 gives 64.
            out[3] = static_cast<std::uint8_t>(source[3] * shape[3] / 255);
        }
    }
    return Texture::createFromSurface(surface);
}
}  // namespace

OnOffSwitch* OnOffSwitch::create(const std::string& mask, const std::string& onImage,
                                 const std::string& offImage, const std::string& thumb) {
    return createInitialized<OnOffSwitch>(mask, onImage, offImage, thumb);
}

bool OnOffSwitch::init(const std::string& mask, const std::string& onImage, const std::string& offImage,
                       const std::string& thumb) {
    if (!Widget::init()) return false;
    TextureCache& cache = TextureCache::shared();
    mask_ = cache.load(mask);
    onPicture_ = cache.load(onImage);
    offPicture_ = cache.load(offImage);
    thumb_ = Sprite::create(thumb);
    if (!mask_ || !onPicture_ || !offPicture_ || thumb_ == nullptr) {
        logLine("OnOffSwitch: cannot load its pictures (%s, %s, %s, %s)", mask.c_str(), onImage.c_str(),
                offImage.c_str(), thumb.c_str());
        return false;
    }
    const Size size{static_cast<float>(mask_->width()), static_cast<float>(mask_->height())};
    track_ = Sprite::createFromTexture(mask_.get());
    if (track_ == nullptr) return false;
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(size);
    track_->setPosition(size.width / 2, size.height / 2);
    addChild(track_);
    addChild(thumb_, 1);
    // Comes after the content size and the thumb are set, since thumbTravel reads both.
    // drawnThumbOffset_ is still -1, which no offset equals, so this call composes the first track
    // in place of the bare mask.
    setProgress(0);
    setTouchEnabled(true);
    return true;
}

float OnOffSwitch::thumbTravel() const {
    // A thumb as wide as the track or wider gives 0, not a negative travel; onTouchMoved checks
    // for that before dividing.
    return std::max(0.0f, getContentSize().width - thumb_->getContentSize().width);
}

void OnOffSwitch::setProgress(float progress) {
    progress_ = std::clamp(progress, 0.0f, 1.0f);
    const float thumbWidth = thumb_->getContentSize().width;
    thumb_->setPosition(thumbWidth / 2 + progress_ * thumbTravel(), getContentSize().height / 2);
    redrawTrack();
}

void OnOffSwitch::redrawTrack() {
    const int offset = static_cast<int>(std::lround(progress_ * thumbTravel()));
    // Composing makes a whole new texture, so it waits until the thumb has moved by a full pixel.
    if (offset == drawnThumbOffset_) return;
    const int radius = static_cast<int>(std::lround(thumb_->getContentSize().width / 2));
    // For radius 20 and travel 60 the seam is 0 at progress 0, 25 at 0.25 (thumb from 15 to 55),
    // 50 at 0.5 and 100 at 1.
    const int seam = radius + offset + static_cast<int>(std::lround(radius * (2 * progress_ - 1)));
    Texture* composed = composeTrack(*mask_, *onPicture_, *offPicture_, radius + offset, radius, seam);
    if (composed == nullptr) return;
    // Recorded only after success, so a failed composition is tried again on the next call.
    drawnThumbOffset_ = offset;
    track_->setTexture(composed);
}

void OnOffSwitch::slideTo(float progress, bool animated) {
    target_ = progress;
    if (!animated || target_ == progress_) {
        sliding_ = false;
        stopUpdates();
        setProgress(target_);
        return;
    }
    sliding_ = true;
    startUpdates();
}

void OnOffSwitch::update(float dt) {
    if (!sliding_) return;
    // The speed is constant: a frame of 0.05 s moves 0.25, so a full slide takes four such frames
    // and one from the middle two.
    const float step = dt / kSlideDuration;
    const float distance = target_ - progress_;
    // The last step lands exactly on the target instead of passing it and turning back.
    if (std::abs(distance) <= step) {
        sliding_ = false;
        stopUpdates();
        setProgress(target_);
        return;
    }
    setProgress(progress_ + std::copysign(step, distance));
}

void OnOffSwitch::settle(bool on, bool tell) {
    const bool changed = on != on_;
    on_ = on;
    slideTo(on ? 1 : 0, true);
    if (tell && changed && valueChanged_) {
        // Called through a copy, so that a listener which sets another listener does not destroy
        // the function that is running.
        const ValueChanged listener = valueChanged_;
        listener(this, on_);
    }
}

void OnOffSwitch::setOn(bool on, bool animated) {
    on_ = on;
    slideTo(on ? 1 : 0, animated);
}

// The state changes on each call, so the listener is told without the comparison settle makes.
void OnOffSwitch::flip(bool animated) {
    on_ = !on_;
    slideTo(on_ ? 1 : 0, animated);
    if (valueChanged_) {
        const ValueChanged listener = valueChanged_;
        listener(this, on_);
    }
}

bool OnOffSwitch::onTouchBegan(Touch* touch, TouchEvent* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    dragging_ = false;
    // Drags are measured from here, so the thumb does not jump to the finger. A slide still
    // running goes on until a drag begins.
    dragStartProgress_ = progress_;
    return true;
}

void OnOffSwitch::onTouchMoved(Touch* touch, TouchEvent* event) {
    // Read before the base class runs, because an ancestor may cancel the touch during that call;
    // the comparison below then settles the switch once, not on each later move.
    const bool wasCancelled = isTouchCancelled();
    const Retained<Node> keep(this);
    Widget::onTouchMoved(touch, event);
    if (isTouchCancelled()) {
        // Taken over by an ancestor (a list that scrolls): back to the state it had.
        if (!wasCancelled) settle(on_, false);
        return;
    }
    // Only sideways movement counts, and dragging_ then stays set even if the finger comes back.
    if (!dragging_ && std::abs(touch->getLocation().x - getTouchBeganPosition().x) > kDragThreshold)
        dragging_ = true;
    if (dragging_ && thumbTravel() > 0) {
        sliding_ = false;
        stopUpdates();
        // Both points are taken in the switch's own space, so the thumb keeps up with the finger
        // when the switch is scaled. With a travel of 60, 30 points to the right add 0.5.
        const float dx =
            convertToNodeSpace(touch->getLocation()).x - convertToNodeSpace(getTouchBeganPosition()).x;
        setProgress(dragStartProgress_ + dx / thumbTravel());
    }
}

void OnOffSwitch::onTouchEnded(Touch* touch, TouchEvent* event) {
    // Both flags are read before the base class ends the touch, so nothing it does to them can
    // alter the outcome.
    const bool cancelled = isTouchCancelled();
    const bool tapped = isHighlighted();
    const Retained<Node> keep(this);
    Widget::onTouchEnded(touch, event);
    if (cancelled) return;
    if (dragging_) {
        // The exact middle counts as on.
        settle(progress_ >= 0.5f, true);
    } else {
        // A release without the highlight settles on_ again, which changes nothing and so tells no
        // one.
        settle(tapped ? !on_ : on_, true);
    }
}

void OnOffSwitch::onTouchCancelled(Touch* touch, TouchEvent* event) {
    const Retained<Node> keep(this);
    Widget::onTouchCancelled(touch, event);
    settle(on_, false);
}

}  // namespace engine
