#include "host/desktop/AppRun.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

#include "engine/app/Runner.h"
#include "engine/base/AssetPaths.h"
#include "engine/net/HttpClient.h"
#include "engine/render/RenderSurface.h"
#include "engine/store/Files.h"
#include "host/desktop/AppEntry.h"
#include "host/desktop/AssetFolder.h"
#include "host/desktop/DesktopWindow.h"
#include "host/desktop/Options.h"
#include "host/desktop/RealTimePump.h"
#include "host/desktop/Script.h"
#include "host/desktop/TextEntryDialog.h"
#include "host/desktop/Tour.h"

namespace host {
namespace {

using testing_support::AppDriver;
using testing_support::DriverSettings;
using testing_support::Outcome;

std::atomic<bool> interrupted{false};
// The width every screen is drawn at before it is scaled to the phone screen.
constexpr float kDesignWidth = 1080;

void onInterrupt(int) {
    interrupted = true;
}

// Ends the runner once Ctrl-C or a termination request arrived, so the app shuts down in order.
class InterruptiblePump : public testing_support::FramePump {
  public:
    // Keeps only a reference, so the inner pump must outlive this one.
    explicit InterruptiblePump(FramePump& inner) : inner_(inner) {}
    void frame(float dt) override {
        // The frame still runs after end() is asked for; runUntilEnd notices the ending when it
        // next tests its loop. The flag is never reset, so later frames ask again.
        if (interrupted) engine::Runner::shared().end();
        inner_.frame(dt);
    }

  private:
    FramePump& inner_;
};

int runTour(const Options& options, AppEntry& entry) {
    std::vector<std::string> written;
    const Outcome done = renderTour(entry, options.tourFolder, options.windowSize, written);
    // Listed before the outcome is tested, so a failed tour still shows which files it wrote.
    for (const std::string& file : written)
        std::printf("  %s\n", file.c_str());
    if (!done) {
        std::fprintf(stderr, "tolvar: %s\n", done.message().c_str());
        return 1;
    }
    std::printf("tour: %zu PNGs in %s\n", written.size(), options.tourFolder.c_str());
    return 0;
}

// Reports its own errors, so the caller needs only the result. steps is left untouched unless the
// whole script parses.
bool loadScript(const std::string& file, std::vector<ScriptStep>& steps) {
    const auto text = engine::Files::shared().readString(file);
    if (!text) {
        std::fprintf(stderr, "tolvar: cannot read the script %s\n", file.c_str());
        return false;
    }
    ParsedScript parsed = parseScript(*text);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tolvar: script %s %s\n", file.c_str(), parsed.error.c_str());
        return false;
    }
    steps = std::move(parsed.steps);
    return true;
}

// The flag, else the setting, else automatic; off-screen frames follow the choice too.
engine::RendererChoice chooseRenderer(const Options& options, AppEntry& entry) {
    engine::RendererChoice choice = engine::RendererChoice::Automatic;
    if (options.renderer) {
        choice = *options.renderer;
    } else if (const std::string setting = entry.rendererSetting(); !setting.empty()) {
        if (const auto parsed = engine::parseRendererChoice(setting)) {
            choice = *parsed;
        } else {
            // A wrong setting is reported but does not stop the run; the choice stays automatic.
            std::fprintf(stderr, "tolvar: the renderer setting wants gl, cpu or auto, not '%s'\n",
                         setting.c_str());
        }
    }
    // Off-screen, only an explicit Gl choice is accelerated; Automatic falls to the CPU here,
    // while the returned choice lets the window decide for itself.
    engine::RenderSurface::setHeadlessBackend(choice == engine::RendererChoice::Gl
                                                  ? engine::RenderSurface::Backend::Accelerated
                                                  : engine::RenderSurface::Backend::Cpu);
    return choice;
}

const char* headlessRendererName() {
    return engine::RenderSurface::headlessBackend() == engine::RenderSurface::Backend::Cpu ? "cpu" : "gl";
}

// Ends the network's workers with the run, before the process's exit handlers: libcurl's TLS library
// cleans up in one of those, and threads or connections still open after it leave its state behind.
class NetworkEnd {
  public:
    NetworkEnd() = default;
    // Not copyable, because destroying a copy would take the transport away while the run still
    // needs it.
    NetworkEnd(const NetworkEnd&) = delete;
    NetworkEnd& operator=(const NetworkEnd&) = delete;
    ~NetworkEnd() { engine::HttpClient::shared().setTransport(nullptr); }
};

void runUntilEnd(AppDriver& driver) {
    // One frame at a time, so an end asked for during a frame stops the loop right after it.
    while (!engine::Runner::shared().isEnding())
        driver.pumpFrames(1);
}

}  // namespace

