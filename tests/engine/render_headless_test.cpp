/*
 * Draws small scenes without a visible window and compares chosen pixels with colours worked out
 * by hand. The parameterised tests run once on the CPU compositor and once on the accelerated
 * backend, each with a new surface from SetUp(), and one also draws its scene with SDL's software
 * renderer. A test builds a scene, render() presents it and reads the frame back, and at() looks
 * up points counted from the bottom-left. The later tests cover screenshots, window resizing and
 * the lifetime of uploaded textures.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <filesystem>
#include <memory>

#include "engine/base/AssetPaths.h"
#include "engine/base/Retained.h"
#include "engine/render/RenderSurface.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ShapeNode.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "scene_fixtures.h"

namespace engine {
namespace {

using testing::TempAssets;

constexpr int kWidth = 200;
constexpr int kHeight = 160;

// Asks the renderer to cut children to this node's content box.
class ClipNode : public Node {
  public:
    static ClipNode* create() { return createInitialized<ClipNode>(); }
    bool clipsChildren() const override { return true; }
};

// Every pixel test runs on the CPU compositor (what headless frames use) and on GL.
class RenderHeadlessTest : public ::testing::TestWithParam<RenderSurface::Backend> {
  protected:
    // A new surface for each test keeps uploads and frames from leaking between tests. If none can
    // be created, the assertion here stops the test before its body would use a null surface.
    void SetUp() override {
        surface_ = RenderSurface::createHeadless({kWidth, kHeight}, GetParam());
        ASSERT_NE(surface_, nullptr);
    }

    // Draws the scene and returns the pixel at scene point (x, y) (y up from the bottom).
    FrameImage render(Scene& scene) {
        surface_->present(scene);
        return surface_->readFrame();
    }
    // Turns the scene's upward y into a row counted from the top: y = 0 is row 159 and y = 159 is
    // row 0.
    static Rgba at(const FrameImage& frame, int x, int y) { return frame.pixel(x, kHeight - 1 - y); }

    std::unique_ptr<RenderSurface> surface_;
    TempAssets assets;
};

// Gives the instances readable names in place of numbers. The names must be unique and made of
// letters, digits or underscores.
std::string backendLabel(const ::testing::TestParamInfo<RenderSurface::Backend>& info) {
    return info.param == RenderSurface::Backend::Cpu ? "Cpu" : "Gl";
}

// Compares colour only, not alpha. The backends may round a blended channel differently, which the
// tolerance absorbs.
void expectColor(Rgba actual, Rgba expected, int tolerance = 2) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

TEST(RenderBackendTest, HeadlessFramesAreTheCpuCompositorsWithGlAndSdlSoftwareOnRequest) {
    EXPECT_EQ(RenderSurface::headlessBackend(), RenderSurface::Backend::Cpu);
    auto byDefault = RenderSurface::createHeadless({20, 20});
    ASSERT_TRUE(byDefault);
    EXPECT_EQ(byDefault->backendName(), "cpu");
    auto gl = RenderSurface::createHeadless({20, 20}, RenderSurface::Backend::Accelerated);
    ASSERT_TRUE(gl);
    // The accelerated backend's exact name is left open; it must only be neither of the other two,
    // which would mean a silent fallback.
    EXPECT_NE(gl->backendName(), "cpu");
    EXPECT_NE(gl->backendName(), "software");
    auto software = RenderSurface::createHeadless({20, 20}, RenderSurface::Backend::Software);
    ASSERT_TRUE(software);
    EXPECT_EQ(software->backendName(), "software");
    // A surface without width cannot exist, and the failure is reported as a null pointer.
    for (RenderSurface::Backend backend : {RenderSurface::Backend::Cpu, RenderSurface::Backend::Accelerated})
        EXPECT_EQ(RenderSurface::createHeadless({0, 10}, backend), nullptr);
}

TEST_P(RenderHeadlessTest, ColourLayersTintedFadedSpritesAndClipsShowTheirPixelsOnBothBackends) {
    Retained<Scene> scene = Scene::create({kWidth, kHeight});
    scene->addChild(ColorLayer::create({0, 0, 255, 255}, kWidth, kHeight));
    // Later children are drawn over earlier ones, so red covers the blue. It fills columns 0 to 49
    // and rows 0 to 39, which makes (49, 39) its last pixel.
    scene->addChild(ColorLayer::create({255, 0, 0, 255}, 50, 40));  // bottom-left corner
    Sprite* sprite = Sprite::create(assets.writeSolidPicture("white.png", 20, 20, {255, 255, 255, 255}));
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(150, 100);
    // The tint multiplies the picture: white times green is green. At opacity 128 over blue this
    // gives 255 * 128 / 255 = 128 green and 127 blue.
    sprite->setColor({0, 255, 0});
    sprite->setOpacity(128);
    scene->addChild(sprite);
    ClipNode* clip = ClipNode::create();
    // The clip shows x from 60 to 90 and y from 0 to 30. Its child spans 50 to 150 and -10 to 90,
    // so without clipping the samples at (100, 15) and (75, 40) would be yellow instead of blue.
    clip->setPosition(60, 0);
    clip->setContentSize({30, 30});
    ColorLayer* clipped = ColorLayer::create({255, 255, 0, 255}, 100, 100);
    clipped->setPosition(-10, -10);
    clip->addChild(clipped);
    scene->addChild(clip);

    // The same scene object is drawn by a second renderer, so one table of samples judges both
    // frames.
    auto software = RenderSurface::createHeadless({kWidth, kHeight}, RenderSurface::Backend::Software);
    ASSERT_TRUE(software);
    software->present(*scene);
    const FrameImage frames[] = {render(*scene), software->readFrame()};
    struct Sample {
        const char* what;
        int x, y;
        Rgba color;
    };
    const Sample samples[] = {
        {"background", 120, 150, {0, 0, 255, 255}},
        {"red layer at the bottom-left", 2, 2, {255, 0, 0, 255}},
        {"red layer's top edge, inside", 49, 39, {255, 0, 0, 255}},
        {"just above the red layer", 10, 41, {0, 0, 255, 255}},
        {"tinted half-faded sprite over blue", 150, 100, {0, 128, 127, 255}},
        {"beside the sprite", 162, 100, {0, 0, 255, 255}},
        {"inside the clip", 75, 15, {255, 255, 0, 255}},
        {"clipped away", 100, 15, {0, 0, 255, 255}},
        {"clipped away above", 75, 40, {0, 0, 255, 255}},
    };
    for (const FrameImage& frame : frames) {
        // The first frame came from the backend under test, the second from the software renderer;
        // comparing addresses tells which one a failure belongs to.
        SCOPED_TRACE(&frame == &frames[0] ? surface_->backendName() : "software");
        for (const Sample& s : samples) {
            SCOPED_TRACE(s.what);
            expectColor(at(frame, s.x, s.y), s.color);
        }
    }
}

// Fully opaque pictures at full opacity are drawn without blending; anything with transparency,
// or the same picture faded, must still blend, also when both uses fall in one frame.
TEST_P(RenderHeadlessTest, OpaquePicturesCoverWhileTransparentOrFadedOnesBlend) {
    const std::string solid = assets.writeSolidPicture("solid.png", 20, 20, {255, 255, 255, 255});
    // The transparent half is white too. Drawn without blending it would show as white, so the
    // blue expected there proves that alpha was used.
    const std::string holed = assets.writePicture("holed.png", 20, 20, [](int x, int) {
        return x < 10 ? Rgba{255, 255, 255, 255} : Rgba{255, 255, 255, 0};
    });
    Retained<Texture> solidTexture = Texture::createFromFile(resolveAssetPath(solid));
    Retained<Texture> holedTexture = Texture::createFromFile(resolveAssetPath(holed));
    ASSERT_TRUE(solidTexture && holedTexture);
    // Opacity is a property of the whole picture: transparent pixels in one half are enough to
    // make it false.
    EXPECT_TRUE(solidTexture->isOpaque());
    EXPECT_FALSE(holedTexture->isOpaque());

    Retained<Scene> scene = Scene::create({kWidth, kHeight});
    scene->addChild(ColorLayer::create({0, 0, 255, 255}, kWidth, kHeight));
    const struct {
        // Only a reference is kept, so the two path strings above must outlive this table.
        const std::string& file;
        Vec2 at;
        std::uint8_t opacity;
    } sprites[] = {{solid, {30, 30}, 255}, {solid, {70, 30}, 128}, {holed, {110, 30}, 255}};
    // The opaque file appears first at full and then at half opacity, so a blend mode chosen once
    // per texture would get one of the two wrong.
    for (const auto& s : sprites) {
        Sprite* sprite = Sprite::create(s.file);
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(s.at);
        sprite->setOpacity(s.opacity);
        scene->addChild(sprite);
    }
    const FrameImage frame = render(*scene);
    expectColor(at(frame, 30, 30), {255, 255, 255, 255});
    // White at 128 over blue: red and green rise from 0 to 128, and blue stays at 255 because both
    // colours have it in full.
    expectColor(at(frame, 70, 30), {128, 128, 255, 255});
    // This sprite spans 100 to 120, so 105 is in its opaque half and 115 in its transparent one.
    expectColor(at(frame, 105, 30), {255, 255, 255, 255});
    expectColor(at(frame, 115, 30), {0, 0, 255, 255});
}

TEST_P(RenderHeadlessTest, FlippedSpritesGradientsAndLinesDrawWhereExpected) {
    Retained<Scene> scene = Scene::create({kWidth, kHeight});
    // The first colour is at the top and the second at the bottom. The gradient covers only the
    // left 100 columns; the shapes to the right stand on the black background.
    scene->addChild(GradientLayer::create({255, 255, 255, 255}, {0, 0, 0, 255}, {100, kHeight}));
    // Top half red, bottom half green; flipped, green is on top.
    Sprite* sprite = Sprite::create(assets.writePicture("halves.png", 20, 20, [](int, int y) {
        return y < 10 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
    }));
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(150, 40);
    scene->addChild(sprite);
    // Both sprites share one texture, so the flip has to apply to this sprite alone and leave the
    // first as it was.
    Sprite* flipped = Sprite::createFromTexture(sprite->getTexture());
    flipped->setPosition(150, 100);
    flipped->setFlippedY(true);
    scene->addChild(flipped);
    ShapeNode* lines = ShapeNode::create();
    // The 4 is the distance from the middle line to the edge: 3 beyond the end is still inside the
    // round cap, while 6 above the line is outside.
    lines->drawSegment({110, 140}, {190, 140}, 4, {255, 0, 255, 255});
    scene->addChild(lines);

    const FrameImage frame = render(*scene);
    expectColor(at(frame, 50, kHeight - 1), {255, 255, 255, 255}, 3);
    expectColor(at(frame, 50, 0), {0, 0, 0, 255}, 3);
    // Halfway up, the colour depends on which side of the middle the row falls, hence the wider
    // tolerance.
    expectColor(at(frame, 50, kHeight / 2), {128, 128, 128, 255}, 4);
    // The sprite covers y from 30 to 50, so 45 is in its red top half and 35 in the green one. The
    // flipped sprite, 60 higher, must show the reverse.
    expectColor(at(frame, 150, 45), {255, 0, 0, 255});
    expectColor(at(frame, 150, 35), {0, 255, 0, 255});
    expectColor(at(frame, 150, 105), {0, 255, 0, 255});
    expectColor(at(frame, 150, 95), {255, 0, 0, 255});
    expectColor(at(frame, 150, 140), {255, 0, 255, 255});
    expectColor(at(frame, 107, 140), {255, 0, 255, 255});  // the round cap beyond the end
    expectColor(at(frame, 150, 146), {0, 0, 0, 255});
}

TEST_P(RenderHeadlessTest, NineSliceCornersKeepTheirSizeAtEveryContentSize) {
    // 30x30: 10-pixel corners red, edges green, middle blue.
    const std::string file = assets.writePicture("panel.png", 30, 30, [](int x, int y) {
        // Marks the outer thirds in each direction. A pixel that is outer in both is a corner, in
        // one an edge, and in neither the middle.
        const bool edgeX = x < 10 || x >= 20;
        const bool edgeY = y < 10 || y >= 20;
        if (edgeX && edgeY) return Rgba{255, 0, 0, 255};
        if (edgeX || edgeY) return Rgba{0, 255, 0, 255};
        return Rgba{0, 0, 255, 255};
    });
    struct Case {
        Size size;
        Vec2 position;  // a fraction of a pixel off still lands on whole pixels, in one piece
    };
    // The sizes cover no stretching at all, mostly one direction, and both. The fractional
    // positions, such as (5.4, 4.7) and (4.6, 5.2), all round to (5, 5), so the expectations below
    // can start from 5 each time.
    const Case cases[] = {
        {{30, 30}, {5, 5}}, {{100, 40}, {5, 5}}, {{60, 120}, {5.4f, 4.7f}}, {{180, 150}, {4.6f, 5.2f}}};
    for (const Case& c : cases) {
        const Size& size = c.size;
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        Retained<Scene> scene = Scene::create({kWidth, kHeight});
        NineSliceSprite* panel = NineSliceSprite::create(file);
        ASSERT_NE(panel, nullptr);
        // Without given insets the 30-pixel picture is cut into thirds of 10.
        EXPECT_EQ(panel->getInsets(), Rect(10, 10, 10, 10));
        // With the anchor at the bottom-left, the position is the panel's corner and not its
        // middle.
        panel->setAnchorPoint({0, 0});
        panel->setPosition(c.position);
        panel->setContentSize(size);
        scene->addChild(panel);
        const FrameImage frame = render(*scene);
        // The last column and row still covered: for a width of 100, 5 + 100 - 1 = 104.
        const int right = 5 + static_cast<int>(size.width) - 1;
        const int top = 5 + static_cast<int>(size.height) - 1;
        const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
        // Corner pixels stay red exactly 10 pixels in from each side, then the edge starts.
        for (auto [x, y] :
             {std::pair{5, 5}, {14, 14}, {right, top}, {right - 9, top - 9}, {5, top}, {right, 5}})
            expectColor(at(frame, x, y), red);
        expectColor(at(frame, 15, 5), green);
        expectColor(at(frame, 5, 15), green);
        // At a width of 100 the right corner takes columns 95 to 104, so 94 is the first one of
        // the edge. A corner stretched with the panel would still be red here.
        expectColor(at(frame, right - 10, top), green);
        expectColor(at(frame, 5 + static_cast<int>(size.width) / 2, 5 + static_cast<int>(size.height) / 2),
                    blue);
        // One pixel beyond the corner in both directions must be untouched background, so rounding
        // has not made the panel larger.
        expectColor(at(frame, right + 1, top + 1), {0, 0, 0, 255});
        // No seams and no colour carried across a cut: every pixel is one of the three colours.
        int mixed = 0;
        for (int y = 5; y <= top; ++y) {
            for (int x = 5; x <= right; ++x) {
                const Rgba p = at(frame, x, y);
                // With red and green each 0 or 255 and a sum of 255, only the three pure colours
                // pass. A blend such as (128, 127, 0) has the right sum but fails on red. There is
                // no tolerance, so the slightest filtering across a cut is counted.
                if (p.r + p.g + p.b != 255 || (p.r != 0 && p.r != 255) || (p.g != 0 && p.g != 255)) ++mixed;
            }
        }
        EXPECT_EQ(mixed, 0);
    }
    NineSliceSprite* custom = NineSliceSprite::create(file, {4, 6, 20, 10});
    EXPECT_EQ(custom->getInsets(), Rect(4, 6, 20, 10));
}

TEST_P(RenderHeadlessTest, ScreenshotsAreWrittenAndTheSameSceneGivesTheSamePixels) {
    // Called twice, it builds equal scenes from new objects. The raw pointer is wrapped on return,
    // before any drain, so the scene survives when the pool lets go.
    auto makeScene = [this] {
        Scene* scene = Scene::create({kWidth, kHeight});
        scene->addChild(GradientLayer::create({240, 240, 240, 255}, {234, 73, 64, 255}, {kWidth, kHeight}));
        Label* label = Label::create("中文 Tolvar", "font/Microsoft YaHei.ttf", 24);
        label->setPosition(100, 80);
        label->setColor({20, 20, 20});
        scene->addChild(label);
        Sprite* sprite = Sprite::create(assets.writeSolidPicture("dot.png", 9, 9, {255, 114, 0, 255}));
        // Fractions in the position and a scale of 2.7 make the result depend on filtering and
        // rounding, which have to repeat exactly.
        sprite->setPosition(30.5f, 30.25f);
        sprite->setScale(2.7f);
        sprite->setOpacity(200);
        scene->addChild(sprite);
        return Retained<Scene>(scene);
    };
    const std::string path = (assets.root() / "shot.png").string();
    Retained<Scene> first = makeScene();
    surface_->present(*first);
    ASSERT_TRUE(surface_->saveScreenshot(path));
    const FrameImage firstFrame = surface_->readFrame();
    // A leftover temporary file would mean that the save did not finish cleanly.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // A scene built again from nothing, with nothing cached.
    ReleasePool::shared().drain();
    // The pool was drained just above, so this drops the hold on the first scene. Its pictures are
    // then released by the scene and the cache, and the second scene has to load them again.
    first = nullptr;
    TextureCache::shared().dropAll();
    Retained<Scene> second = makeScene();
    surface_->present(*second);
    const FrameImage secondFrame = surface_->readFrame();
    EXPECT_EQ(firstFrame.rgba, secondFrame.rgba);

    SDL_Surface* saved = IMG_Load(path.c_str());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->w, kWidth);
    EXPECT_EQ(saved->h, kHeight);
    // RGBA32 means the byte order red, green, blue, alpha on any machine, the order in which the
    // frame is compared.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(saved, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
    // Each row is 200 * 4 = 800 bytes with no padding, so the picture can be copied as one run of
    // 128000 bytes.
    const std::vector<std::uint8_t> fromFile(bytes, bytes + firstFrame.rgba.size());
    EXPECT_EQ(fromFile, firstFrame.rgba);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(saved);
}

TEST_P(RenderHeadlessTest, AWindowKeepsItsLastFrameReadableAndFollowsItsSize) {
    SDL_Window* window = SDL_CreateWindow("window", 0, 0, 64, 48, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    ASSERT_NE(window, nullptr);
    {
        const RendererChoice choice =
            GetParam() == RenderSurface::Backend::Cpu ? RendererChoice::Cpu : RendererChoice::Gl;
        // The surface and the scene live in this inner block so that they are destroyed before the
        // window they draw to.
        auto windowed = RenderSurface::createWindowed(window, choice);
        ASSERT_TRUE(windowed);
        // Comparing two truth values checks both directions: the CPU choice must give the CPU
        // backend, and the GL choice must not.
        EXPECT_EQ(windowed->backendName() == "cpu", GetParam() == RenderSurface::Backend::Cpu);
        Retained<Scene> scene = Scene::create({64, 48});
        // Green fills the left 32 of 64 columns; the rest stays the black background.
        scene->addChild(ColorLayer::create({0, 255, 0, 255}, 32, 48));
        windowed->present(*scene);
        windowed->present(*scene);  // shown twice: what is read is still this frame
        FrameImage frame = windowed->readFrame();
        ASSERT_EQ(frame.width, 64);
        ASSERT_EQ(frame.height, 48);
        expectColor(frame.pixel(5, 5), {0, 255, 0, 255});
        expectColor(frame.pixel(60, 40), {0, 0, 0, 255});

        // The surface takes up the new size at the next present(), so the frame is read only after
        // drawing again.
        SDL_SetWindowSize(window, 80, 40);
        windowed->present(*scene);
        frame = windowed->readFrame();
        EXPECT_EQ(frame.width, 80);
        EXPECT_EQ(frame.height, 40);
        // Row 35 exists in the new height of 40 and must still show the green layer.
        expectColor(frame.pixel(5, 35), {0, 255, 0, 255});
    }
    SDL_DestroyWindow(window);
    EXPECT_EQ(RenderSurface::createWindowed(nullptr), nullptr);
}

TEST_P(RenderHeadlessTest, UploadedTexturesGoWhenTheirTextureDies) {
    // Counts are compared with this starting value, so the test does not depend on what the
    // surface already holds.
    const std::size_t before = surface_->uploadedTextureCount();
    {
        Retained<Scene> scene = Scene::create({kWidth, kHeight});
        Texture* texture =
            Texture::createFromFile(resolveAssetPath(assets.writeSolidPicture("t.png", 4, 4, {})));
        ASSERT_NE(texture, nullptr);
        // Two sprites with one texture show that uploads are counted per texture and not per use.
        scene->addChild(Sprite::createFromTexture(texture));
        scene->addChild(Sprite::createFromTexture(texture));
        surface_->present(*scene);
        EXPECT_EQ(surface_->uploadedTextureCount(), before + 1) << "one upload per texture";
        // A second frame must reuse the upload.
        surface_->present(*scene);
        EXPECT_EQ(surface_->uploadedTextureCount(), before + 1);
        // Gives up the pool's holds while the scene is still alive. The scene is then the last
        // owner, and the end of the block frees it, its sprites and their texture, which must also
        // remove the upload.
        ReleasePool::shared().drain();
    }
    EXPECT_EQ(surface_->uploadedTextureCount(), before);
}

// Runs each TEST_P above once per listed backend. A backend added here also needs its own name in
// backendLabel(), which calls everything but Cpu "Gl".
INSTANTIATE_TEST_SUITE_P(Backends, RenderHeadlessTest,
                         ::testing::Values(RenderSurface::Backend::Cpu, RenderSurface::Backend::Accelerated),
                         backendLabel);

}  // namespace
}  // namespace engine
