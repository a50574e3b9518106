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
#include "core/screens/wealth/TradeRecord.h"
#include "engine/app/Runner.h"
#include "engine/base/Log.h"
#include "engine/render/RenderSurface.h"
#include "engine/scene/Scene.h"
#include "host/driver/AppDriver.h"

namespace {

constexpr float kFrame = 1.0f / 60;
// One gesture a second: a finger drags the list for 10 frames, lifts (a fling follows) and the list
// runs on for the rest of the second; the next gesture goes the other way.
constexpr int kGestureFrames = 60;
constexpr int kDragFrames = 10;
constexpr float kDragStep = 60;

// Ten movements numbered from `first`, as the tour's answers: no check value.
std::string tenTrades(int first) {
    std::string body;
    for (int i = first; i < first + 10; ++i) {
        body += body.empty() ? "[" : ",";
        body += R"({"tradeType":"买入90天产品","tradeTime":"2026-12-20 10:00:00","tradeAmt":"-)" +
                std::to_string(1000 + i) + R"(.00","tradeStatus":"","isRed":")" + (i % 4 == 0 ? "Y" : "N") +
                R"("})";
    }
    return R"({"code":101,"cVal":"","body":)" + body + "]}";
}

// The app at 1080x1920 on the trade records with `rows` rows loaded, the list halfway down.
struct LoadedList {
    std::unique_ptr<engine::RenderSurface> surface;
    std::unique_ptr<testing_support::AppDriver> driver;
    tolvar::TradeRecord* screen = nullptr;
    int frame = 0;
    int touchId = 1;

    LoadedList(int rows, bool drawing) {
        engine::setLogSink([](const std::string&) {});
        testing_support::DriverSettings settings;
        settings.windowSize = {1080, 1920};
        settings.assetRoot = TOLVAR_BENCH_ASSETS;
        if (drawing) {
            surface = engine::RenderSurface::createHeadless(settings.windowSize,
                                                            engine::RenderSurface::Backend::Cpu);
            settings.screen = surface.get();
        }
        driver = std::make_unique<testing_support::AppDriver>(settings);
        tolvar::ZKManager::destroyInstance();
        tolvar::ZKDATA::getInvestInfo().clear();
        if (!driver->boot(tolvar::createAppDelegate())) return;
        driver->pump(2.5);
        if (!driver->answer("/dyh/invest_money.bl", 200, R"({"code":101,"cVal":"","body":[]})")) return;
        tolvar::ZKDATA::setMobileNo("13800138000");
        tolvar::ZKDATA::setUserNm("TV3k9d2x7q1m");
        tolvar::ZKManager::getInstance()->getZKMain()->pushLayer(tolvar::ZKID_TRADE_RECORD,
                                                                 engine::Value::null(), false);
        driver->pump(0.5);
        auto* records =
            dynamic_cast<tolvar::TradeRecord*>(tolvar::ZKManager::getInstance()->getZKMain()->getCurLayer());
        if (records == nullptr) return;
        for (int page = 0; page * 10 < rows; ++page) {
            if (page > 0) records->pullEventCallback(tolvar::ZKScrollView::PULL_LOAD);
            if (!driver->answer("/user/tradeList.bl", 200, tenTrades(page * 10))) return;
            driver->pumpFrames(1);
        }
        if (records->getList().getRowCount() != rows) return;
        tolvar::ZKScrollView* view = records->getList().getView();
        const float height = view->getInnerContainerSize().height;
        view->jumpToDestY(-(height - view->getContentSize().height) / 2);
        driver->pump(0.5);
        screen = records;
    }

    ~LoadedList() {
        tolvar::ZKManager::destroyInstance();
        driver.reset();
        engine::setLogSink({});
    }

    // The finger's part of this frame, then the frame itself.
    void step() {
        const int phase = frame % kGestureFrames;
        const float direction = (frame / kGestureFrames) % 2 == 0 ? 1.0f : -1.0f;
        // Window pixels, y down; the list's middle.
        const float x = 540;
        const float y = 1000 - direction * kDragStep * static_cast<float>(phase);
        engine::Runner& runner = engine::Runner::shared();
        if (phase == 0) {
            runner.touchBegan(touchId, x, y);
        } else if (phase < kDragFrames) {
            runner.touchMoved(touchId, x, y);
        } else if (phase == kDragFrames) {
            runner.touchEnded(touchId++, x, y);
        }
        runner.step(kFrame);
        ++frame;
    }
};

void reportMedian(benchmark::State& state, std::vector<double>& frames) {
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames.empty() ? 0 : frames[frames.size() / 2] * 1000;
}

// Each iteration is one frame of the gesture cycle; drawing reads one pixel back so the frame is done.
void BM_TradeListDragAndFling(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const bool drawing = state.range(1) != 0;
    LoadedList list(rows, drawing);
    if (list.screen == nullptr || (drawing && list.surface == nullptr)) {
        state.SkipWithError("the trade records did not come up with their rows");
        return;
    }
    engine::Scene& scene = *list.driver->scene();
    if (drawing) list.surface->present(scene);
    std::vector<double> frames;
    tolvar::ZKScrollView* view = list.screen->getList().getView();
    double moved = 0;
    for (auto _ : state) {
        const float before = view->getContentBottom();
        const auto start = std::chrono::steady_clock::now();
        list.step();
        if (drawing) {
            list.surface->present(scene);
            benchmark::DoNotOptimize(list.surface->readPixel(540, 960));
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        frames.push_back(took.count());
        moved += std::abs(view->getContentBottom() - before);
    }
    reportMedian(state, frames);
    // How far the list moved per frame on average, so a run that moves nothing shows.
    state.counters["moved_px"] = frames.empty() ? 0 : moved / static_cast<double>(frames.size());
    state.SetLabel(std::to_string(rows) + " rows" + (drawing ? ", " + list.surface->description() : ""));
}

// 100 and 1,000 rows side by side in one run, update alone and with drawing.
BENCHMARK(BM_TradeListDragAndFling)
    ->ArgsProduct({{100, 1000}, {0}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(6000);
BENCHMARK(BM_TradeListDragAndFling)
    ->ArgsProduct({{100, 1000}, {1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

}  // namespace
