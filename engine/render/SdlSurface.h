#pragma once

#include <memory>

#include "engine/render/RenderSurface.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class SdlCanvas;

// Frames drawn by one of SDL's renderers (GL, or SDL's own software renderer) through SdlCanvas.
class SdlSurface final : public RenderSurface {
  public:
    // Null when no renderer can be made for the window.
    static std::unique_ptr<SdlSurface> createWindowed(SDL_Window* window);
    // Off-screen: SDL's offscreen video driver with a GL renderer, else (or when `accelerated` is
    // false) SDL's software renderer. Null when neither works.
    static std::unique_ptr<SdlSurface> createHeadless(const Size& size, bool accelerated);
    ~SdlSurface() override;

    void present(Scene& scene) override;
    void draw(Node& root) override;
    FrameImage readFrame() const override;
    Rgba readPixel(int x, int y) const override;
    std::size_t uploadedTextureCount() const override;
    // A GL renderer whose driver is a graphics card's, not a software rasteriser; asked right after
    // the renderer is made, while its GL context is the current one.
    static bool isHardwareGl(SDL_Renderer* renderer);
    bool hasHardwareGl() const { return isHardwareGl(renderer_); }

  private:
    SdlSurface() = default;
    bool attach(SDL_Renderer* renderer);
    bool ensureFrameTarget();

    SDL_Window* window_ = nullptr;
    bool ownsWindow_ = false;
    bool ownsVideo_ = false;
    bool ownsRenderer_ = false;
    SDL_Surface* softwareTarget_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // Windowed frames are drawn here first so the last frame can be read back after it is shown.
    SDL_Texture* frame_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
};

}  // namespace engine
