#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/app/Presenter.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/FrameImage.h"
#include "engine/render/RendererChoice.h"

struct SDL_Window;

namespace engine {

class Node;

// Where frames are drawn: a window the host owns, or an off-screen surface for tests and tools.
// The scene is drawn 1:1 in pixels with its origin at the bottom-left of the output.
class RenderSurface : public Presenter {
  public:
    enum class Backend {
        Cpu,          // our CPU compositor (pixman), on a few threads
        Accelerated,  // SDL's GL renderer (Mesa's software GL when off-screen)
        Software,     // SDL's own software renderer
    };

    // Null when no renderer can be made for the window.
    static std::unique_ptr<RenderSurface> createWindowed(SDL_Window* window,
                                                         RendererChoice choice = RendererChoice::Automatic);
    // Off-screen. Accelerated uses SDL's offscreen video driver with a GL renderer, SDL's software
    // renderer as the last resort. Null when the backend cannot be made.
    static std::unique_ptr<RenderSurface> createHeadless(const Size& size, Backend backend);
    // With the process's headless backend (the CPU compositor unless a host chose otherwise).
    static std::unique_ptr<RenderSurface> createHeadless(const Size& size) {
        return createHeadless(size, headlessBackend());
    }
    static Backend headlessBackend();
    static void setHeadlessBackend(Backend backend);

    ~RenderSurface() override = default;
    RenderSurface(const RenderSurface&) = delete;
    RenderSurface& operator=(const RenderSurface&) = delete;

    // Draws the scene and shows it.
    void present(Scene& scene) override = 0;
    // Draws a tree into the frame without showing it (tools, benchmarks).
    virtual void draw(Node& root) = 0;
    // The frame drawn last; the same scene gives the same pixels every time.
    virtual FrameImage readFrame() const = 0;
    virtual bool saveScreenshot(const std::string& path) const { return readFrame().savePng(path); }
    // One pixel of the last frame, counted from the top-left; waits for drawing to finish.
    virtual Rgba readPixel(int x, int y) const = 0;

    // "cpu", "opengl", "opengles2" or "software".
    const std::string& backendName() const { return backendName_; }
    // The backend in a few words, for the line a host prints at start.
    virtual std::string description() const { return backendName_; }
    Size size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    void setClearColor(Rgba color) { clearColor_ = color; }
    // The textures the backend holds a copy of (uploaded, or prepared for blending).
    virtual std::size_t uploadedTextureCount() const = 0;

  protected:
    RenderSurface() = default;

    std::string backendName_;
    int width_ = 0;
    int height_ = 0;
    Rgba clearColor_{0, 0, 0, 255};
};

}  // namespace engine
