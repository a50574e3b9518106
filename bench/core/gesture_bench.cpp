#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/app/ZKAppDelegate.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/data/ZKDATA.h"
#include "core/screens/gesture/MimaSet.h"
#include "core/screens/gesture/PatternLayer.h"
#include "engine/app/Runner.h"
#include "engine/base/Log.h"
#include "engine/render/CpuSurface.h"
#include "engine/render/RenderSurface.h"
#include "engine/scene/Scene.h"
#include "host/driver/AppDriver.h"

namespace {

constexpr int kFinger = 3;
constexpr float kWindowHeight = 1920;
// The finger circles the pad's centre this far out: clear of the middle point's circle and of the
// circles around it, so only the line that follows the finger changes.
constexpr float kCircleRadius = 250;
constexpr int kStepsPerTurn = 90;

// The gesture set screen at 1080x1920 over the home screen, a finger down on its pad.
struct PadInUse {
    std::unique_ptr<engine::RenderSurface> surface;
    std::unique_ptr<testing_support::AppDriver> driver;
    tolvar::PatternLayer* pad = nullptr;
    engine::Vec2 centre;
    int step = 0;

    // `pattern`: the points the finger has joined before it starts circling (it ends on point 4).
    PadInUse(engine::RenderSurface::Backend backend, const std::string& pattern) {
        engine::setLogSink([](const std::string&) {});
        testing_support::DriverSettings settings;
        settings.windowSize = {1080, kWindowHeight};
        settings.assetRoot = TOLVAR_BENCH_ASSETS;
        surface = engine::RenderSurface::createHeadless(settings.windowSize, backend);
        settings.screen = surface.get();
        driver = std::make_unique<testing_support::AppDriver>(settings);
        tolvar::ZKManager::destroyInstance();
        if (!driver->boot(tolvar::createAppDelegate())) return;
        driver->pump(2.5);
        for (const auto& request : driver->requests())
            driver->answer(request.path, 200, R"({"code":101,"cVal":"","body":[]})");
        tolvar::ZKDATA::setMimaOn(true);
        tolvar::ZKMain* main = tolvar::ZKManager::getInstance()->getZKMain();
        main->pushLayer(tolvar::ZKID_MIMA_SET, engine::Value::null(), false);
        driver->pump(0.5);
        auto* screen = dynamic_cast<tolvar::MimaSet*>(main->getCurLayer());
        if (screen == nullptr) return;
        tolvar::PatternLayer* candidate = screen->getPad();
        centre = candidate->convertToWorldSpace(candidate->getPointCentre(4));
        bool first = true;
        for (const char digit : pattern) {
            const engine::Vec2 at = candidate->convertToWorldSpace(candidate->getPointCentre(digit - '0'));
            if (first) {
                engine::Runner::shared().touchBegan(kFinger, at.x, kWindowHeight - at.y);
                first = false;
            } else {
                engine::Runner::shared().touchMoved(kFinger, at.x, kWindowHeight - at.y);
            }
            driver->pumpFrames(1);
        }
        if (candidate->getSelectedPoints().size() == pattern.size()) pad = candidate;
    }

    ~PadInUse() {
        tolvar::ZKManager::destroyInstance();
        driver.reset();
        engine::setLogSink({});
    }

    // The finger's next place on its circle.
    void moveFinger() {
        const float angle = 2 * 3.14159265f * static_cast<float>(step++ % kStepsPerTurn) / kStepsPerTurn;
        const engine::Vec2 at = centre + engine::Vec2{std::cos(angle), std::sin(angle)} * kCircleRadius;
        engine::Runner::shared().touchMoved(kFinger, at.x, kWindowHeight - at.y);
    }
};

// One frame: the finger's move handled, the frame's updates run, the scene drawn and a pixel read
// back so the frame is really finished.
void BM_PadFrameWhileTheFingerMoves(benchmark::State& state, engine::RenderSurface::Backend backend,
                                    const std::string& pattern) {
    PadInUse app(backend, pattern);
    if (app.pad == nullptr) {
        state.SkipWithError("the gesture set screen or its pad did not come up");
        return;
    }
    engine::Scene& scene = *app.driver->scene();
    app.surface->present(scene);
    std::vector<double> frames;
    const auto* cpu = dynamic_cast<const engine::CpuSurface*>(app.surface.get());
    long long changedPixels = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        app.moveFinger();
        app.driver->pumpFrames(1);
        app.surface->present(scene);
        if (cpu != nullptr) changedPixels += cpu->lastChange().area();
        benchmark::DoNotOptimize(app.surface->readPixel(540, 960));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        frames.push_back(took.count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames.empty() ? 0 : frames[frames.size() / 2] * 1000;
    state.counters["points"] = static_cast<double>(app.pad->getSelectedPoints().size());
    // The CPU compositor redraws only what changed: the line's old and new place.
    if (cpu != nullptr && !frames.empty())
        state.counters["changed_px"] =
            static_cast<double>(changedPixels) / static_cast<double>(frames.size());
    state.SetLabel(app.surface->description());
}

BENCHMARK_CAPTURE(BM_PadFrameWhileTheFingerMoves, cpu_one_point, engine::RenderSurface::Backend::Cpu, "4")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_PadFrameWhileTheFingerMoves, cpu_nine_points, engine::RenderSurface::Backend::Cpu,
                  "012587634")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_PadFrameWhileTheFingerMoves, gl_nine_points, engine::RenderSurface::Backend::Accelerated,
                  "012587634")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