int runApp(const Options& options, AppEntry& entry) {
    std::string error;
    const std::string assets = findAssetFolder(options.assetFolder, error);
    if (assets.empty()) {
        std::fprintf(stderr, "tolvar: %s\n", error.c_str());
        return kExitUsage;
    }
    engine::setAssetRoot(assets);
    const engine::RendererChoice renderer = chooseRenderer(options, entry);
    if (!options.tourFolder.empty()) {
        std::printf("tolvar: renderer %s\n", headlessRendererName());
        return runTour(options, entry);
    }

    if (!options.dataFolder.empty()) engine::Files::shared().setWritablePath(options.dataFolder);
    const std::string dataFolder = engine::Files::shared().writablePath();
    std::vector<ScriptStep> script;
    if (!options.scriptFile.empty() && !loadScript(options.scriptFile, script)) return kExitUsage;

    std::unique_ptr<DesktopWindow> window;
    if (!options.headless) {
        window = DesktopWindow::open(options.sizeGiven ? std::optional(options.windowSize) : std::nullopt,
                                     renderer, error);
        if (!window) {
            std::fprintf(stderr, "tolvar: %s (use --headless to run without a window)\n", error.c_str());
            return kExitNoWindow;
        }
        window->setScreenshotFolder(dataFolder);
    }
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    RealTimePump realTime(window.get());
    InterruptiblePump pump(realTime);
    DriverSettings settings;
    settings.windowSize = window ? window->surface().size() : options.windowSize;
    settings.dataFolder = dataFolder;
    settings.inProcessNetwork = false;
    settings.pump = &pump;
    settings.screen = window ? &window->surface() : nullptr;
    settings.typeText = [](const std::string& text) {
        const std::string why = TextEntryDialog::shared().typeAndConfirm(text);
        return why.empty() ? Outcome::success() : Outcome::failure("type: " + why);
    };
    const NetworkEnd networkEnd;  // declared before the driver, so it ends after the driver's last frame
    AppDriver driver(settings);
    if (window) engine::Runner::shared().setPresenter(window.get());
    // One line says how this run draws: the window's size and the phone screen's scale, or headless.
    if (window) {
        const engine::Size shown = window->windowSize();
        std::printf(
            "tolvar: window %.0fx%.0f, phone screen %.0fx%.0f (scale %.2f of the design width), "
            "assets %s, data %s, renderer %s\n",
            shown.width, shown.height, settings.windowSize.width, settings.windowSize.height,
            settings.windowSize.width / kDesignWidth, assets.c_str(), dataFolder.c_str(),
            window->surface().description().c_str());
    } else {
        std::printf("tolvar: headless %.0fx%.0f, assets %s, data %s, renderer %s\n",
                    settings.windowSize.width, settings.windowSize.height, assets.c_str(), dataFolder.c_str(),
                    headlessRendererName());
    }
    std::fflush(stdout);

    entry.connectNetwork();
    if (const Outcome booted = driver.boot(entry.createDelegate()); !booted) {
        std::fprintf(stderr, "tolvar: %s\n", booted.message().c_str());
        return 1;
    }
    if (!script.empty()) {
        if (const Outcome done = runScript(script, driver); !done) {
            std::fprintf(stderr, "tolvar: script %s failed at %s\n", options.scriptFile.c_str(),
                         done.message().c_str());
            return 1;
        }
        std::printf("tolvar: script %s passed\n", options.scriptFile.c_str());
    }
    if (options.seconds) {
        if (*options.seconds > driver.elapsed()) driver.pump(*options.seconds - driver.elapsed());
    } else if (window || script.empty()) {
        runUntilEnd(driver);
    }
    return 0;
}

}  // namespace host
