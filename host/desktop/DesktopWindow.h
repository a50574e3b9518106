#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"

struct SDL_Window;

namespace engine {
class RenderSurface;
}  // namespace engine

namespace host {

// The simulator's phone window: the mouse's left button is a finger, Esc the Android back key,
// minimising sends the app to the background and restoring brings it back, F12 saves a screenshot.
// While the text-entry dialog is open it takes the keyboard.
class DesktopWindow {
  public:
    // Null, with `error` set, where no window can be opened (no display).
    static std::unique_ptr<DesktopWindow> open(const engine::Size& size, std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    engine::RenderSurface& surface() { return *surface_; }
    // Screenshots taken with F12 go here, numbered.
    void setScreenshotFolder(const std::string& folder) { screenshotFolder_ = folder; }

    // Hands the window's pending events to the runner as input and life-cycle changes.
    void pollEvents();

  private:
    DesktopWindow() = default;
    void saveScreenshot();
    // Window coordinates to the runner's pixels (they differ on high-density screens).
    engine::Vec2 toPixels(int x, int y) const;

    SDL_Window* window_ = nullptr;
    std::unique_ptr<engine::RenderSurface> surface_;
    std::string screenshotFolder_;
    bool mouseDown_ = false;
    bool minimised_ = false;
};

}  // namespace host
