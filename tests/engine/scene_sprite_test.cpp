/*
 * Checks the way from picture files and bytes through the texture cache to sprites, frames and
 * animations. The tests draw small pictures into a temporary asset folder, load them by name and
 * mostly judge the result by its size. Pictures of different widths therefore tell which frame is
 * showing. The animation tests put a sprite in an entered scene and advance the shared action
 * runner by hand, so no real time passes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/action/ActionRunner.h"
#include "engine/action/Animate.h"
#include "engine/base/Retained.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scene_fixtures.h"
#include "tests/support/CapturedLog.h"

namespace engine {
namespace {

using testing::TempAssets;

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

TEST(SceneSpriteTest, ContentSizeIsThePictureSize) {
    TempAssets assets;
    struct Case {
        int width, height;
    };
    const Case cases[] = {{1, 1}, {120, 120}, {37, 81}, {300, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The size is part of the file name, so each case loads its own picture and not one cached
        // from the case before.
        const std::string file = assets.writeSolidPicture(
            std::to_string(c.width) + "x" + std::to_string(c.height) + ".png", c.width, c.height, kRed);
        Sprite* sprite = Sprite::create(file);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), Size(static_cast<float>(c.width), static_cast<float>(c.height)));
        EXPECT_EQ(sprite->getTextureRect(),
                  Rect(0, 0, static_cast<float>(c.width), static_cast<float>(c.height)));
    }
    EXPECT_EQ(Sprite::createFromTexture(nullptr), nullptr);
}

TEST(SceneSpriteTest, AMissingOrBrokenPictureIsReportedOnceAndDrawsNothing) {
    TempAssets assets;
    std::ofstream(resolveAssetPath("img/broken.png")) << "not a picture";
    for (const char* file : {"img/none.png", "img/broken.png"}) {
        SCOPED_TRACE(file);
        // A new capture for each file, so that the count below starts at zero for the broken
        // picture too.
        testing_support::CapturedLog log;
        Sprite* sprite = Sprite::create(file);
        ASSERT_NE(sprite, nullptr);
        // A failed load still gives a usable sprite, with a 1 by 1 transparent picture in place of
        // the file.
        EXPECT_EQ(sprite->getContentSize(), Size(1, 1));
        NineSliceSprite* panel = NineSliceSprite::create(file);
        ASSERT_NE(panel, nullptr);
        panel->setContentSize({200, 80});
        EXPECT_EQ(Sprite::createFromFrame(file), nullptr) << "a frame names a picture that is there";
        // Sprite, panel and frame have each asked for the file by now, three requests for one
        // message.
        ASSERT_EQ(log.lines().size(), 1u) << "one line per missing file";
        EXPECT_NE(log.lines()[0].find(resolveAssetPath(file)), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("tools/assets/generate.py"), std::string::npos) << log.lines()[0];

        // Byte 3 is the alpha of the first pixel, and the picture has no other pixel.
        const SDL_Surface* picture = sprite->getTexture()->surface();
        EXPECT_EQ(static_cast<const Uint8*>(picture->pixels)[3], 0) << "transparent: nothing is drawn";
    }
}

TEST(SceneSpriteTest, TextureCacheSharesByNameLoadsOnMissAndForgetsOnRemoval) {
    TempAssets assets;
    const std::string a = assets.writeSolidPicture("a.png", 4, 4, kRed);
    const std::string b = assets.writeSolidPicture("b.png", 8, 2, kBlue);
    TextureCache& cache = TextureCache::shared();

    EXPECT_EQ(cache.find(a), nullptr);
    Texture* first = cache.load(a);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.load(a), first);
    EXPECT_EQ(cache.load(resolveAssetPath(a)), first) << "a full path names the same file";
    EXPECT_EQ(cache.find(a), first);
    Texture* second = cache.load(b);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first->id(), second->id());
    EXPECT_EQ(cache.size(), 2u);

    // Keeps the first texture alive after the cache lets go of it, because its id is still
    // compared with that of the reloaded one.
    Retained<Texture> held = first;
    // Dropping works by texture here and by file name further down; after either, find must come
    // back empty.
    cache.drop(first);
    EXPECT_EQ(cache.find(a), nullptr);
    Texture* reloaded = cache.load(a);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NE(reloaded->id(), first->id()) << "a removed texture is loaded afresh";

    cache.drop(b);
    EXPECT_EQ(cache.find(b), nullptr);
    Texture* missing = cache.load("img/missing.png");
    ASSERT_NE(missing, nullptr);
    // The caller gets the 1 pixel wide substitute, but the cache does not keep it under the name,
    // so find still gives null.
    EXPECT_EQ(missing->width(), 1);
    EXPECT_EQ(cache.find("img/missing.png"), nullptr) << "failures are not cached";
}

TEST(SceneSpriteTest, PicturesDecodeFromMemoryAndBadBytesGiveNull) {
    TempAssets assets;
    const std::string file =
        assets.writePicture("logo.png", 6, 3, [](int x, int) { return x < 3 ? kRed : kBlue; });
    std::ifstream in(resolveAssetPath(file), std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    // The name is only the key the texture is cached under; the picture comes from the bytes
    // passed in.
    Texture* texture =
        TextureCache::shared().loadFromMemory("http://bank/logo.png", bytes.data(), bytes.size());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 6);
    EXPECT_EQ(texture->height(), 3);
    EXPECT_EQ(TextureCache::shared().find("http://bank/logo.png"), texture);
    const auto* pixels = static_cast<const std::uint8_t*>(texture->surface()->pixels);
    EXPECT_EQ(pixels[0], 255);          // red at the left
    // Four bytes a pixel: 5 * 4 + 2 = 22 is the blue byte of the sixth pixel in the first row.
    EXPECT_EQ(pixels[5 * 4 + 2], 255);  // blue at the right

    const char garbage[] = "not a picture";
    EXPECT_EQ(Texture::createFromMemory(garbage, sizeof garbage), nullptr);
    // Half of a valid file has a proper beginning but must still be refused, not shown as a
    // partial picture.
    EXPECT_EQ(Texture::createFromMemory(bytes.data(), bytes.size() / 2), nullptr);
    EXPECT_EQ(Texture::createFromMemory(nullptr, 0), nullptr);
}

TEST(SceneSpriteTest, TextureSwapsAndFramesChangeWhatIsShownAndItsSize) {
    TempAssets assets;
    Retained<Sprite> sprite = Sprite::create(assets.writeSolidPicture("small.png", 10, 10, kRed));
    ASSERT_TRUE(sprite);
    Texture* large = TextureCache::shared().load(assets.writeSolidPicture("large.png", 40, 20, kBlue));
    sprite->setTexture(large);
    EXPECT_EQ(sprite->getTexture(), large);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));

    // Cuts a 20 by 10 piece out of the 40 by 20 picture. The sprite takes the size of the piece,
    // not of the whole texture.
    SpriteFrame* half = SpriteFrame::create(large, {20, 0, 20, 10});
    sprite->setSpriteFrame(half);
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    EXPECT_TRUE(sprite->isFrameDisplayed(half));
    // Unlike Sprite::create, which falls back to a substitute picture, a swap by file name reports
    // failure and changes nothing.
    EXPECT_FALSE(sprite->setTexture("img/missing.png"));
    EXPECT_TRUE(sprite->isFrameDisplayed(half)) << "a failed swap keeps the picture";

    FrameRegistry::shared().add(half, "half");
    Sprite* fromName = Sprite::createFromFrame("half");
    ASSERT_NE(fromName, nullptr);
    EXPECT_EQ(fromName->getContentSize(), Size(20, 10));
    // This name was never added to the registry, so it is found as a picture file.
    Sprite* fromFile = Sprite::createFromFrame("img/small.png");
    ASSERT_NE(fromFile, nullptr) << "a picture's file name serves as a frame name";
    EXPECT_EQ(fromFile->getContentSize(), Size(10, 10));
}

// TearDown runs before the assets member is destroyed, so the runner lets go of its actions before
// the caches are emptied and the folder is removed.
class AnimateTest : public ::testing::Test {
  protected:
    void TearDown() override { ActionRunner::shared().reset(); }
    TempAssets assets;
};

TEST_F(AnimateTest, FramesFollowTheElapsedTimeAndTheOriginalComesBackWhenAsked) {
    Animation* animation = Animation::create();
    // Frame i is 10 + i pixels wide, so a sprite width of 12 means that frame 2 is showing.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(animation->addFrameFile(assets.writeSolidPicture(
            "wait_" + std::to_string(i) + ".png", 10 + i, 10, {static_cast<std::uint8_t>(i), 0, 0, 255})));
    animation->setDelayPerUnit(0.1f);
    // The refused file must not take up a time slot: four frames at 0.1 seconds still make 0.4.
    EXPECT_FALSE(animation->addFrameFile("img/missing.png"));
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.4f);
    AnimationCache::shared().addAnimation(animation, "wait");

    struct Case {
        const char* name;
        bool restore;
        std::vector<float> frames;
        std::vector<float> widths;  // the frame shown after each frame, told by its width
        float widthAfterStop;
    };
    // A frame changes exactly on its boundary. In the first case the time reaches 0.05, 0.1, 0.2,
    // 0.3 and 0.4, showing widths 10, 11, 12 and 13 and then the still picture's 30. In the
    // second, 0.25 jumps straight to width 12, and 0.46 is past the end, so the last frame stays.
    const Case cases[] = {
        {"even frames, restored on the last",
         true,
         {0.05f, 0.05f, 0.1f, 0.1f, 0.1f},
         {10, 11, 12, 13, 30},
         30},
        {"uneven frames, kept", false, {0.25f, 0.01f, 0.2f}, {12, 12, 13}, 13},
        {"exact boundaries", false, {0.1f, 0.1f, 0.1f, 0.1f}, {11, 12, 13, 13}, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Retained<Scene> scene = Scene::create({100, 100});
        scene->onEnter();
        Sprite* sprite = Sprite::create(assets.writeSolidPicture("still.png", 30, 30, kBlue));
        scene->addChild(sprite);
        Animation* cached = AnimationCache::shared().getAnimation("wait");
        ASSERT_EQ(cached, animation);
        // The cached animation is one shared object, so the setting from the previous case would
        // carry over if it were not written each time.
        cached->setRestoreOriginalFrame(c.restore);
        sprite->runAction(Animate::create(cached));
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            ActionRunner::shared().update(c.frames[i]);
            EXPECT_EQ(sprite->getContentSize().width, c.widths[i]) << "after frame " << i;
        }
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(sprite->getContentSize().width, c.widthAfterStop);
        scene->onExit();
    }
    // With no frames there is nothing to run, so the result is null, just as for a null animation.
    EXPECT_EQ(Animate::create(Animation::create()), nullptr);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

TEST_F(AnimateTest, StoppingEarlyRestoresTheOriginalFrame) {
    // Two frames of 0.5 seconds make a loop of 1 second, and three loops make 3 seconds, so the
    // action is still running when the test stops it.
    Animation* animation =
        Animation::createFromFrames({SpriteFrame::create(assets.writeSolidPicture("f0.png", 5, 5, kRed)),
                                     SpriteFrame::create(assets.writeSolidPicture("f1.png", 6, 6, kRed))},
                                    0.5f, 3);
    animation->setRestoreOriginalFrame(true);
    Retained<Scene> scene = Scene::create({100, 100});
    scene->onEnter();
    Sprite* sprite = Sprite::create(assets.writeSolidPicture("base.png", 20, 20, kBlue));
    scene->addChild(sprite);
    Action* animate = sprite->runAction(Animate::create(animation));
    // 1.6 seconds is 0.6 into the second loop, which is past the first frame's 0.5, so the 6 by 6
    // picture shows.
    ActionRunner::shared().update(1.6f);  // second loop, second frame
    EXPECT_EQ(sprite->getContentSize(), Size(6, 6));
    // Restoring must not depend on reaching the end: stopping halfway brings back the 20 by 20
    // picture as well.
    sprite->stopAction(animate);
    EXPECT_EQ(sprite->getContentSize(), Size(20, 20));
    scene->onExit();
}

}  // namespace
}  // namespace engine
