#pragma once

#include <memory>
#include <string>

#include "engine/app/Presenter.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/FrameImage.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class Node;
class SdlCanvas;

// Where frames are drawn: a window the host owns, or an off-screen surface for tests and tools.
// The scene is drawn 1:1 in pixels with its origin at the bottom-left of the output.
class RenderSurface : public Presenter {
  public:
    enum class Backend {
        Accelerated,  // GL through the window system (Mesa's software GL when off-screen)
        Software,     // SDL's own software renderer
    };

    // Null when no renderer can be made for the window.
    static std::unique_ptr<RenderSurface> createWindowed(SDL_Window* window);
    // Off-screen: SDL's offscreen video driver with a GL renderer, SDL's software renderer as the
    // last resort (or when asked for). Null when neither works.
    static std::unique_ptr<RenderSurface> createHeadless(const Size& size,
                                                         Backend backend = Backend::Accelerated);
    ~RenderSurface() override;
    RenderSurface(const RenderSurface&) = delete;
    RenderSurface& operator=(const RenderSurface&) = delete;

    // Draws the scene and shows it.
    void present(Scene& scene) override;
    // Draws a tree into the frame without showing it (tools, benchmarks).
    void draw(Node& root);
    // The frame drawn last; the same scene gives the same pixels every time.
    FrameImage readFrame() const;
    bool saveScreenshot(const std::string& path) const { return readFrame().savePng(path); }
    // One pixel of the last frame, counted from the top-left; waits for drawing to finish.
    Rgba readPixel(int x, int y) const;

    // "opengl", "opengles2" or "software".
    const std::string& backendName() const { return backendName_; }
    Size size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    void setClearColor(Rgba color) { clearColor_ = color; }
    std::size_t uploadedTextureCount() const;

  private:
    RenderSurface() = default;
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
    std::string backendName_;
    int width_ = 0;
    int height_ = 0;
    Rgba clearColor_{0, 0, 0, 255};
};

}  // namespace engine
