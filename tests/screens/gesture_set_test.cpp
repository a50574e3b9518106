/*
 * Drives the gesture lock's set screen with drawn patterns and checks that memory (ZKDATA), the
 * gesture file and the settings store agree on the outcome. A test starts signed in, with the lock
 * on but no digest yet and the set screen lying over home. The first drawing is echoed in the
 * preview circles, a matching second one has its digest made in the background, and storing
 * follows a short delay after the success text. What a check sees therefore depends on how long
 * the driver was pumped before it.
 */
#include <string>
#include <vector>

#include "tests/screens/gesture_screen_fixture.h"
#include "tests/support/RefusedWrites.h"

namespace tolvar::gesture_testing {
namespace {

class GestureSetTest : public GestureTest {
  protected:
    // The app boots with no user and so lands on home. signIn() without a pattern then saves an
    // entry with an empty digest and the lock off, and openSet() turns the lock on in memory
    // before pushing the screen. The tests that read the entry with at() rely on that saved entry
    // being there.
    void SetUp() override {
        GestureTest::SetUp();
        boot();
        ASSERT_EQ(main->getCurLayerID(), ZKID_HOME);
        signIn();
        screen = openSet();
        ASSERT_NE(screen, nullptr);
    }

    // A failed ASSERT here returns from this helper alone; the calling test goes on to its next
    // line.
    void draw(const std::string& pattern) {
        const auto drawn = drawOnSet(pattern);
        ASSERT_TRUE(drawn.ok()) << drawn.message();
    }

    engine::Rgb titleColor() const { return screen->getTitleLabel()->getColor(); }

