#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/base/AssetPaths.h"
#include "engine/base/ReleasePool.h"
#include "engine/base/Retained.h"
#include "engine/render/CpuSurface.h"
#include "engine/render/RenderSurface.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

constexpr Size kScreen{1080, 1920};

// Pictures drawn here and the fonts linked in, so the figures do not depend on the shipped artwork.
class BenchAssets {
  public:
    BenchAssets() {
        root_ =
            std::filesystem::temp_directory_path() / ("tolvar_render_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "img");
        std::filesystem::create_directories(root_ / "font");
        std::error_code ignored;
        std::filesystem::create_symlink("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                        root_ / "font" / "Microsoft YaHei.ttf", ignored);
        setAssetRoot(root_.string());
        for (int i = 0; i < 3; ++i)
            writeDisc("disc" + std::to_string(i) + ".png", 120, i);
        writePanel("panel.png", 60);
    }
    ~BenchAssets() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

  private:
    // Takes over the surface and frees it, so the caller must not use it afterwards.
    void save(SDL_Surface* surface, const std::string& name) {
        IMG_SavePNG(surface, (root_ / "img" / name).c_str());
        SDL_FreeSurface(surface);
    }
    void writeDisc(const std::string& name, int size, int variant) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const float dx = static_cast<float>(x) - size / 2.0f,
                            dy = static_cast<float>(y) - size / 2.0f;
                // Compares squared distances, which saves the root. At size 120 the limit is
                // 3,600: the corner pixel (0, 0) has 60 * 60 * 2 = 7,200 and becomes transparent.
                const bool inside = dx * dx + dy * dy < size * size / 4.0f;
                // Rows are pitch bytes apart, which may be more than four times the width. RGBA32
                // stores red, green, blue and alpha in that byte order on any machine.
                auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
                p[0] = static_cast<Uint8>(200 + 20 * variant);
                // At size 120 the largest value is 119 * 2 = 238, which still fits in a byte; a
                // picture wider than 128 would wrap around.
                p[1] = static_cast<Uint8>(x * 2);
                p[2] = static_cast<Uint8>(y * 2);
                p[3] = inside ? 255 : 0;
            }
        }
        save(s, name);
    }
    void writePanel(const std::string& name, int size) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 234, 73, 64, 255));
        // Leaves a border four pixels wide: at size 60 the white inside is 52 by 52.
        const SDL_Rect inner{4, 4, size - 8, size - 8};
        SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, 255, 255, 255, 255));
        save(s, name);
    }
    std::filesystem::path root_;
};

Retained<Scene> buildBusyScene() {
    // The fixed seed makes the scene repeat from run to run, so that timings of the same build can
    // be compared.
    std::mt19937 random(20240601);
    auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    // Retained holds the scene through the drain at the end of this function and hands it to the
    // caller alive.
    Retained<Scene> scene = Scene::create(kScreen);
    scene->addChild(ColorLayer::create({241, 241, 241, 255}, kScreen.width, kScreen.height));
    for (int i = 0; i < 300; ++i) {
        Sprite* sprite = Sprite::create("img/disc" + std::to_string(i % 3) + ".png");
        sprite->setPosition(uniform(0, kScreen.width), uniform(0, kScreen.height));
        sprite->setScale(uniform(0.5f, 1.0f));
        sprite->setColor({static_cast<std::uint8_t>(uniform(100, 255)),
                          static_cast<std::uint8_t>(uniform(100, 255)),
                          static_cast<std::uint8_t>(uniform(100, 255))});
        // Opacity stays between 90 and 230, so each disc has to be blended with what lies under
        // it.
        sprite->setOpacity(static_cast<std::uint8_t>(uniform(90, 230)));
        scene->addChild(sprite);
    }
    for (int i = 0; i < 100; ++i) {
        static const char* const kTexts[] = {"账户余额", "累计收益", "立即投资",
                                             "体验金",   "交易记录", "银行卡"};
        // The number differs for each i, so no two labels share a text, although the words repeat
        // after six.
        Label* label = Label::create(std::string(kTexts[i % 6]) + " " + std::to_string(i * 37),
                                     "font/Microsoft YaHei.ttf", uniform(30, 48));
        label->setPosition(uniform(200, 880), uniform(0, kScreen.height));
        label->setColor({51, 51, 51});
        scene->addChild(label);
    }
    for (int i = 0; i < 10; ++i) {
        NineSliceSprite* panel = NineSliceSprite::create("img/panel.png");
        panel->setContentSize({uniform(300, 1000), uniform(120, 400)});
        panel->setPosition(uniform(300, 780), uniform(200, 1700));
        scene->addChild(panel, -1);
    }
    // No frame loop empties the pool here. The drain has to follow the last addChild(), when the
    // scene holds its nodes itself.
    ReleasePool::shared().drain();
    return scene;
}

Retained<Scene> buildFillScene() {
    Retained<Scene> scene = Scene::create(kScreen);
    // One opaque colour over the whole screen, so the figure shows the plain cost of filling
    // pixels, without pictures or text.
    scene->addChild(ColorLayer::create({234, 73, 64, 255}, kScreen.width, kScreen.height));
    ReleasePool::shared().drain();
    return scene;
}

