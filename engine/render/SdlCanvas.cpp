/*
 * Draws pictures, gradients and thick lines through an SDL renderer, gathering triangles into one
 * batch for as long as texture and blend mode stay the same. Draw calls append to vertices_ and
 * indices_; a change of batch or clip, the death of the batch's texture and endFrame send them out
 * through flush. Textures are uploaded on first use and kept by id until their source dies.
 * beginFrame has to come first, as it sets the height used to turn y over and the bottom entry of
 * the clip stack; without endFrame the last batch would stay undrawn.
 */
#include "engine/render/SdlCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/scene/Texture.h"

namespace engine {
namespace {
SDL_Color sdlColor(Rgba c) {
    return {c.r, c.g, c.b, c.a};
}

// Unscaled, unrotated pictures are moved to whole pixels so that they stay sharp (each output pixel
// centre meets a texel centre). The node's translation moves as a whole, so the pieces of a
// nine-slice picture stay joined.
Transform snappedToPixels(const Transform& t) {
    if (t.a != 1 || t.d != 1 || t.b != 0 || t.c != 0) return t;
    Transform snapped = t;
    snapped.tx = std::round(t.tx);
    snapped.ty = std::round(t.ty);
    return snapped;
}

// Rectangles that do not meet give a size of zero, not a negative one: x ranges 0 to 10 and 20 to
// 30 give x0 = 20 and width max(0, -10) = 0.
Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX());
    const float y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX());
    const float y1 = std::min(a.maxY(), b.maxY());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer) : renderer_(renderer) {
    Texture::addDestroyObserver(this, [this](std::uint64_t id) { forget(id); });
}

SdlCanvas::~SdlCanvas() {
    // Unregistered first, so that no callback reaches a canvas being destroyed. The renderer is
    // borrowed and has to outlive the canvas, because destroying it would free these textures too.
    Texture::removeDestroyObserver(this);
    for (auto& entry : uploaded_)
        SDL_DestroyTexture(entry.second);
}