    // Found by openSet() and not owned here. The tests stop reading it once the app is back on
    // home, because the navigator has then let the screen go.
    MimaSet* screen = nullptr;
};

TEST_F(GestureSetTest, OpensAskingForAPatternUnderItsTitleBar) {
    EXPECT_TRUE(driver->hasText("请绘制手势密码"));
    EXPECT_TRUE(driver->hasText("手势密码设置"));
    EXPECT_FALSE(screen->getSuccessIcon()->isVisible());
    for (int index = 0; index < 9; ++index)
        EXPECT_TRUE(shows(screen->getPreviewCircle(index), "img/mima_circle.png")) << index;
}

TEST_F(GestureSetTest, ThreePointsAreTooFewAndShakeTheTitleInRed) {
    draw("012");
    EXPECT_EQ(screen->getTitleLabel()->getString(), "至少连接4个点，请重试…");
    EXPECT_EQ(titleColor(), (engine::Rgb{234, 73, 64}));
    EXPECT_TRUE(shows(screen->getPad()->getPointSprite(1), "img/mima_down_red.png"));
    EXPECT_TRUE(screen->getPad()->isLocked());

    // The shake: seven tenth-second moves, back in place after 0.7 s, and then the pad is cleared.
    driver->pump(0.15);
    // 0.15 s falls in the second of the seven moves, so the title is off its resting x of 540,
    // half the 1080 wide window.
    EXPECT_NE(screen->getTitleLabel()->getPositionX(), 540);
    // 0.15 + 0.7 = 0.85 s, past the end of the shake at 0.7 s.
    driver->pump(0.7);
    EXPECT_FLOAT_EQ(screen->getTitleLabel()->getPositionX(), 540);
    EXPECT_FALSE(screen->getPad()->isLocked());
    EXPECT_TRUE(screen->getPad()->getSelectedPoints().empty());
    EXPECT_FALSE(screen->isConfirming());
    EXPECT_EQ(ZKDATA::getMimaStr(), "");
}

TEST_F(GestureSetTest, TheSamePatternTwiceIsStoredAsADigestAndTheScreenReturns) {
    draw("0125");
    EXPECT_EQ(screen->getTitleLabel()->getString(), "请再绘制一次");
    EXPECT_EQ(titleColor(), (engine::Rgb{255, 255, 255}));
    for (int index = 0; index < 9; ++index) {
        const bool drawn = index == 0 || index == 1 || index == 2 || index == 5;
        EXPECT_EQ(shows(screen->getPreviewCircle(index), "img/mima_circle_s.png"), drawn) << index;
    }
    EXPECT_FALSE(screen->getPad()->isLocked());

    draw("0125");
    EXPECT_TRUE(driver->hasText("手势密码设置成功"));
    ASSERT_TRUE(screen->getSuccessIcon()->isVisible());
    const engine::Rect title = testing_support::worldRect(*screen->getTitleLabel());
    // The icon's place follows the title's left edge, which moves with the length of the text, so
    // it is measured from the label and not written as a fixed x.
    EXPECT_FLOAT_EQ(screen->getSuccessIcon()->getPositionX(), title.minX() - 50);
    EXPECT_EQ(ZKDATA::getMimaStr(), "") << "stored only 0.2 s later";

    driver->pump(0.5);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    const std::string digest = ZKDATA::getMimaStr();
    // rfind() with position 0 can match at the very start only, which makes this a prefix test.
    EXPECT_EQ(digest.rfind("pbkdf2-sha256$", 0), 0u) << digest;
    // The digest contains random hex, so it cannot be compared with a fixed string. Verifying it
    // against the pattern, and against a neighbour that differs in the last point alone, shows
    // what it stands for.
    EXPECT_TRUE(verifyGestureDigest("0125", digest));
    EXPECT_FALSE(verifyGestureDigest("0124", digest));
    const engine::ValueMap entry = mimaEntry(kMobileNo);
    ASSERT_EQ(entry.count("mimaOn"), 1u);
    EXPECT_TRUE(entry.at("mimaOn").asBool());
    EXPECT_EQ(entry.at("mimaStr").asString(), digest);
    // The user record holds the lock too, before the app ever goes to the background.
    engine::SettingsStore::shared().reload();
    EXPECT_EQ(engine::SettingsStore::shared().getString("mimaStr", ""), digest);
    EXPECT_TRUE(engine::SettingsStore::shared().getBool("mimaOn", false));
}

TEST_F(GestureSetTest, APatternTheDiskRefusesIsSaidNotSavedAndTheScreenStaysForAnotherTry) {
    // Either write alone refused would leave the other file with a lock the user was told failed.
    const std::vector<std::vector<std::string>> refusals = {
        {"MimaFile.xml"}, {"settings.xml"}, {"MimaFile.xml", "settings.xml"}};
    // The rounds share one screen, so each also proves that the round before left it ready for a
    // first drawing.
    for (const auto& refused : refusals) {
        SCOPED_TRACE(::testing::PrintToString(refused));
        {
            // The refusal has to last through the 0.5 s pump, since saving comes after the second
            // drawing and not within it. The inner block ends it before the checks.
            testing_support::RefusedWrites full(refused);
            draw("0125");
            draw("0125");
            driver->pump(0.5);
        }
        EXPECT_EQ(main->getCurLayerID(), ZKID_MIMA_SET);
        EXPECT_TRUE(driver->hasText("保存失败，请检查存储空间后重试"));
        EXPECT_FALSE(driver->hasText("手势密码设置成功"));
        EXPECT_TRUE(driver->hasText("请绘制手势密码"));
        EXPECT_FALSE(screen->getSuccessIcon()->isVisible());
        EXPECT_FALSE(screen->getPad()->isLocked());
        EXPECT_EQ(ZKDATA::getMimaStr(), "");
        EXPECT_EQ(mimaEntry(kMobileNo).at("mimaStr").asString(), "");
        // A separate store on the same path looks at the file itself; the shared store could
        // answer from memory.
        engine::SettingsStore written;
        written.setFilePath(engine::SettingsStore::shared().filePath());
        EXPECT_EQ(written.getString("mimaStr", ""), "");
        driver->pump(2.1);
    }

    // Once the disk takes writes again the same drawing is stored and the screen returns.
    draw("0125");
    draw("0125");
    driver->pump(0.5);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_TRUE(verifyGestureDigest("0125", ZKDATA::getMimaStr()));
    EXPECT_EQ(mimaEntry(kMobileNo).at("mimaStr").asString(), ZKDATA::getMimaStr());
}

TEST_F(GestureSetTest, FramesGoOnWhileTheDigestIsMadeAndThePadWaitsForIt) {
    // With background work held, the digest's answer cannot arrive, which stretches a normally
    // short wait over as many frames as the test likes.
    driver->holdBackgroundWork();
    draw("0125");
    draw("0125");
    for (int frame = 0; frame < 30; ++frame) {
        driver->pumpFrames(1);
        ASSERT_EQ(screen->getTitleLabel()->getString(), "请再绘制一次") << "frame " << frame;
    }
    EXPECT_FALSE(driver->capture().empty());
    EXPECT_TRUE(screen->getPad()->isLocked());
    // The drag itself is delivered, but the locked pad ignores it and keeps the points of the
    // confirmation, 0125.
    draw("0124");
    EXPECT_EQ(screen->getPad()->getPatternString(), "0125");
    EXPECT_EQ(ZKDATA::getMimaStr(), "");

    driver->resumeBackgroundWork();
    driver->pumpFrames(1);
    EXPECT_TRUE(driver->hasText("手势密码设置成功"));
    driver->pump(0.5);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_TRUE(verifyGestureDigest("0125", ZKDATA::getMimaStr()));
}

TEST_F(GestureSetTest, LeavingWhileTheDigestIsMadeStoresNothing) {
    driver->holdBackgroundWork();
    draw("0125");
    draw("0125");
    // Back has to come before the work is released; the other way round the digest could be stored
    // and the lock would rightly stay on.
    driver->pressBack();
    ASSERT_EQ(main->getCurLayerID(), ZKID_HOME);
    // The digest comes while the set screen slides away.
    driver->resumeBackgroundWork();
    driver->pump(0.5);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    // No digest was stored, so leaving turns off the lock that openSet() had turned on.
    EXPECT_FALSE(ZKDATA::isMimaOn());
    EXPECT_EQ(ZKDATA::getMimaStr(), "");
    EXPECT_EQ(mimaEntry(kMobileNo).at("mimaStr").asString(), "");
}

TEST_F(GestureSetTest, ThePatternItselfReachesNoFileAndNoLog) {
    draw("036478");
    draw("036478");
    driver->pump(0.5);
    // Going to the background gives the app its chance to save, so the search also covers whatever
    // is written then.
    driver->background();
    const std::string digest = ZKDATA::getMimaStr();
    // An empty digest would make the erasing loop below endless: find("") returns 0 again and
    // again, and erase() removes nothing.
    ASSERT_FALSE(digest.empty());
    std::string written = dataFolderText();
    // The digest's random hex could spell anything; what is left must not hold the pattern.
    for (auto at = written.find(digest); at != std::string::npos; at = written.find(digest))
        written.erase(at, digest.size());
    EXPECT_EQ(written.find("036478"), std::string::npos);
    for (const std::string& line : logs.lines())
        EXPECT_EQ(line.find("036478"), std::string::npos) << line;
}

TEST_F(GestureSetTest, ADifferentConfirmationIsRefusedAndTheFirstPatternStillCounts) {
    draw("0125");
    draw("0124");
    EXPECT_EQ(screen->getTitleLabel()->getString(), "两次绘制不一致，请重新绘制");
    EXPECT_EQ(titleColor(), (engine::Rgb{234, 73, 64}));
    EXPECT_TRUE(screen->isConfirming());
    // 0.8 s outlasts the 0.7 s shake, after which the pad takes drawings again.
    driver->pump(0.8);
    // Point 5 is in 0125 but not in 0124, so its lit circle shows that the preview still holds the
    // first pattern.
    EXPECT_TRUE(shows(screen->getPreviewCircle(5), "img/mima_circle_s.png"));

    draw("0125");
    EXPECT_TRUE(driver->hasText("手势密码设置成功"));
    driver->pump(0.5);
    EXPECT_TRUE(verifyGestureDigest("0125", ZKDATA::getMimaStr()));
}

// 025 names three points, fewer than the four required. The passed point 1 is inserted, which
// gives 0125: long enough to be accepted, and equal to the second drawing.
TEST_F(GestureSetTest, AFourPointPatternWithAnInsertedMiddlePointIsTheSameWhenRedrawnEitherWay) {
    // 0 to 2 passes 1 whether the finger touches it or not.
    draw("025");
    draw("0125");
    driver->pump(0.5);
    EXPECT_TRUE(verifyGestureDigest("0125", ZKDATA::getMimaStr()));
}

// A lock left on without a digest would have no pattern to open it, so leaving at this stage must
// save the lock as off. One drawing that was never confirmed does not count as stored.
TEST_F(GestureSetTest, TheBackArrowBeforeAnythingIsStoredSwitchesTheLockOff) {
    draw("0125");
    const auto tapped = driver->tap({testing_support::worldRect(*main->getTopBar()->getLeftWidget()).midX(),
                                     testing_support::worldRect(*main->getTopBar()->getLeftWidget()).midY()});
    ASSERT_TRUE(tapped.ok()) << tapped.message();
    driver->pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_FALSE(ZKDATA::isMimaOn());
    const engine::ValueMap entry = mimaEntry(kMobileNo);
    ASSERT_EQ(entry.count("mimaOn"), 1u);
    EXPECT_FALSE(entry.at("mimaOn").asBool());
    EXPECT_EQ(entry.at("mimaStr").asString(), "");
}

TEST_F(GestureSetTest, TheBackKeyLeavesLikeTheBackArrow) {
    driver->pressBack();
    driver->pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_FALSE(ZKDATA::isMimaOn());
    EXPECT_FALSE(mimaEntry(kMobileNo).at("mimaOn").asBool());
}

TEST_F(GestureSetTest, LeavingWhileAnEarlierPatternIsStoredKeepsTheLock) {
    // Three points are enough here because the minimum of four is the set screen's rule, and
    // makeGestureDigest() is called directly.
    const std::string earlier = makeGestureDigest("678");
    ZKDATA::setMimaStr(earlier);
    driver->pressBack();
    driver->pump(0.3);
    EXPECT_TRUE(ZKDATA::isMimaOn());
    // The test saves nothing itself and signIn() left this entry empty, so the digest found here
    // was written on leaving.
    EXPECT_EQ(mimaEntry(kMobileNo).at("mimaStr").asString(), earlier);
}

}  // namespace
}  // namespace tolvar::gesture_testing