std::unique_ptr<RenderSurface> makeSurface(RenderSurface::Backend backend) {
    if (backend != RenderSurface::Backend::Cpu) return RenderSurface::createHeadless(kScreen, backend);
    // The same scene every frame: damage tracking would find nothing to draw, so it is off here.
    std::unique_ptr<CpuSurface> cpu = CpuSurface::createHeadless(kScreen);
    // The switch belongs to CpuSurface, which is why this backend is created through its own class
    // and not through RenderSurface.
    cpu->setDamageTracking(false);
    return cpu;
}

// One frame = drawing the tree and waiting until its pixels are there (reading one back).
void renderFrames(benchmark::State& state, RenderSurface::Backend backend, Retained<Scene> (*build)()) {
    // Declared first and so destroyed last: the picture folder is still there while the surface
    // and the scene exist.
    BenchAssets assets;
    auto surface = makeSurface(backend);
    // Without a renderer the run ends as an error and does not report a time.
    if (!surface) {
        state.SkipWithError("no headless renderer");
        return;
    }
    Retained<Scene> scene = build();
    surface->present(*scene);  // uploads textures and renders labels once
    surface->readPixel(0, 0);
    std::vector<double> frames;
    for (auto _ : state) {
        // The clock covers the draw and the read-back; storing the sample comes after it has
        // stopped. With manual time, each iteration has to set its own.
        const auto start = std::chrono::steady_clock::now();
        surface->present(*scene);
        benchmark::DoNotOptimize(surface->readPixel(540, 960));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        frames.push_back(took.count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames.empty() ? 0 : frames[frames.size() / 2] * 1000;
    state.SetLabel(surface->description());
}

void BM_BusySceneCpuCompositor(benchmark::State& state) {
    renderFrames(state, RenderSurface::Backend::Cpu, buildBusyScene);
}
void BM_BusySceneHeadlessAccelerated(benchmark::State& state) {
    renderFrames(state, RenderSurface::Backend::Accelerated, buildBusyScene);
}
void BM_BusySceneSoftwareRenderer(benchmark::State& state) {
    renderFrames(state, RenderSurface::Backend::Software, buildBusyScene);
}
void BM_FullFrameFillCpuCompositor(benchmark::State& state) {
    renderFrames(state, RenderSurface::Backend::Cpu, buildFillScene);
}
void BM_FullFrameFillHeadlessAccelerated(benchmark::State& state) {
    renderFrames(state, RenderSurface::Backend::Accelerated, buildFillScene);
}

// A toast fading over the busy scene: each frame only its box changes, and damage tracking redraws
// just that box. The frame includes walking the whole scene and comparing it with the last one.
void BM_ToastFadeOverBusySceneCpuDamage(benchmark::State& state) {
    BenchAssets assets;
    std::unique_ptr<CpuSurface> surface = CpuSurface::createHeadless(kScreen);
    Retained<Scene> scene = buildBusyScene();
    ColorLayer* panel = ColorLayer::create({0, 0, 0, 200}, 640, 120);
    // A box of 640 by 120 placed at (220, 300) has its middle at (540, 360), which is where the
    // text goes.
    panel->setPosition(220, 300);
    scene->addChild(panel, 10);
    Label* text = Label::create("交易密码错误，请重新输入", "font/Microsoft YaHei.ttf", 40);
    text->setPosition(540, 360);
    text->setColor({255, 255, 255});
    scene->addChild(text, 11);
    surface->present(*scene);
    std::vector<double> frames;
    long long changedPixels = 0;
    int step = 0;
    for (auto _ : state) {
        // Runs from 255 down to 129 in steps of 2 and jumps back to 255 at step 64. Two frames in
        // a row never have the same opacity, so there is a change to draw each time.
        const auto opacity = static_cast<std::uint8_t>(255 - (step++ % 64) * 2);
        const auto start = std::chrono::steady_clock::now();
        panel->setOpacity(opacity);
        text->setOpacity(opacity);
        surface->present(*scene);
        benchmark::DoNotOptimize(surface->readPixel(540, 360));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        frames.push_back(took.count());
        // Overwritten in each pass, so changed_px gives the area of the last frame, not an
        // average.
        changedPixels = surface->lastChange().area();
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames.empty() ? 0 : frames[frames.size() / 2] * 1000;
    state.counters["changed_px"] = static_cast<double>(changedPixels);
    state.SetLabel(surface->description());
}

// Side by side in one run: the CPU compositor, off-screen GL and SDL's software renderer.
BENCHMARK(BM_BusySceneCpuCompositor)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BusySceneHeadlessAccelerated)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BusySceneSoftwareRenderer)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FullFrameFillCpuCompositor)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FullFrameFillHeadlessAccelerated)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Draws the same busy scene as BM_BusySceneCpuCompositor, which has damage tracking off, so the
// two figures show what tracking saves.
BENCHMARK(BM_ToastFadeOverBusySceneCpuDamage)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace engine