void SdlCanvas::beginFrame(int width, int height) {
    width_ = width;
    height_ = height;
    clips_.clear();
    // The whole output lies at the bottom of the stack and popClip does not remove it, so pushClip
    // has something to intersect with.
    clips_.push_back({0, 0, static_cast<float>(width), static_cast<float>(height)});
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlCanvas::endFrame() {
    // Before the clip is lifted, or the waiting triangles would be drawn unclipped.
    flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

SDL_Texture* SdlCanvas::upload(const Texture& texture) {
    if (auto it = uploaded_.find(texture.id()); it != uploaded_.end()) return it->second;
    SDL_Texture* uploaded = SDL_CreateTextureFromSurface(renderer_, texture.surface());
    // A failure is not remembered, so the next draw of this texture tries again.
    if (uploaded == nullptr) {
        logLine("render: texture upload failed: %s", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(uploaded, SDL_ScaleModeLinear);
    uploaded_.emplace(texture.id(), uploaded);
    return uploaded;
}

void SdlCanvas::forget(std::uint64_t id) {
    auto it = uploaded_.find(id);
    if (it == uploaded_.end()) return;
    // Waiting triangles still use this texture, so they are drawn before it is destroyed. flush
    // also clears batchTexture_, so a later texture at the same address is not taken for this one.
    if (batchTexture_ == it->second) flush();
    SDL_DestroyTexture(it->second);
    uploaded_.erase(it);
}

// To be called before adding vertices. The fields are set after the flush because flush resets
// them.
void SdlCanvas::useBatch(SDL_Texture* texture, SDL_BlendMode blend) {
    if (texture != batchTexture_ || blend != batchBlend_) flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
}

void SdlCanvas::flush() {
    if (!indices_.empty()) {
        // SDL takes the blend mode of untextured geometry from the renderer and that of textured
        // geometry from the texture.
        if (batchTexture_ == nullptr) {
            SDL_SetRenderDrawBlendMode(renderer_, batchBlend_);
        } else {
            SDL_SetTextureBlendMode(batchTexture_, batchBlend_);
        }
        SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    }
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
    batchBlend_ = SDL_BLENDMODE_BLEND;
}

SDL_FPoint SdlCanvas::toOutput(const Transform& toWorld, Vec2 local) const {
    const Vec2 world = toWorld.apply(local);
    // World y grows upwards and SDL's downwards: in an output 600 high, world y 0 lands at 600 and
    // 600 lands at 0.
    return {world.x, static_cast<float>(height_) - world.y};
}

void SdlCanvas::addQuad(const SDL_FPoint (&corners)[4], const SDL_Color (&colors)[4],
                        const SDL_FPoint (&uv)[4]) {
    // Indices count from the start of the batch, so the second quad uses 4 to 7. The corners run
    // round the outline, and the two triangles share the diagonal from 0 to 2.
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({corners[i], colors[i], uv[i]});
    for (int offset : {0, 1, 2, 0, 2, 3})
        indices_.push_back(base + offset);
}

void SdlCanvas::drawTexture(const TexturedQuad& quad, const Transform& toWorld, Rgba tint) {
    if (quad.texture == nullptr || tint.a == 0) return;
    SDL_Texture* texture = upload(*quad.texture);
    if (texture == nullptr) return;
    // Like opaque fills, opaque pictures need not read what is under them.
    useBatch(texture, quad.texture->isOpaque() && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const float w = static_cast<float>(quad.texture->width());
    const float h = static_cast<float>(quad.texture->height());
    // Texels become fractions of the texture: a source from 16 to 32 in a texture 64 wide gives
    // 0.25 to 0.5. Swapping the ends mirrors the picture while its corners stay put.
    float u0 = quad.source.minX() / w, u1 = quad.source.maxX() / w;
    float vTop = quad.source.minY() / h, vBottom = quad.source.maxY() / h;
    if (quad.flipX) std::swap(u0, u1);
    if (quad.flipY) std::swap(vTop, vBottom);
    const Transform placed = snappedToPixels(toWorld);
    const Rect& d = quad.dest;
    const SDL_FPoint corners[4] = {
        toOutput(placed, {d.minX(), d.minY()}), toOutput(placed, {d.maxX(), d.minY()}),
        toOutput(placed, {d.maxX(), d.maxY()}), toOutput(placed, {d.minX(), d.maxY()})};
    const SDL_Color c = sdlColor(tint);
    const SDL_Color colors[4] = {c, c, c, c};
    // The corners start at the lower edge in world space, while texture rows count from the top,
    // so the first two take vBottom.
    const SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    addQuad(corners, colors, uv);
}

void SdlCanvas::fillRect(const Rect& rect, const Transform& toWorld, Rgba color) {
    fillVerticalGradient(rect, toWorld, color, color);
}

void SdlCanvas::fillVerticalGradient(const Rect& rect, const Transform& toWorld, Rgba top, Rgba bottom) {
    // Skipped only when both ends are invisible; a fade to nothing still has to be drawn.
    if (top.a == 0 && bottom.a == 0) return;
    // Opaque fills need not read what is under them.
    useBatch(nullptr, top.a == 255 && bottom.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_FPoint corners[4] = {
        toOutput(toWorld, {rect.minX(), rect.minY()}), toOutput(toWorld, {rect.maxX(), rect.minY()}),
        toOutput(toWorld, {rect.maxX(), rect.maxY()}), toOutput(toWorld, {rect.minX(), rect.maxY()})};
    const SDL_Color colors[4] = {sdlColor(bottom), sdlColor(bottom), sdlColor(top), sdlColor(top)};
    const SDL_FPoint uv[4] = {};
    addQuad(corners, colors, uv);
}

void SdlCanvas::drawSegment(Vec2 from, Vec2 to, float radius, const Transform& toWorld, Rgba color) {
    if (radius <= 0 || color.a == 0) return;
    useBatch(nullptr, SDL_BLENDMODE_BLEND);
    const Vec2 delta = to - from;
    const float length = delta.length();
    // A segment of no length takes an arbitrary direction and comes out as a round dot, without
    // dividing by zero.
    const Vec2 along = length > 0 ? delta * (1.0f / length) : Vec2(1, 0);
    const Vec2 across{-along.y, along.x};
    // One convex outline (two half circles joined) so that translucent lines do not overlap themselves.
    const float worldRadius = radius * std::sqrt(std::abs(toWorld.a * toWorld.d - toWorld.b * toWorld.c));
    // One step for each output pixel of radius: radius 3 at scale 2 gives 6 steps per half circle.
    // The limits keep small dots round and large caps cheap.
    const int steps = std::clamp(static_cast<int>(std::ceil(worldRadius)), 4, 32);
    const SDL_Color c = sdlColor(color);
    const int centre = static_cast<int>(vertices_.size());
    // Centre of the triangle fan; the outline is convex, so triangles from its midpoint do not
    // overlap.
    vertices_.push_back({toOutput(toWorld, (from + to) * 0.5f), c, {0, 0}});
    const double pi = std::numbers::pi;
    for (int end = 0; end < 2; ++end) {
        const Vec2 cap = end == 0 ? to : from;
        for (int i = 0; i <= steps; ++i) {
            // The cap at `to` turns from -90 to 90 degrees against the line and the one at `from`
            // from 90 to 270, so the points go once round and the long sides appear between the
            // caps.
            const double angle = -pi / 2 + pi * i / steps + (end == 0 ? 0 : pi);
            const Vec2 offset = along * static_cast<float>(std::cos(angle) * radius) +
                                across * static_cast<float>(std::sin(angle) * radius);
            vertices_.push_back({toOutput(toWorld, cap + offset), c, {0, 0}});
        }
    }
    // Both caps together: 4 steps give 2 * 5 = 10 points. The modulo below joins the last one back
    // to the first.
    const int outline = static_cast<int>(vertices_.size()) - centre - 1;
    for (int i = 0; i < outline; ++i) {
        indices_.push_back(centre);
        indices_.push_back(centre + 1 + i);
        indices_.push_back(centre + 1 + (i + 1) % outline);
    }
}

void SdlCanvas::pushClip(const Rect& worldRect) {
    // What is waiting was drawn under the old clip, so it goes out before the clip changes. The
    // intersection keeps a nested clip from reaching outside its parent.
    flush();
    clips_.push_back(intersection(clips_.back(), worldRect));
    applyClip();
}

void SdlCanvas::popClip() {
    if (clips_.size() <= 1) return;
    flush();
    clips_.pop_back();
    applyClip();
}

Rect SdlCanvas::currentClip() const {
    // Before the first beginFrame there is no clip, and an empty rectangle is returned.
    return clips_.empty() ? Rect() : clips_.back();
}

void SdlCanvas::applyClip() {
    if (clips_.size() <= 1) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& clip = clips_.back();
    // Edges are rounded, not sizes, so clips that share an edge meet without a gap: 10.4 to 20.6
    // becomes 10 to 21, and a neighbour from 20.6 starts at 21. Turning y over makes maxY the top.
    const int x0 = static_cast<int>(std::lround(clip.minX()));
    const int x1 = static_cast<int>(std::lround(clip.maxX()));
    const int top = static_cast<int>(std::lround(static_cast<float>(height_) - clip.maxY()));
    const int bottom = static_cast<int>(std::lround(static_cast<float>(height_) - clip.minY()));
    const SDL_Rect rect{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    SDL_RenderSetClipRect(renderer_, &rect);
}

}  // namespace engine
