/*
 * Runs the simulator's window on SDL: it shows the app's frames and turns desktop input into phone
 * input. open builds the window, the renderer, an off-screen surface for the app and a texture
 * that carries its frames across. present draws the scene into that surface, copies it to the left
 * of the window, adds the notices and then shows the result. pollEvents offers each event to the
 * text-entry dialog first and passes what is left to the shared Runner. The two meet in
 * screenshotAsked_, which a key press sets and the next present clears.
 */
#include "host/desktop/DesktopWindow.h"

#include <SDL2/SDL.h>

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

// The mouse is a single finger, so its touches share one id from press to release.
constexpr int kMouseTouchId = 0;
// The notice strip's width against the phone screen's.
constexpr float kStripShare = 0.6f;

// A variable that is set but empty counts as no display.
bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// None marks a key the app has no use for; pollEvents drops it.
engine::KeyCode keyFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return engine::KeyCode::Back;
        case SDLK_MENU:
            return engine::KeyCode::Menu;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return engine::KeyCode::Enter;
        case SDLK_BACKSPACE:
            return engine::KeyCode::Backspace;
        case SDLK_TAB:
            return engine::KeyCode::Tab;
        case SDLK_SPACE:
            return engine::KeyCode::Space;
        case SDLK_LEFT:
            return engine::KeyCode::Left;
        case SDLK_RIGHT:
            return engine::KeyCode::Right;
        case SDLK_UP:
            return engine::KeyCode::Up;
        case SDLK_DOWN:
            return engine::KeyCode::Down;
        default:
            return engine::KeyCode::None;
    }
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::open(const engine::Size& size, engine::RendererChoice renderer,
                                                   std::string& error) {
    // Checked before SDL is started, so the caller gets a plain reason instead of SDL's own
    // message.
    if (!hasDisplay()) {
        error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return nullptr;
    }
    // Created only once video has started, because the destructor shuts video down again. From
    // here on each early return runs that destructor, which releases whatever has been made so
    // far.
    std::unique_ptr<DesktopWindow> window(new DesktopWindow());
    const int phoneW = static_cast<int>(size.width);
    const int phoneH = static_cast<int>(size.height);
    // A phone 540 wide gets a strip of 324, so the window is 864 wide and as high as the phone.
    const int stripW = static_cast<int>(size.width * kStripShare);
    window->window_ = SDL_CreateWindow("Tolvar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       phoneW + stripW, phoneH, 0);
    if (window->window_ == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads this hint while creating a renderer, so it has to be set first.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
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
    // Null when another backend draws; present uses this to choose between the two ways of copying
    // a frame.
    window->cpuFrames_ = dynamic_cast<engine::CpuSurface*>(window->surface_.get());
    // The CPU compositor's frames go in as they are, and only the rows that changed.
    const Uint32 format = window->cpuFrames_ != nullptr ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_RGBA32;
    // Without a renderer the texture stays null as well, so the one check below covers both
    // failures.
    if (window->renderer_ != nullptr)
        window->phoneFrame_ =
            SDL_CreateTexture(window->renderer_, format, SDL_TEXTUREACCESS_STREAMING, phoneW, phoneH);
    if (!window->surface_ || window->phoneFrame_ == nullptr) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    // The strip borrows the renderer, and starts at x = phoneW, where the phone screen ends.
    window->notices_ = std::make_unique<NoticeStrip>(window->renderer_, phoneW, stripW, phoneH);
    return window;
}

// Users go before what they use: the notices hold the renderer, the texture belongs to the
// renderer, and the renderer draws into the window. The null checks serve a window that open gave
// up on halfway.
DesktopWindow::~DesktopWindow() {
    notices_.reset();
    surface_.reset();
    if (phoneFrame_ != nullptr) SDL_DestroyTexture(phoneFrame_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Scales by the ratio of output to window size: in a window 864 wide with an output of 1728, x =
// 100 becomes 200. The starting values of 1 and the lower bound of 1 keep the division from
// meeting zero.
engine::Vec2 DesktopWindow::toPixels(int x, int y) const {
    int windowW = 1, windowH = 1, outputW = 1, outputH = 1;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    return {static_cast<float>(x) * static_cast<float>(outputW) / static_cast<float>(std::max(windowW, 1)),
            static_cast<float>(y) * static_cast<float>(outputH) / static_cast<float>(std::max(windowH, 1))};
}

void DesktopWindow::present(engine::Scene& scene) {
    // The app's frame has to be finished before it can be copied below.
    surface_->present(scene);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const engine::Size size = surface_->size();
    const SDL_Rect phone{0, 0, static_cast<int>(size.width), static_cast<int>(size.height)};
    if (cpuFrames_ != nullptr) {
        // The texture keeps the rows of earlier frames, so updating the changed ones is enough and
        // the whole texture is then drawn.
        cpuFrames_->copyChangedRows(phoneFrame_);
        SDL_RenderCopy(renderer_, phoneFrame_, nullptr, &phone);
    } else if (const engine::FrameImage frame = surface_->readFrame(); !frame.empty()) {
        // The pitch is in bytes, four to a pixel: 2160 for a frame 540 wide. If no frame could be
        // read, the phone's area stays black for this round.
        SDL_UpdateTexture(phoneFrame_, nullptr, frame.rgba.data(), frame.width * 4);
        SDL_RenderCopy(renderer_, phoneFrame_, nullptr, &phone);
    }
    notices_->draw();
    // Read before SDL_RenderPresent, since the back buffer's content is not defined afterwards.
    // Several F12 presses between two frames give one picture.
    if (screenshotAsked_) {
        screenshotAsked_ = false;
        saveScreenshot();
    }
    SDL_RenderPresent(renderer_);
}

void DesktopWindow::pollEvents() {
    engine::Runner& runner = engine::Runner::shared();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // An open text-entry dialog has the keyboard.
        if (TextEntryDialog::shared().handleEvent(event)) continue;
        switch (event.type) {
            case SDL_QUIT:
                runner.end();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    const engine::Vec2 p = toPixels(event.button.x, event.button.y);
                    // The notice strip is not part of the phone.
                    if (p.x >= surface_->size().width) break;
                    // Set only for a press that began on the phone, so moves and releases count
                    // only as part of such a touch.
                    mouseDown_ = true;
                    runner.touchBegan(kMouseTouchId, p.x, p.y);
                }
                break;
            case SDL_MOUSEMOTION:
                // A drag that leaves the phone screen goes on, with x possibly beyond the phone's
                // width, so the app still sees the finger move and lift.
                if (mouseDown_) {
                    const engine::Vec2 p = toPixels(event.motion.x, event.motion.y);
                    runner.touchMoved(kMouseTouchId, p.x, p.y);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    const engine::Vec2 p = toPixels(event.button.x, event.button.y);
                    mouseDown_ = false;
                    runner.touchEnded(kMouseTouchId, p.x, p.y);
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key repeats its down event; the app gets one press and one release.
                if (event.key.repeat != 0) break;
                const bool pressed = event.type == SDL_KEYDOWN;
                if (event.key.keysym.sym == SDLK_F12) {
                    // Taken from the next drawn window, notices included.
                    if (pressed) screenshotAsked_ = true;
                    break;
                }
                const engine::KeyCode code = keyFor(event.key.keysym.sym);
                if (code == engine::KeyCode::None) break;
                if (pressed) {
                    runner.keyPressed(code);
                } else {
                    runner.keyReleased(code);
                }
                break;
            }
            case SDL_WINDOWEVENT:
                // The flag pairs the two calls. SDL also reports SHOWN when a window first
                // appears, and may send both RESTORED and SHOWN; without the flag the app would
                // return to the foreground without having left it.
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
                    minimised_ = true;
                    runner.enterBackground();
                } else if ((event.window.event == SDL_WINDOWEVENT_RESTORED ||
                            event.window.event == SDL_WINDOWEVENT_SHOWN) &&
                           minimised_) {
                    minimised_ = false;
                    runner.enterForeground();
                }
                break;
            default:
                break;
        }
    }
}

void DesktopWindow::saveScreenshot() {
    namespace fs = std::filesystem;
    const fs::path folder = screenshotFolder_.empty() ? fs::path(".") : fs::path(screenshotFolder_);
    std::error_code error;
    // The error code keeps this and fs::exists from throwing. A folder that cannot be made shows
    // up later, when the picture fails to save.
    fs::create_directories(folder, error);
    // The first free number, so screenshots of earlier runs stay.
    for (int number = 1; number < 100000; ++number) {
        char name[32];
        // Three digits at least: 7 gives screenshot-007.png and 1000 gives screenshot-1000.png.
        std::snprintf(name, sizeof name, "screenshot-%03d.png", number);
        const fs::path path = folder / name;
        if (fs::exists(path, error)) continue;
        engine::FrameImage window;
        SDL_GetRendererOutputSize(renderer_, &window.width, &window.height);
        // Four bytes per pixel with no padding between rows, matching the pitch passed below: 864
        // by 960 needs 3,317,760 bytes.
        window.rgba.resize(static_cast<std::size_t>(window.width) * static_cast<std::size_t>(window.height) *
                           4);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, window.rgba.data(),
                                 window.width * 4) == 0 &&
            window.savePng(path.string())) {
            std::printf("screenshot: %s\n", path.c_str());
            std::fflush(stdout);
        } else {
            engine::logLine("screenshot: cannot write %s", path.c_str());
        }
        // One attempt only: a failed write is logged and no higher number is tried.
        return;
    }
}

}  // namespace host
