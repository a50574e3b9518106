/*
 * Times the home screen while its pages slide, once for the update alone and once with the frame
 * drawn as well. BootedHome starts the app, answers its product request with fiveProducts() and
 * leaves home null if the boot, the answer or the page count goes wrong, so a benchmark has to
 * test it first. Each iteration keeps a slide running and updates the screen by hand; the drawing
 * variant then presents the scene and reads a pixel. The measured times are also collected, so
 * that reportMedian() can add a median.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/app/ZKAppDelegate.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/data/ZKDATA.h"
#include "core/screens/product/ZKHome.h"
#include "engine/base/Log.h"
#include "engine/render/CpuSurface.h"
#include "engine/render/RenderSurface.h"
#include "engine/scene/Scene.h"
#include "host/driver/AppDriver.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Five products, the answer taken without a check value as the tour does.
std::string fiveProducts() {
    std::string body;
    for (const char* period : {"30", "90", "180", "270", "360"}) {
        // An empty body marks the first product: it opens the array, and later ones get a comma
        // instead. The closing bracket comes with the envelope.
        body += body.empty() ? "[" : ",";
        body +=
            std::string(R"({"period":")") + period +
            R"(","lRate":"6.5","mRate":"7.0","hRate":"7.5","nextDate":"2026-12-24","endDate":"2027-12-24",)"
            R"("realInvestDays":")" +
            period + R"(","hight":"100000","middle":"100000","low":"30000","pid":"P)" + period + R"("})";
    }
    return R"({"code":101,"cVal":"","body":)" + body + "]}";
}

// The app at 1080x1920 past the splash, on the home screen with five pages.
struct BootedHome {
    std::unique_ptr<engine::RenderSurface> surface;
    std::unique_ptr<testing_support::AppDriver> driver;
    tolvar::ZKHome* home = nullptr;

    explicit BootedHome(bool drawing,
                        engine::RenderSurface::Backend backend = engine::RenderSurface::Backend::Cpu) {
        engine::setLogSink([](const std::string&) {});
        testing_support::DriverSettings settings;
        settings.windowSize = {1080, 1920};
        settings.assetRoot = TOLVAR_BENCH_ASSETS;
        if (drawing) {
            surface = engine::RenderSurface::createHeadless(settings.windowSize, backend);
            // The driver gets a bare pointer, so the surface has to outlive it. The destructor
            // therefore resets the driver itself, and the surface goes later as a member.
            settings.screen = surface.get();
        }
        driver = std::make_unique<testing_support::AppDriver>(settings);
        // Each run boots afresh and is asked for its products, not shown a list cached by the last.
        tolvar::ZKManager::destroyInstance();
        tolvar::ZKDATA::getInvestInfo().clear();
        if (!driver->boot(tolvar::createAppDelegate())) return;
        driver->pump(2.5);
        if (!driver->answer("/dyh/invest_money.bl", 200, fiveProducts())) return;
        driver->pump(0.5);
        home = dynamic_cast<tolvar::ZKHome*>(tolvar::ZKManager::getInstance()->getZKMain()->getCurLayer());
        // Exactly five pages are required, because keepSliding() works with the indexes 3 and 4.
        if (home != nullptr && home->getPages().size() != 5) home = nullptr;
    }

    ~BootedHome() {
        tolvar::ZKManager::destroyInstance();
        driver.reset();
        engine::setLogSink({});
    }

    // Keeps a page slide running: when one ends, the next goes the other way.
    void keepSliding() {
        if (home->isPageSliding()) return;
        // Page 4 slides to 3 and any other page to 4, so after the first slide the screen swings
        // between the last two pages.
        home->scrollToPage(home->getCurrentIndex() == 4 ? 3 : 4);
    }
};

void reportMedian(benchmark::State& state, std::vector<double>& frames) {
    std::sort(frames.begin(), frames.end());
    // For an even count this takes the upper of the two middle values: with 4 frames, index 2 is
    // the third smallest. The times are in seconds, hence the factor 1000.
    state.counters["median_ms"] = frames.empty() ? 0 : frames[frames.size() / 2] * 1000;
}

void BM_HomeUpdateDuringPageSlide(benchmark::State& state) {
    BootedHome app(false);
    if (app.home == nullptr) {
        state.SkipWithError("the home screen did not come up");
        return;
    }
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        app.keepSliding();
        // The step is fixed at 1/60 s however long the iteration really took, so the slide's
        // course does not depend on the machine's speed.
        app.home->update(kFrame);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        frames.push_back(took.count());
    }
    reportMedian(state, frames);
}

// Drawing includes reading one pixel back, so the frame is really finished. The CPU compositor
// redraws what the slide moved; GL redraws the whole frame.
void BM_HomeUpdateAndDrawDuringPageSlide(benchmark::State& state, engine::RenderSurface::Backend backend) {
    BootedHome app(true, backend);
    if (app.home == nullptr || app.surface == nullptr) {
        state.SkipWithError("the home screen or the headless renderer did not come up");
        return;
    }
    engine::Scene& scene = *app.driver->scene();
    // The first draw of the whole screen stays outside the timing.
    app.surface->present(scene);
    std::vector<double> frames;
    // Null for a surface that is not a CpuSurface; such a run reports no changed_px.
    const auto* cpu = dynamic_cast<const engine::CpuSurface*>(app.surface.get());
    long long changedPixels = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        app.keepSliding();
        app.home->update(kFrame);
        app.surface->present(scene);
        if (cpu != nullptr) changedPixels += cpu->lastChange().area();
        benchmark::DoNotOptimize(app.surface->readPixel(540, 960));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        frames.push_back(took.count());
    }
    reportMedian(state, frames);
    if (cpu != nullptr && !frames.empty())
        state.counters["changed_px"] =
            static_cast<double>(changedPixels) / static_cast<double>(frames.size());
    state.SetLabel(app.surface->description());
}

// 200,000 steps of 1/60 s play about 3,333 seconds of animation, so many slides go into the
// figure.
BENCHMARK(BM_HomeUpdateDuringPageSlide)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200000);
BENCHMARK_CAPTURE(BM_HomeUpdateAndDrawDuringPageSlide, cpu, engine::RenderSurface::Backend::Cpu)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_HomeUpdateAndDrawDuringPageSlide, gl, engine::RenderSurface::Backend::Accelerated)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
