/*
 * Shows the app in an SDL window: each scene is drawn off-screen at the phone's size, copied into
 * a streaming texture, and that texture is scaled into the window beside the notices. Three
 * measures meet here: window coordinates for the mouse, drawn pixels for the layout, and phone
 * coordinates for the app. open() builds the parts in order and returns null when a needed one
 * cannot be made. Afterwards pollEvents() takes the input and present() draws, the two sharing the
 * layout and the screenshot flag.
 */
#include "host/desktop/DesktopWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/app/Runner.h"
#include "engine/base/Log.h"
#include "engine/render/CpuSurface.h"
#include "engine/render/FrameImage.h"
#include "engine/render/RenderSurface.h"
#include "engine/render/SdlSurface.h"
#include "host/desktop/NoticeStrip.h"
#include "host/desktop/TextEntryDialog.h"

namespace host {
namespace {

// A variable that is set but empty counts as no display, the same as one that is not set.
bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// The casts cut the fraction off: a width of 539.8 becomes 539 pixels.
SDL_Rect pixels(const engine::Rect& rect) {
    return {static_cast<int>(rect.minX()), static_cast<int>(rect.minY()), static_cast<int>(rect.size.width),
            static_cast<int>(rect.size.height)};
}

}  // namespace

// The lambda reads layout_ and surface_ when an event arrives, not now, when there is no surface
// yet; open() fills both before it hands the window out.
DesktopWindow::DesktopWindow()
    : input_([this](int x, int y, engine::Vec2& onPhone) {
          return layout_.toPhone(toPixels(x, y), surface_->size(), onPhone);
      }) {}

std::unique_ptr<DesktopWindow> DesktopWindow::open(std::optional<engine::Size> phoneSize,
                                                   engine::RendererChoice renderer, std::string& error) {
    if (!hasDisplay()) {
        error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    // A successful start must be matched by one quit. The destructor does that, so the window
    // object is made only after this point.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return nullptr;
    }
    if (!phoneSize) {
        // These starting values stand if neither query fills the rectangle, so a phone size can
        // still be worked out.
        SDL_Rect usable{0, 0, 1920, 1080};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
        phoneSize = WindowLayout::phoneFor({static_cast<float>(usable.w), static_cast<float>(usable.h)});
    }
    const engine::Size size = *phoneSize;
    const engine::Size windowSize = WindowLayout::windowFor(size);
    // Owned from the start, so each early return below runs the destructor, which skips the SDL
    // objects that are still null.
    std::unique_ptr<DesktopWindow> window(new DesktopWindow());
    window->window_ = SDL_CreateWindow(
        "Tolvar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(windowSize.width),
        static_cast<int>(windowSize.height), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window->window_ == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window->window_, 160, 160);
    // Hints must come before the objects they affect: SDL reads the batching hint when it creates
    // a renderer and the scale quality when it creates a texture.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // The phone screen is scaled to the window smoothly, not by dropping rows.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Falls back to software drawing. If that fails too, no error is returned here: phoneFrame_
    // then stays null, and the check further down reports it.
    window->renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_ACCELERATED);
    if (window->renderer_ == nullptr)
        window->renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
    // The app draws off-screen; its frames are copied into the window beside the notices. The CPU
    // compositor draws them unless GL is asked for, or the choice is automatic and the window's GL
    // is a graphics card's.
    const bool gl = renderer == engine::RendererChoice::Gl ||
                    (renderer == engine::RendererChoice::Automatic && window->renderer_ != nullptr &&
                     engine::SdlSurface::isHardwareGl(window->renderer_));
    window->surface_ = engine::RenderSurface::createHeadless(
        size, gl ? engine::RenderSurface::Backend::Accelerated : engine::RenderSurface::Backend::Cpu);
    // Null unless the surface really is a CPU one, so the texture format and the copying in
    // present() follow the surface that was made, not the one asked for. The pointer does not own
    // anything; surface_ does.
    window->cpuFrames_ = dynamic_cast<engine::CpuSurface*>(window->surface_.get());
    // The CPU compositor's frames go in as they are, and only the rows that changed.
    const Uint32 format = window->cpuFrames_ != nullptr ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_RGBA32;
    if (window->renderer_ != nullptr)
        window->phoneFrame_ = SDL_CreateTexture(window->renderer_, format, SDL_TEXTUREACCESS_STREAMING,
                                                static_cast<int>(size.width), static_cast<int>(size.height));
    if (!window->surface_ || window->phoneFrame_ == nullptr) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    window->notices_ = std::make_unique<NoticeStrip>(window->renderer_, static_cast<int>(size.height));
    window->relayout();
    // The input method's candidates show beside the field wherever the phone screen is drawn.
    TextEntryDialog::shared().setWindowPlacement([raw = window.get()](const engine::Rect& onPhone) {
        // The layout works in drawn pixels while the placement is wanted in window coordinates, so
        // this goes the opposite way to toPixels(). With 1600 pixels across a window 800 wide, sx
        // is 0.5 and a field drawn at pixel 300 is placed at 150.
        const engine::Rect drawn = raw->layout_.toWindow(onPhone, raw->surface_->size());
        const engine::Size windowSize = raw->windowSize();
        int outputW = 1, outputH = 1;
        SDL_GetRendererOutputSize(raw->renderer_, &outputW, &outputH);
        const float sx = windowSize.width / static_cast<float>(std::max(outputW, 1));
        const float sy = windowSize.height / static_cast<float>(std::max(outputH, 1));
        return engine::Rect(drawn.minX() * sx, drawn.minY() * sy, drawn.size.width * sx,
                            drawn.size.height * sy);
    });
    return window;
}

