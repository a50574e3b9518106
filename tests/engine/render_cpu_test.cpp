/*
 * Checks that the CPU compositor's shortcuts do not change the picture. One crowded scene is drawn
 * with different thread counts, then step by step with damage tracking against full redraws, and
 * those frames must match byte for byte. Smaller scenes check the cache of prepared images and the
 * placement of turned pictures at chosen pixels. In each test the scene is built or changed first,
 * present() draws it, and readFrame() then returns the pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <vector>

#include "engine/base/AssetPaths.h"
#include "engine/base/Retained.h"
#include "engine/render/BandWorkers.h"
#include "engine/render/CpuSurface.h"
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

constexpr int kWidth = 240;
constexpr int kHeight = 320;

// Cuts its children to its own content box, which a plain Node is not asked to do here.
class ClipNode : public Node {
  public:
    static ClipNode* create() { return createInitialized<ClipNode>(); }
    bool clipsChildren() const override { return true; }
};

// Draws its texture and a square turned by `degrees` about the node's origin: the scene graph has
// no rotation of its own, but the canvas takes any transform.
class TurnedPicture : public Node {
  public:
    // The texture and angle are set after the node is created, so it cannot be drawn before this
    // function returns. The node holds the texture itself, and the caller may let go of its own
    // hold.
    static TurnedPicture* create(Texture* texture, float degrees) {
        TurnedPicture* node = createInitialized<TurnedPicture>();
        node->texture_ = texture;
        node->degrees_ = degrees;
        return node;
    }
    void draw(Canvas& canvas, const DrawState& state) override {
        const float radians = degrees_ * std::numbers::pi_v<float> / 180;
        // The first pair is where the x axis goes and the second where the y axis goes. At 90
        // degrees they are (0, 1) and (-1, 0): right turns to up, and up turns to left.
        const Transform turn{
            std::cos(radians), std::sin(radians), -std::sin(radians), std::cos(radians), 0, 0};
        // The turn is applied first and the node's place in the scene second, so the picture turns
        // about the node's origin and not about the scene's corner.
        const Transform toWorld = state.toWorld * turn;
        const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
        // The target box starts at minus half the size, which puts the picture's middle on the
        // origin.
        canvas.drawTexture({texture_.get(), {0, 0, w, h}, {-w / 2, -h / 2, w, h}}, toWorld, state.tint());
        // The move by 40 happens inside the turned space, so the square travels round the origin
        // with the angle. Unturned, it covers x from -6 to 6 and y from 34 to 46.
        canvas.fillRect({-6, -6, 12, 12}, toWorld * Transform::translation(0, 40), {0, 0, 255, 255});
    }

  private:
    Retained<Texture> texture_;
    float degrees_ = 0;
};

// Scene points count y from the bottom while frame rows count from the top: y = 0 reads row 319,
// and y = 319 reads row 0.
Rgba at(const FrameImage& frame, int x, int y) {
    return frame.pixel(x, kHeight - 1 - y);
}

// Alpha is not compared. The tolerance leaves room for rounding when colours are blended or
// scaled.
void expectColor(Rgba actual, Rgba expected, int tolerance = 2) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

class CpuRenderTest : public ::testing::Test {
  protected:
    // Everything the compositor draws: fills, gradients, tinted, faded, scaled and flipped
    // pictures off whole pixels, nine-slice pieces, text, lines, clips and a turned picture.
    Retained<Scene> busyScene() {
        Retained<Scene> scene = Scene::create({kWidth, kHeight});
        scene->addChild(GradientLayer::create({250, 250, 250, 255}, {234, 73, 64, 255}, {kWidth, kHeight}));
        // Colours vary with the position, so a wrong flip or offset shows up, and every third
        // diagonal is partly transparent. The largest values, 16 * 15 = 240 and 12 * 19 = 228,
        // still fit in a byte.
        const std::string dot = assets.writePicture("dot.png", 17, 13, [](int x, int y) {
            return Rgba{static_cast<std::uint8_t>(x * 15), static_cast<std::uint8_t>(y * 19), 200,
                        static_cast<std::uint8_t>((x + y) % 3 == 0 ? 120 : 255)};
        });
        // The sprites climb diagonally out of the frame: from i = 27 their centres are above the
        // top edge (11.7 * 27 + 5.5 = 321.4), so pictures cut by the border are covered too. The
        // colour and opacity sums stay within a byte up to i = 39.
        for (int i = 0; i < 40; ++i) {
            Sprite* sprite = Sprite::create(dot);
            sprite->setPosition(7.3f * i + 3.1f, 11.7f * i + 5.5f);
            // Nine scales from 0.6 to 1.16, so pictures are both shrunk and enlarged.
            sprite->setScale(0.6f + 0.07f * static_cast<float>(i % 9));
            sprite->setColor({static_cast<std::uint8_t>(255 - i * 3), 200, static_cast<std::uint8_t>(i * 6)});
            sprite->setOpacity(static_cast<std::uint8_t>(120 + i * 3));
            // Flips by twos and by threes together give each of the four combinations within six
            // sprites.
            sprite->setFlippedX(i % 2 == 0);
            sprite->setFlippedY(i % 3 == 0);
            scene->addChild(sprite);
        }
        NineSliceSprite* panel =
            NineSliceSprite::create(assets.writePicture("panel.png", 30, 30, [](int x, int y) {
                // An opaque red border 10 pixels wide around a middle that lets the background
                // through.
                return x < 10 || y < 10 || x >= 20 || y >= 20 ? Rgba{255, 0, 0, 255}
                                                              : Rgba{255, 255, 255, 200};
            }));
        panel->setContentSize({150.5f, 61.3f});
        panel->setPosition(120.4f, 200.6f);
        scene->addChild(panel);
        Label* label = Label::create("中文 Tolvar 123", "font/Microsoft YaHei.ttf", 22);
        label->setPosition(120, 260);
        label->setColor({30, 60, 90});
        scene->addChild(label);
        ShapeNode* lines = ShapeNode::create();
        lines->drawSegment({10, 20}, {230, 300}, 5, {0, 120, 255, 180});
        lines->drawDot({60, 290}, 9, {255, 120, 0, 255});
        scene->addChild(lines);
        ClipNode* clip = ClipNode::create();
        clip->setPosition(20.4f, 100.6f);
        clip->setContentSize({80, 50});
        // The child reaches past the 80 x 50 box on each side, so each edge of the clip has
        // something to cut.
        ColorLayer* clipped = ColorLayer::create({0, 160, 0, 160}, 200, 200);
        clipped->setPosition(-30, -30);
        clip->addChild(clipped);
        scene->addChild(clip);
        Retained<Texture> texture(Texture::createFromFile(resolveAssetPath(dot)));
        TurnedPicture* turned = TurnedPicture::create(texture.get(), 30);
        turned->setPosition(180, 120);
        scene->addChild(turned);
        // Gives up the pool's temporary holds after everything has been added, so from here the
        // nodes live through the scene alone. Draining earlier could free a node that has no
        // parent yet.
        ReleasePool::shared().drain();
        return scene;
    }

    TempAssets assets;
};

TEST_F(CpuRenderTest, TheFrameIsTheSameWhateverTheNumberOfThreads) {
    Retained<Scene> scene = busyScene();
    std::vector<FrameImage> frames;
    // The single-threaded frame is the reference. The 320 rows divide evenly by 2 and 4 but not by
    // 3, so an uneven split is covered as well.
    for (int threads : {1, 2, 3, 4}) {
        auto surface = CpuSurface::createHeadless({kWidth, kHeight}, threads);
        ASSERT_TRUE(surface);
        EXPECT_EQ(surface->canvas().threads(), threads);
        surface->present(*scene);
        frames.push_back(surface->readFrame());
    }
    for (std::size_t i = 1; i < frames.size(); ++i) {
        SCOPED_TRACE(std::to_string(i + 1) + " threads");
        // Compared without tolerance: a difference of one in a single channel fails.
        EXPECT_EQ(frames[i].rgba, frames[0].rgba);
    }
    EXPECT_GE(BandWorkers::usableProcessors(4), 1);
    EXPECT_LE(BandWorkers::usableProcessors(4), 4);
}

// Step by step the scene changes a little; the frame drawn only where it changed must be the
// frame drawn whole, pixel for pixel.
TEST_F(CpuRenderTest, AFrameRedrawnWhereItChangedEqualsTheWholeRedraw) {
    Retained<Scene> scene = busyScene();
    // The thread counts differ, which is harmless because the test above requires frames not to
    // depend on them.
    auto tracked = CpuSurface::createHeadless({kWidth, kHeight}, 3);
    auto full = CpuSurface::createHeadless({kWidth, kHeight}, 2);
    ASSERT_TRUE(tracked && full);
    // Without tracking this surface redraws everything at each step, and so serves as the
    // reference.
    full->setDamageTracking(false);
    ColorLayer* toast = nullptr;
    Label* text = nullptr;
    // Child 0 is the gradient, so child 1 is the first sprite of the loop, centred at (3.1, 5.5).
    Node* firstSprite = scene->getChildren()[1];
    // The toast's box: 120 x 40 at (60, 40) from the bottom-left, in rows counted from the top.
    const PixelBox toastBox{60, kHeight - 80, 180, kHeight - 40};
    // Leaves 20 columns and 10 rows around the toast for the label, whose exact extent is not
    // fixed here.
    const PixelBox aroundToast{40, kHeight - 90, 200, kHeight - 30};
    const PixelBox whole{0, 0, kWidth, kHeight};
    // An exact box cannot be stated for text or for a sprite off whole pixels, so each step gives
    // a lower and an upper bound. Where both are the same box, the change must equal it; where
    // both are empty, nothing may be redrawn.
    struct Step {
        const char* what;
        std::function<void()> change;
        PixelBox atLeast;  // the redrawn box holds this
        PixelBox atMost;   // and lies within this
    };
    // The steps build on one another and must keep their order: the third creates the toast and
    // its text, which the later ones change and finally remove.
    const Step steps[] = {
        {"first frame", [] {}, whole, whole},
        {"nothing changed", [] {}, {}, {}},
        {"a toast appears",
         [&] {
             toast = ColorLayer::create({0, 0, 0, 200}, 120, 40);
             toast->setPosition(60, 40);
             scene->addChild(toast, 5);
             text = Label::create("请输入密码", "font/Microsoft YaHei.ttf", 18);
             text->setPosition(120, 60);
             scene->addChild(text, 6);
         },
         toastBox, aroundToast},
        {"the toast fades", [&] { toast->setOpacity(120); }, toastBox, toastBox},
        {"its text changes", [&] { text->setString("密码错误"); }, {}, aroundToast},
        {"a sprite moves and fades",
         [&] {
             // From (3.1, 5.5) to about (6.5, 3.3). At scale 0.6 the picture is roughly 10 x 8, so
             // its old and new places both lie within the 40 x 30 corner allowed below.
             firstSprite->setPosition(firstSprite->getPosition() + Vec2(3.4f, -2.2f));
             firstSprite->setOpacity(60);
         },
         {},
         {0, kHeight - 30, 40, kHeight}},
        {"the toast goes",
         [&] {
             // After this step's drain the two pointers may no longer be used, so a step that
             // needs them has to come earlier.
             toast->removeFromParent();
             text->removeFromParent();
         },
         toastBox, aroundToast},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        ReleasePool::shared().drain();
        // Both surfaces draw the same scene after the same change. The tracked one has to repaint
        // the old place of a moved or removed node as well as the new one, or stale pixels would
        // remain and the frames differ.
        tracked->present(*scene);
        full->present(*scene);
        EXPECT_EQ(tracked->readFrame().rgba, full->readFrame().rgba);
        const PixelBox& changed = tracked->lastChange();
        EXPECT_TRUE(changed.contains(step.atLeast) && step.atMost.contains(changed))
            << "redrawn " << changed.x0 << "," << changed.y0 << " to " << changed.x1 << "," << changed.y1;
    }
}

TEST_F(CpuRenderTest, PreparedPicturesFollowTheirTintScaleAndTexture) {
    auto surface = CpuSurface::createHeadless({kWidth, kHeight}, 2);
    Retained<Scene> scene = Scene::create({kWidth, kHeight});
    scene->addChild(ColorLayer::create({0, 0, 255, 255}, kWidth, kHeight));
    Sprite* sprite = Sprite::create(assets.writeSolidPicture("white.png", 20, 20, {255, 255, 255, 255}));
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    surface->present(*scene);
    FrameImage frame = surface->readFrame();
    expectColor(at(frame, 100, 100), {255, 255, 255, 255});
    // The blue layer behind is a plain fill and adds no entry.
    EXPECT_EQ(surface->canvas().preparedImages().imageCount(), 1u);

    sprite->setColor({255, 0, 0});
    surface->present(*scene);
    frame = surface->readFrame();
    expectColor(at(frame, 100, 100), {255, 0, 0, 255});
    EXPECT_EQ(surface->canvas().preparedImages().imageCount(), 2u) << "the red copy is new";

    // Twice the size: 40 x 40 around (100, 100).
    sprite->setScale(2);
    surface->present(*scene);
    frame = surface->readFrame();
    // The doubled sprite covers 80 to 120 in both directions, so 81 and 119 are just inside and 78
    // and 121 just outside.
    expectColor(at(frame, 81, 100), {255, 0, 0, 255});
    expectColor(at(frame, 78, 100), {0, 0, 255, 255});
    expectColor(at(frame, 119, 119), {255, 0, 0, 255});
    expectColor(at(frame, 121, 100), {0, 0, 255, 255});

    // Faded, the same prepared copy is blended at half strength.
    const std::size_t before = surface->canvas().preparedImages().imageCount();
    sprite->setOpacity(128);
    surface->present(*scene);
    frame = surface->readFrame();
    // Red keeps 128/255 of its strength and the blue behind shows with the other 127/255. The
    // count stays the same because opacity is applied while blending and needs no copy of its own.
    expectColor(at(frame, 100, 100), {128, 0, 127, 255});
    EXPECT_EQ(surface->canvas().preparedImages().imageCount(), before);

    // The tinted and scaled copies all come from one texture, which counts once.
    EXPECT_EQ(surface->uploadedTextureCount(), 1u);
    // The sprite, the release pool and the texture cache may each hold the texture. It dies only
    // after all three have let go, and the surface's copies with it.
    sprite->removeFromParent();
    ReleasePool::shared().drain();
    TextureCache::shared().dropAll();
    EXPECT_EQ(surface->uploadedTextureCount(), 0u) << "the copies go with their texture";
    EXPECT_EQ(surface->canvas().preparedImages().bytes(), 0u);
}

TEST_F(CpuRenderTest, TurnedPicturesAndFillsLandWhereTheTransformPutsThem) {
    // Left half red, right half green; turned a quarter anticlockwise, red is below and green above.
    Retained<Texture> texture(
        Texture::createFromFile(resolveAssetPath(assets.writePicture("halves.png", 40, 20, [](int x, int) {
            return x < 20 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
        }))));
    ASSERT_TRUE(texture);
    auto surface = CpuSurface::createHeadless({kWidth, kHeight}, 2);
    Retained<Scene> scene = Scene::create({kWidth, kHeight});
    scene->addChild(ColorLayer::create({255, 255, 255, 255}, kWidth, kHeight));
    // The 40 x 20 picture becomes 20 wide and 40 tall, covering x from 110 to 130 and y from 140
    // to 180. Its left end points down, so 10 below the centre is red and 10 above is green.
    TurnedPicture* turned = TurnedPicture::create(texture.get(), 90);
    turned->setPosition(120, 160);
    scene->addChild(turned);
    surface->present(*scene);
    const FrameImage frame = surface->readFrame();
    expectColor(at(frame, 120, 150), {255, 0, 0, 255});
    expectColor(at(frame, 120, 170), {0, 255, 0, 255});
    expectColor(at(frame, 120, 185), {255, 255, 255, 255});  // beyond the turned picture's 40 pixels
    expectColor(at(frame, 135, 160), {255, 255, 255, 255});  // beside it: it is 20 wide now
    // The square 40 up in the node's space went 40 to the left.
    expectColor(at(frame, 80, 160), {0, 0, 255, 255});
    // The blue square is centred at (80, 160) and ends at y = 166, so this point is just above it.
    expectColor(at(frame, 80, 172), {255, 255, 255, 255});
}

}  // namespace
}  // namespace engine
