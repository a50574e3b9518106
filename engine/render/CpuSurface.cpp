/*
 * Turns scene frames into pixels on the CPU canvas and, when there is an SDL renderer, shows them
 * in a window. Each draw adds the canvas's changed box to notCopied_; presenting draws, uploads
 * the rows of that box to the streaming texture and shows it. Draws made without presenting thus
 * leave their changes pending for the next copy. With no renderer the size fixed at creation
 * stays, and presenting ends after the draw.
 */
#include "engine/render/CpuSurface.h"

#include <SDL2/SDL.h>

#include <bit>

#include "engine/base/Log.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Scene.h"

namespace engine {

CpuSurface::CpuSurface(int threads) : canvas_(threads) {
    backendName_ = "cpu";
    canvas_.setDamageTracking(true);
}

CpuSurface::~CpuSurface() {
    // The texture goes first because destroying a renderer also frees its textures. A renderer
    // found on the window is left to its owner.
    if (stream_ != nullptr) SDL_DestroyTexture(stream_);
    if (ownsRenderer_) SDL_DestroyRenderer(renderer_);
}

std::unique_ptr<CpuSurface> CpuSurface::createHeadless(const Size& size, int threads) {
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    if (width <= 0 || height <= 0) return nullptr;
    std::unique_ptr<CpuSurface> surface(new CpuSurface(threads));
    surface->width_ = width;
    surface->height_ = height;
    return surface;
}

std::unique_ptr<CpuSurface> CpuSurface::createWindowed(SDL_Window* window, bool acceleratedPresent) {
    if (window == nullptr) return nullptr;
    std::unique_ptr<CpuSurface> surface(new CpuSurface(0));
    surface->window_ = window;
    // SDL allows one renderer per window, so an existing one is borrowed and ownsRenderer_ stays
    // false.
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    if (renderer == nullptr) {
        const Uint32 first = acceleratedPresent ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE;
        const Uint32 second = acceleratedPresent ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
        renderer = SDL_CreateRenderer(window, -1, first);
        if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, second);
        surface->ownsRenderer_ = renderer != nullptr;
    }
    surface->renderer_ = renderer;
    if (renderer == nullptr || !surface->followWindowSize()) {
        logLine("render: no renderer to show the window's frames: %s", SDL_GetError());
        return nullptr;
    }
    return surface;
}

bool CpuSurface::followWindowSize() {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) return false;
    // A null stream_ forces creation even when the size matches, so a failed creation is tried
    // again on the next draw.
    if (stream_ != nullptr && width == width_ && height == height_) return true;
    if (stream_ != nullptr) SDL_DestroyTexture(stream_);
    width_ = width;
    height_ = height;
    // The compositor's pixel words as they are; frames are opaque, so no blending.
    stream_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (stream_ != nullptr) SDL_SetTextureBlendMode(stream_, SDL_BLENDMODE_NONE);
    return stream_ != nullptr;
}

bool CpuSurface::saveScreenshot(const std::string& path) const {
    // At full alpha, premultiplied and plain colours are equal, and a little-endian ABGR word lies
    // in memory as R, G, B, A, so the words can be written as bytes.
    if (!canvas_.isOpaque() || std::endian::native != std::endian::little)
        return RenderSurface::saveScreenshot(path);
    return saveRgbaPng(reinterpret_cast<const std::uint8_t*>(canvas_.pixels()), canvas_.width(),
                       canvas_.height(), path);
}

std::string CpuSurface::description() const {
    const int threads = canvas_.threads();
    return "cpu (pixman, " + std::to_string(threads) + (threads == 1 ? " thread)" : " threads)");
}

void CpuSurface::draw(Node& root) {
    if (renderer_ != nullptr && !followWindowSize()) return;
    canvas_.beginFrame(width_, height_, clearColor_);
    drawScene(root, canvas_);
    lastChange_ = canvas_.endFrame();
    notCopied_ = notCopied_.unite(lastChange_);
}

void CpuSurface::copyChangedRows(SDL_Texture* texture) {
    if (notCopied_.empty() || texture == nullptr) return;
    // Whole rows are sent, whatever the box's x range, so the source pitch is the canvas's own:
    // 800 pixels make 3200 bytes.
    const SDL_Rect rows{0, notCopied_.y0, width_, notCopied_.height()};
    const std::uint32_t* first = canvas_.pixels() + static_cast<std::size_t>(notCopied_.y0) * width_;
    SDL_UpdateTexture(texture, &rows, first, width_ * 4);
    notCopied_ = {};
}

void CpuSurface::present(Scene& scene) {
    draw(scene);
    if (renderer_ == nullptr || stream_ == nullptr) return;
    copyChangedRows(stream_);
    SDL_RenderCopy(renderer_, stream_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

}  // namespace engine
