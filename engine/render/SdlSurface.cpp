/*
 * Draws a scene graph into a host's window or into an off-screen picture, made by a GL driver or
 * else in plain memory. The two factories choose a renderer and attach() ties a canvas to it;
 * draw() then hands that canvas to drawScene between beginFrame and endFrame. A windowed frame
 * goes into frame_ and present() copies it to the screen, while an off-screen one has no frame_
 * and stays on the renderer's own output. The read functions therefore look at frame_ first, and
 * the owns flags tell the destructor what it may take down.
 */
#include "engine/render/SdlSurface.h"

#include <SDL2/SDL.h>

#include "engine/base/Log.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SdlCanvas.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
constexpr const char* kGlDrivers[] = {"opengl", "opengles2"};

// SDL picks its video driver when the subsystem first starts, so the hint is set only while video
// is not running. Initialisations are counted, so each true result needs one SDL_QuitSubSystem,
// which ownsVideo_ remembers.
bool startOffscreenVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logLine("render: no off-screen video: %s", SDL_GetError());
        return false;
    }
    return true;
}
}  // namespace

std::unique_ptr<SdlSurface> SdlSurface::createWindowed(SDL_Window* window) {
    if (window == nullptr) return nullptr;
    // SDL leaves batching off when a driver is forced; it is what keeps many small quads cheap.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    std::unique_ptr<SdlSurface> surface(new SdlSurface());
    surface->window_ = window;
    // A window can have only one renderer, so one the host already made is used and left unowned.
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        surface->ownsRenderer_ = renderer != nullptr;
    }
    if (renderer == nullptr || !surface->attach(renderer) || !surface->ensureFrameTarget()) {
        logLine("render: no renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    return surface;
}

std::unique_ptr<SdlSurface> SdlSurface::createHeadless(const Size& size, bool accelerated) {
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    if (width <= 0 || height <= 0) return nullptr;
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    std::unique_ptr<SdlSurface> surface(new SdlSurface());
    if (accelerated && startOffscreenVideo()) {
        surface->ownsVideo_ = true;
        for (const char* driver : kGlDrivers) {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
            SDL_Window* window =
                SDL_CreateWindow("tolvar", 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
            if (window == nullptr) continue;
            SDL_Renderer* renderer =
                SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
            SDL_RendererInfo info;
            // The driver hint is only a wish: SDL may hand back another renderer when the named
            // one fails. Comparing the name drops such a substitute, and the next driver gets its
            // turn.
            if (renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
                SDL_strcmp(info.name, driver) == 0) {
                surface->window_ = window;
                surface->ownsWindow_ = true;
                surface->ownsRenderer_ = true;
                if (surface->attach(renderer)) break;
            }
            // Undoes the whole attempt, renderer before window. A leftover renderer_ would make
            // the software path below be skipped, and leftover flags would make the destructor
            // free these objects again.
            if (renderer != nullptr) SDL_DestroyRenderer(renderer);
            SDL_DestroyWindow(window);
            surface->window_ = nullptr;
            surface->ownsWindow_ = false;
            surface->ownsRenderer_ = false;
            surface->renderer_ = nullptr;
            surface->canvas_.reset();
        }
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    }
    if (surface->renderer_ == nullptr) {
        // Drawn straight into a surface of ours, which keeps the frame for reading back.
        surface->softwareTarget_ =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer =
            surface->softwareTarget_ ? SDL_CreateSoftwareRenderer(surface->softwareTarget_) : nullptr;
        surface->ownsRenderer_ = renderer != nullptr;
        if (renderer == nullptr || !surface->attach(renderer)) {
            logLine("render: no headless renderer: %s", SDL_GetError());
            return nullptr;
        }
    }
    return surface;
}

// Sets renderer_ before anything can fail, so that cleanup after a false result can still reach
// it. The size is the output in pixels, which can differ from the window's size on high-density
// displays.
bool SdlSurface::attach(SDL_Renderer* renderer) {
    renderer_ = renderer;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return false;
    backendName_ = info.name;
    width_ = width;
    height_ = height;
    canvas_ = std::make_unique<SdlCanvas>(renderer);
    return true;
}

// Runs before each windowed draw, so a resized window gets a new target and the old picture is
// lost. No render target may be set here, since SDL would then report that target's size instead
// of the window's.
bool SdlSurface::ensureFrameTarget() {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    if (frame_ != nullptr && width == width_ && height == height_) return true;
    if (frame_ != nullptr) SDL_DestroyTexture(frame_);
    width_ = width;
    height_ = height;
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (frame_ != nullptr) SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    return frame_ != nullptr;
}

SdlSurface::~SdlSurface() {
    // The canvas and frame_ hold textures of the renderer, and the renderer draws into
    // softwareTarget_ or the window, so each goes before what it rests on.
    canvas_.reset();
    if (frame_ != nullptr) SDL_DestroyTexture(frame_);
    // A renderer the host made for its window stays with the host.
    if (ownsRenderer_) SDL_DestroyRenderer(renderer_);
    if (softwareTarget_ != nullptr) SDL_FreeSurface(softwareTarget_);
    if (ownsWindow_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlSurface::draw(Node& root) {
    const bool windowed = window_ != nullptr && !ownsWindow_;
    if (windowed) {
        if (!ensureFrameTarget()) return;
        SDL_SetRenderTarget(renderer_, frame_);
    }
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    SDL_RenderClear(renderer_);
    canvas_->beginFrame(width_, height_);
    drawScene(root, *canvas_);
    canvas_->endFrame();
    if (windowed) SDL_SetRenderTarget(renderer_, nullptr);
}

void SdlSurface::present(Scene& scene) {
    draw(scene);
    if (frame_ != nullptr) {
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    } else {
        // Off-screen the frame stays in place to be read back. Nothing else paces an off-screen
        // GL driver, which would queue frames without end: wait for this one to be drawn.
        readPixel(0, 0);
    }
}

FrameImage SdlSurface::readFrame() const {
    FrameImage image;
    image.width = width_;
    image.height = height_;
    // Rows are packed without padding, four bytes to a pixel in R, G, B, A order: 320 by 200 takes
    // 256000 bytes.
    image.rgba.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    if (frame_ != nullptr) SDL_SetRenderTarget(renderer_, frame_);
    const int read =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), width_ * 4);
    if (frame_ != nullptr) SDL_SetRenderTarget(renderer_, nullptr);
    if (read != 0) {
        logLine("render: cannot read the frame: %s", SDL_GetError());
        return {};
    }
    return image;
}

Rgba SdlSurface::readPixel(int x, int y) const {
    std::uint8_t rgba[4] = {0, 0, 0, 0};
    const SDL_Rect one{x, y, 1, 1};
    if (frame_ != nullptr) SDL_SetRenderTarget(renderer_, frame_);
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, rgba, 4);
    if (frame_ != nullptr) SDL_SetRenderTarget(renderer_, nullptr);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// The backend name is checked first, because the GL query means something only with a GL context.
// The driver string is then turned down if it contains one of the names below anywhere, so extra
// text around "llvmpipe" does not matter. No string at all counts as not hardware.
bool SdlSurface::isHardwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0) return false;
    const std::string backend = info.name;
    if (backend != "opengl" && backend != "opengles2") return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    if (name == nullptr) return false;
    const std::string driver(reinterpret_cast<const char*>(name));
    for (const char* rasteriser :
         {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR", "lavapipe"})
        if (driver.find(rasteriser) != std::string::npos) return false;
    return true;
}

std::size_t SdlSurface::uploadedTextureCount() const {
    return canvas_ ? canvas_->uploadedTextureCount() : 0;
}

}  // namespace engine
