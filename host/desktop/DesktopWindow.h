#pragma once

#include <memory>
#include <string>

#include "engine/app/Presenter.h"
#include "engine/base/Geometry.h"
#include "engine/render/RendererChoice.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {
class CpuSurface;
class RenderSurface;
}  // namespace engine

namespace host {

// The simulator's window: the phone screen on the left, the strip of host notices on its right.
// Over the phone screen the mouse's left button is a finger; Esc is the Android back key,
// minimising sends the app to the background and restoring brings it back, F12 saves a screenshot
// of the whole window. While the text-entry dialog is open it takes the keyboard.
class DesktopWindow : public engine::Presenter {
  public:
    // Null, with `error` set, where no window can be opened (no display).
    static std::unique_ptr<DesktopWindow> open(const engine::Size& size, engine::RendererChoice renderer,
                                               std::string& error);
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // The phone screen's frames, the size asked for.
    engine::RenderSurface& surface() { return *surface_; }
    // Draws the scene into the phone screen, the notices beside it, and shows the window.
    void present(engine::Scene& scene) override;
    // Screenshots taken with F12 go here, numbered.
    void setScreenshotFolder(const std::string& folder) { screenshotFolder_ = folder; }

    // Hands the window's pending events to the runner as input and life-cycle changes.
    void pollEvents();

  private:
    DesktopWindow() = default;
    void saveScreenshot();
    // Window coordinates to the phone screen's pixels (they differ on high-density screens).
    engine::Vec2 toPixels(int x, int y) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* phoneFrame_ = nullptr;
    std::unique_ptr<engine::RenderSurface> surface_;
    // The same surface when the CPU compositor draws it.
    engine::CpuSurface* cpuFrames_ = nullptr;
    std::unique_ptr<class NoticeStrip> notices_;
    std::string screenshotFolder_;
    bool screenshotAsked_ = false;
    bool mouseDown_ = false;
    bool minimised_ = false;
};

}  // namespace host
