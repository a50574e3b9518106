#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/app/Presenter.h"
#include "engine/base/Geometry.h"
#include "engine/render/RendererChoice.h"
#include "host/desktop/WindowInput.h"
#include "host/desktop/WindowLayout.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {
class CpuSurface;
class RenderSurface;
}  // namespace engine

namespace host {

// The simulator's window: the phone screen on the left, the strip of host notices on its right (or
// under it in a narrow window). The window may be resized: the phone screen is scaled in its own
// proportions. Over the phone screen the mouse's left button is a finger; Esc is the Android back
// key, minimising sends the app to the background and restoring brings it back, F12 saves a
// screenshot of the whole window. While the text-entry dialog is open it takes the keyboard.
class DesktopWindow : public engine::Presenter {
  public:
    // Null, with `error` set, where no window can be opened (no display). Without a size, the phone
    // screen is as large as the display's usable area lets the whole window be.
    static std::unique_ptr<DesktopWindow> open(std::optional<engine::Size> phoneSize,
                                               engine::RendererChoice renderer, std::string& error);
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // The phone screen's frames, the size asked for.
    engine::RenderSurface& surface() { return *surface_; }
    // The window's own size, in its coordinates.
    engine::Size windowSize() const;
    // Draws the scene into the phone screen, the notices beside it, and shows the window.
    void present(engine::Scene& scene) override;
    // Screenshots taken with F12 go here, numbered.
    void setScreenshotFolder(const std::string& folder) { screenshotFolder_ = folder; }

    // Hands the window's pending events to the runner as input and life-cycle changes.
    void pollEvents();

  private:
    DesktopWindow();
    void saveScreenshot();
    void relayout();
    // Window coordinates to the drawn pixels (they differ on high-density screens).
    engine::Vec2 toPixels(int x, int y) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* phoneFrame_ = nullptr;
    std::unique_ptr<engine::RenderSurface> surface_;
    // The same surface when the CPU compositor draws it.
    engine::CpuSurface* cpuFrames_ = nullptr;
    std::unique_ptr<class NoticeStrip> notices_;
    WindowLayout layout_;
    engine::Size laidOutFor_;
    WindowInput input_;
    std::string screenshotFolder_;
    bool screenshotAsked_ = false;
};

}  // namespace host