DesktopWindow::~DesktopWindow() {
    // The placement callback holds a bare pointer to this window and the dialog is shared, so it
    // must be dropped before anything it reads is gone.
    TextEntryDialog::shared().setWindowPlacement(nullptr);
    // The order matters: the strip was given the renderer, and destroying a renderer also frees
    // its textures, so the strip and phoneFrame_ go first, then the renderer, then its window.
    notices_.reset();
    surface_.reset();
    if (phoneFrame_ != nullptr) SDL_DestroyTexture(phoneFrame_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

engine::Size DesktopWindow::windowSize() const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Scales by the ratio of output to window size: with 1600 pixels across a window 800 wide, x = 100
// becomes 200. The lower bound of 1 avoids a division by zero.
engine::Vec2 DesktopWindow::toPixels(int x, int y) const {
    int outputW = 1, outputH = 1;
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    const engine::Size window = windowSize();
    return {static_cast<float>(x) * static_cast<float>(outputW) / std::max(window.width, 1.0f),
            static_cast<float>(y) * static_cast<float>(outputH) / std::max(window.height, 1.0f)};
}

// At every frame: a resize's events and the renderer's new size do not always come together.
void DesktopWindow::relayout() {
    int outputW = 1, outputH = 1;
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    const engine::Size output{static_cast<float>(outputW), static_cast<float>(outputH)};
    // The layout depends only on the output size here, as the surface keeps its size, so an
    // unchanged output needs no new fit.
    if (output == laidOutFor_) return;
    laidOutFor_ = output;
    layout_ = WindowLayout::fit(surface_->size(), output);
}

void DesktopWindow::present(engine::Scene& scene) {
    surface_->present(scene);
    relayout();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect phone = pixels(layout_.phone);
    // CPU frames are written straight into the texture. Other surfaces are read back as a whole
    // image first, with rows width * 4 bytes apart; an empty image is skipped and the phone's area
    // stays black from the clear.
    if (cpuFrames_ != nullptr) {
        cpuFrames_->copyChangedRows(phoneFrame_);
        SDL_RenderCopy(renderer_, phoneFrame_, nullptr, &phone);
    } else if (const engine::FrameImage frame = surface_->readFrame(); !frame.empty()) {
        SDL_UpdateTexture(phoneFrame_, nullptr, frame.rgba.data(), frame.width * 4);
        SDL_RenderCopy(renderer_, phoneFrame_, nullptr, &phone);
    }
    notices_->draw(pixels(layout_.strip));
    // Taken after everything is drawn but before SDL_RenderPresent, since the back buffer's
    // content is not to be relied on after that call. The flag is cleared first, so a failed save
    // is not tried again at every frame.
    if (screenshotAsked_) {
        screenshotAsked_ = false;
        saveScreenshot();
    }
    SDL_RenderPresent(renderer_);
}

void DesktopWindow::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // Only noted here, because the picture can be read only once a frame is drawn. Several
        // requests before the next frame give one screenshot.
        if (input_.handle(event) == WindowInput::Request::Screenshot) screenshotAsked_ = true;
    }
}

void DesktopWindow::saveScreenshot() {
    namespace fs = std::filesystem;
    // Without a folder, the current one is used. A folder that cannot be created does not stop the
    // method here; the save below then fails and is logged.
    const fs::path folder = screenshotFolder_.empty() ? fs::path(".") : fs::path(screenshotFolder_);
    std::error_code error;
    fs::create_directories(folder, error);
    // The first free number, so screenshots of earlier runs stay.
    for (int number = 1; number < 100000; ++number) {
        // Numbers are padded to three digits and grow beyond them: 7 gives screenshot-007.png,
        // 1000 gives screenshot-1000.png. The longest name, with five digits, fits the buffer.
        char name[32];
        std::snprintf(name, sizeof name, "screenshot-%03d.png", number);
        const fs::path path = folder / name;
        if (fs::exists(path, error)) continue;
        engine::FrameImage window;
        SDL_GetRendererOutputSize(renderer_, &window.width, &window.height);
        window.rgba.resize(static_cast<std::size_t>(window.width) * static_cast<std::size_t>(window.height) *
                           4);
        // Reads the whole output, phone screen and notices alike, at its pixel size. The PNG is
        // written only if the reading succeeded.
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, window.rgba.data(),
                                 window.width * 4) == 0 &&
            window.savePng(path.string())) {
            engine::printWhole("screenshot: " + path.string() + "\n");
        } else {
            engine::logLine("screenshot: cannot write %s", path.c_str());
        }
        // The first free number is the only one tried, whether the save worked or not.
        return;
    }
}

}  // namespace host
