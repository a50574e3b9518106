/*
 * Takes the app through its pattern lock from outside: a test signs in, brings up the check screen
 * by a trip to the background or by a restart, draws on the pad, then reads the current screen,
 * the layer stack, the sign-in state and the stored entries. A drawn pattern is compared as
 * background work, which the driver can hold and resume, so a test can act between a drawing and
 * its answer. Frames must be pumped before the effect of an answer is read. The lock lives in
 * ZKDATA and in files, and a restart shows what was really stored.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/BotBar.h"
#include "core/bridge/ZKUtils.h"
#include "tests/screens/gesture_screen_fixture.h"

namespace tolvar::gesture_testing {
namespace {

// Pad points count from 0 at the top left, row by row, so this goes along the top row and down the
// right column, ending on point 8. The wrong pattern "0125" used below is its first four points.
constexpr const char* kPattern = "01258";

class GestureCheckTest : public GestureTest {
  protected:
    void draw(const std::string& pattern) {
        const auto drawn = drawOnCheck(pattern);
        ASSERT_TRUE(drawn.ok()) << drawn.message();
    }

    // Signed in with the lock on, on the home screen, then away and back.
    void lockedOnReturn() {
        boot();
        ASSERT_EQ(main->getCurLayerID(), ZKID_HOME);
        signIn(kPattern);
        awayAndBack();
        ASSERT_EQ(main->getCurLayerID(), ZKID_MIMA_CHECK);
    }

    // The lock set and the app ended; the next start asks for the pattern after the splash screen.
    void lockedAtStart() {
        boot();
        signIn(kPattern);
        restart();
        ASSERT_EQ(main->getCurLayerID(), ZKID_MIMA_CHECK);
    }

    void tap(const std::string& text) {
        const auto tapped = driver->tapText(text);
        ASSERT_TRUE(tapped.ok()) << tapped.message();
    }
};

TEST_F(GestureCheckTest, AfterARestartTheStoredLockIsAskedForAndTheRightPatternOpensHome) {
    boot();
    ASSERT_EQ(main->getCurLayerID(), ZKID_HOME);
    // Signed in without a pattern: the lock here is set through the app's own set screen, so the
    // restart reads what that screen stored.
    signIn();
    ASSERT_NE(openSet(), nullptr);
    ASSERT_TRUE(drawOnSet(kPattern));
    ASSERT_TRUE(drawOnSet(kPattern));
    driver->pump(0.5);
    ASSERT_EQ(main->getCurLayerID(), ZKID_HOME);

    restart();
    ASSERT_EQ(main->getCurLayerID(), ZKID_MIMA_CHECK);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().id, ZKID_MIMA_CHECK);
    // Opened at start with 1; a return from the background over home passes ZKID_HOME instead, as
    // the next test expects.
    EXPECT_EQ(opened.back().arg.asInt(), 1);
    EXPECT_TRUE(driver->hasText("欢迎您，138****5678"));
    EXPECT_FALSE(ZKDATA::isLoginUser()) << "the record waits for the pattern";

    draw(kPattern);
    driver->pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_EQ(ZKDATA::getUserNm(), kUserNm);
    EXPECT_TRUE(main->getLayerStack().empty());
}

TEST_F(GestureCheckTest, ReturningFromTheBackgroundAsksAndTheRightPatternGoesBack) {
    lockedOnReturn();
    EXPECT_EQ(opened.back().arg.asInt(), ZKID_HOME);
    EXPECT_FALSE(main->getBotBar()->isVisible());
    // A second return while it is shown adds no second check screen.
    awayAndBack();
    // The stack holds covered screens and not the current one, so the single entry is home; a
    // second check screen would make it two.
    EXPECT_EQ(main->getLayerStack().size(), 1u);

    draw(kPattern);
    driver->pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_TRUE(main->getLayerStack().empty());
    EXPECT_TRUE(ZKDATA::isLoginUser());
}

TEST_F(GestureCheckTest, FiveWrongPatternsCountDownAndLogOut) {
    lockedOnReturn();
    auto* check = current<MimaCheck>();
    ASSERT_NE(check, nullptr);
    // Keeps the screen alive through the logout, since its label is still read after the fifth
    // drawing.
    const engine::Retained<MimaCheck> keep(check);
    // There are five tries: the four failures here leave 4, 3, 2 and 1 and keep the check screen,
    // and the fifth leaves 0 and logs out.
    for (const char* left : {"4", "3", "2", "1"}) {
        draw("0125");
        EXPECT_TRUE(driver->hasText(std::string("输入错误，您还可以重试") + left + "次"));
        EXPECT_TRUE(shows(check->getPad()->getPointSprite(5), "img/mima_down_red.png"));
        // The pad has to be unlocked again within this time, or the next drawing would not be
        // taken.
        driver->pump(0.8);
        EXPECT_FALSE(check->getPad()->isLocked());
        ASSERT_EQ(main->getCurLayerID(), ZKID_MIMA_CHECK);
    }
    draw("0125");
    EXPECT_EQ(check->getMessageLabel()->getString(), "输入错误，您还可以重试0次");
    driver->pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_LOGIN);
    EXPECT_FALSE(ZKDATA::isLoginUser());
    EXPECT_FALSE(ZKDATA::isMimaOn());
    // The screens under the check went with the account; the number keeps its lock for its next login.
    EXPECT_TRUE(main->getLayerStack().empty());
    EXPECT_TRUE(mimaEntry(kMobileNo).at("mimaOn").asBool());
    EXPECT_TRUE(verifyGestureDigest(kPattern, mimaEntry(kMobileNo).at("mimaStr").asString()));
}

TEST_F(GestureCheckTest, FramesGoOnWhileThePatternIsCheckedAndThePadWaitsForTheAnswer) {
    lockedOnReturn();
    auto* check = current<MimaCheck>();
    ASSERT_NE(check, nullptr);
    const engine::Retained<MimaCheck> keep(check);
    driver->holdBackgroundWork();
    draw(kPattern);
    for (int frame = 0; frame < 30; ++frame) {
        driver->pumpFrames(1);
        ASSERT_EQ(main->getCurLayerID(), ZKID_MIMA_CHECK) << "frame " << frame;
    }
    EXPECT_FALSE(driver->capture().empty());
    EXPECT_TRUE(shows(check->getPad()->getPointSprite(8), "img/mima_down.png"));
    // Another drawing meanwhile is not taken.
    draw("0124");
    // The finger's drag itself went through, yet the pad, still waiting for its answer, keeps the
    // first pattern.
    EXPECT_EQ(check->getPad()->getPatternString(), kPattern);
    EXPECT_EQ(check->getMessageLabel()->getString(), "");

    driver->resumeBackgroundWork();
    // One frame brings the answer in; the time after it lets the change to home finish.
    driver->pumpFrames(1);
    driver->pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_TRUE(ZKDATA::isLoginUser());
}

TEST_F(GestureCheckTest, AWrongPatternIsToldWhenItsAnswerComes) {
    lockedOnReturn();
    driver->holdBackgroundWork();
    draw("0124");
    driver->pump(0.5);
    EXPECT_FALSE(driver->hasText("输入错误，您还可以重试4次"));
    driver->resumeBackgroundWork();
    driver->pumpFrames(1);
    EXPECT_TRUE(driver->hasText("输入错误，您还可以重试4次"));
}

TEST_F(GestureCheckTest, ACheckScreenLeftWhileItsPatternIsCheckedIsNotCalledBack) {
    lockedOnReturn();
    driver->holdBackgroundWork();
    // The right pattern, because its answer would sign the user in and open home if the screen
    // that asked were still called.
    draw(kPattern);
    tap("用其他账号登录");
    ASSERT_EQ(main->getCurLayerID(), ZKID_LOGIN);
    // The answer comes while the check screen slides away.
    driver->resumeBackgroundWork();
    driver->pump(0.5);
    EXPECT_EQ(main->getCurLayerID(), ZKID_LOGIN);
    EXPECT_FALSE(ZKDATA::isLoginUser());
}

TEST_F(GestureCheckTest, ACoveredCheckScreenDropsTheAnswerAndAsksAgainWhenRevealed) {
    lockedAtStart();
    auto* check = current<MimaCheck>();
    ASSERT_NE(check, nullptr);
    const engine::Retained<MimaCheck> keep(check);
    driver->holdBackgroundWork();
    draw(kPattern);
    // Pushed over the check screen, which stays in the stack, so unlike the screen left in the
    // test above it will be shown again.
    main->pushLayer(ZKID_LOGIN, engine::Value::null(), false);
    driver->pump(0.3);
    ASSERT_EQ(main->getCurLayerID(), ZKID_LOGIN);
    driver->resumeBackgroundWork();
    driver->pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_LOGIN);
    EXPECT_FALSE(ZKDATA::isLoginUser());

    main->popLayer(engine::Value::null(), true);
    driver->pump(0.3);
    ASSERT_EQ(main->getCurLayerID(), ZKID_MIMA_CHECK);
    // The dropped answer must not leave the pad locked, or the revealed screen could take no
    // pattern.
    EXPECT_FALSE(check->getPad()->isLocked());
    draw(kPattern);
    driver->pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_TRUE(ZKDATA::isLoginUser());
}

// The right keys of "01258" with the salt 00 01 .. 0f at round counts the app never writes.
class GestureBrokenRecordTest : public GestureCheckTest, public ::testing::WithParamInterface<const char*> {};

// The key in each record fits the pattern at the stored round count, so a check that ran whatever
// count it read would open home. Such a record must instead count as a wrong pattern, which leaves
// 4 of the five tries, and the lock must stay on.
TEST_P(GestureBrokenRecordTest, TheLockStaysOnAndOnlyAForgottenPatternLeadsOn) {
    lockedOnReturn();
    // Changed while the check screen is already up, and written by both saves, so that memory and
    // storage hold the same broken record.
    ZKDATA::setMimaStr(GetParam());
    ZKDATA::saveUserInfo();
    ZKDATA::saveMimaInfo();
    draw(kPattern);
    EXPECT_TRUE(driver->hasText("输入错误，您还可以重试4次"));
    driver->pump(0.8);
    EXPECT_EQ(main->getCurLayerID(), ZKID_MIMA_CHECK);

    tap("忘记手势密码");
    tap("重新登录");
    driver->pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_LOGIN);
    EXPECT_FALSE(ZKDATA::isMimaOn());
}

// The fields between the '$' signs are scheme, rounds, salt and key. The two records differ in
// rounds, 1 against 10000000, and so in the key.
INSTANTIATE_TEST_SUITE_P(
    GestureRoundCounts, GestureBrokenRecordTest,
    ::testing::Values("pbkdf2-sha256$1$000102030405060708090a0b0c0d0e0f$"
                      "3d258f57445e896daf13c2414d9b6167721906afcbae759fa885e81e62638f99",
                      "pbkdf2-sha256$10000000$000102030405060708090a0b0c0d0e0f$"
                      "19283626b4be3d75e831fad07e645893b8cc2dd78c1b454d1f430d21c77d0e00"));

TEST_F(GestureCheckTest, AnyPatternIsComparedWhenChecking) {
    lockedOnReturn();
    // One point: the finger stays inside its circle.
    const engine::Vec2 centre = padPoint(kCheckPadOrigin, kCheckPadSide, 4);
    // Moves 20 across and 10 up, about 22 units, so the pattern is just "4". It uses up a try like
    // a longer one instead of being passed over as too short.
    ASSERT_TRUE(driver->drag({centre, centre + engine::Vec2{20, 10}}, 0.2));
    driver->pumpFrames(1);
    EXPECT_TRUE(driver->hasText("输入错误，您还可以重试4次"));
}

TEST_F(GestureCheckTest, NothingUnderTheCheckScreenCanBeTouched) {
    lockedOnReturn();
    const auto tapped = driver->tapText("Tolvar");
    ASSERT_FALSE(tapped.ok());
    EXPECT_NE(tapped.message().find("covered"), std::string::npos) << tapped.message();
}

TEST_F(GestureCheckTest, TripsToTheBackgroundAtTheLockKeepTheStoredSignIn) {
    const std::vector<std::pair<std::string, std::string>> record = {
        {"mobileNo", kMobileNo}, {"userNm", kUserNm},
        {"realNm", "张三丰"},    {"idCardNo", "110101199003074518"},
        {"shareCode", "S5678"},  {"hasTradePw", "Y"},
    };
    boot();
    signIn(kPattern);
    ZKDATA::setRealNm("张三丰");
    ZKDATA::setIdCardNo("110101199003074518");
    ZKDATA::setShareCode("S5678");
    ZKDATA::setHasTradePw("Y");
    ZKDATA::saveUserInfo();
    restart();
    ASSERT_EQ(main->getCurLayerID(), ZKID_MIMA_CHECK);

    // Each trip saves the record while the check screen still waits for the pattern.
    for (int trip = 0; trip < 3; ++trip) {
        // After the restart the user is not signed in until the pattern is given; a save made in
        // that state must not write empty fields over the stored ones.
        awayAndBack();
        ASSERT_EQ(main->getCurLayerID(), ZKID_MIMA_CHECK);
    }
    draw(kPattern);
    driver->pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_TRUE(ZKDATA::isLoginUser());
    EXPECT_EQ(ZKDATA::getHasTradePw(), "Y");

    // Read from the file itself, so that values still held in ZKDATA cannot stand in for lost
    // ones.
    const engine::ValueMap stored =
        engine::Files::shared().readValueMap((folder.path() / engine::SettingsStore::kFileName).string());
    for (const auto& [key, value] : record) {
        const auto field = stored.find(key);
        ASSERT_NE(field, stored.end()) << key;
        EXPECT_EQ(field->second.asString(), value) << key;
    }
}

TEST_F(GestureCheckTest, AForgottenPatternAtStartLogsOutAndForgetsTheLock) {
    lockedAtStart();
    tap("忘记手势密码");
    EXPECT_TRUE(driver->hasText("忘记手势密码，您需要重新登录"));
    tap("取消");
    EXPECT_FALSE(driver->hasText("忘记手势密码，您需要重新登录"));
    EXPECT_EQ(main->getCurLayerID(), ZKID_MIMA_CHECK);

    tap("忘记手势密码");
    tap("重新登录");
    driver->pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_LOGIN);
    EXPECT_TRUE(main->getLayerStack().empty());
    EXPECT_FALSE(ZKDATA::isMimaOn());
    // The forgotten pattern is gone from the gesture file too, so the next login does not ask for it.
    const engine::ValueMap entry = mimaEntry(kMobileNo);
    // The entry stays, with its lock off and its digest emptied, unlike after five wrong patterns,
    // where the lock is kept.
    ASSERT_EQ(entry.count("mimaOn"), 1u);
    EXPECT_FALSE(entry.at("mimaOn").asBool());
    EXPECT_EQ(entry.at("mimaStr").asString(), "");
    // Sets the same number as its next login would, so loadMimaInfo looks up the entry just
    // emptied.
    ZKDATA::setMobileNo(kMobileNo);
    ZKDATA::setUserNm(kUserNm);
    ZKDATA::loadMimaInfo();
    EXPECT_FALSE(ZKDATA::isMimaOn());
}

TEST_F(GestureCheckTest, AnotherAccountOnReturnLogsOutAndShowsTheLoginAlone) {
    lockedOnReturn();
    tap("用其他账号登录");
    driver->pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_LOGIN);
    EXPECT_TRUE(main->getLayerStack().empty());
    EXPECT_FALSE(ZKDATA::isLoginUser());
    EXPECT_TRUE(mimaEntry(kMobileNo).at("mimaOn").asBool()) << "kept for the next login";
}

// However the check screen signs the user out, the screens it covered go with the account: back from
// the login screen leads home, not to the signed-out account's screens.
TEST_F(GestureCheckTest, ASignOutAtTheCheckLeavesNoScreenOfTheAccountBehindTheLogin) {
    struct Case {
        const char* name;
        std::function<void()> signOut;
    };
    const std::vector<Case> cases = {
        {"another account", [this] { tap("用其他账号登录"); }},
        {"a forgotten pattern",
         [this] {
             tap("忘记手势密码");
             tap("重新登录");
         }},
        {"five wrong patterns",
         [this] {
             for (int i = 0; i < 5; ++i) {
                 draw("0125");
                 driver->pump(0.8);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The app is booted once and restarted for the later cases. The address test works because
        // c refers to the vector's element; a copy would never match.
        if (&c == &cases.front()) {
            boot();
        } else {
            restart();
        }
        signIn(kPattern);
        main->pushLayer(ZKID_CHANGE_PWD, engine::Value::null(), false);
        driver->pump(0.5);
        ASSERT_EQ(main->getCurLayerID(), ZKID_CHANGE_PWD);
        awayAndBack();
        ASSERT_EQ(main->getCurLayerID(), ZKID_MIMA_CHECK);

        c.signOut();
        driver->pump(0.3);
        ASSERT_EQ(main->getCurLayerID(), ZKID_LOGIN);
        EXPECT_FALSE(ZKDATA::isLoginUser());
        // With the account's screens gone, back has no covered screen to return to and must lead
        // to home all the same.
        driver->pressBack();
        driver->pump(0.5);
        EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
        EXPECT_TRUE(main->getLayerStack().empty());
    }
}

TEST_F(GestureCheckTest, AnotherAccountAtStartShowsTheLoginAlone) {
    lockedAtStart();
    tap("用其他账号登录");
    driver->pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_LOGIN);
    EXPECT_TRUE(main->getLayerStack().empty());
}

TEST_F(GestureCheckTest, ALockOfAnotherNumberOnTheDeviceIsNotAskedFor) {
    boot();
    // Someone else locked the app on this device earlier, then logged out.
    ZKDATA::setMobileNo("13900001111");
    ZKDATA::setUserNm("李四");
    ZKDATA::setMimaOn(true);
    ZKDATA::setMimaStr(makeGestureDigest("678"));
    // Saved before the logout, so the gesture file keeps an entry for this number whoever signs in
    // next.
    ZKDATA::saveMimaInfo();
    ZKDATA::doLogout();
    signIn();
    // Loads for the number now signed in, which has no lock; the other number's entry must not be
    // picked up.
    ZKDATA::loadMimaInfo();

    restart();
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_EQ(ZKDATA::getUserNm(), kUserNm);
    awayAndBack();
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_TRUE(mimaEntry("13900001111").at("mimaOn").asBool());
}

// Digits four to seven become stars: 13812345678 keeps 138 and 5678, and seven digits keep only
// the first three. Three digits or none come back unchanged.
TEST(GestureGreetingTest, TheMiddleOfTheNumberIsHidden) {
    EXPECT_EQ(ZKUtils::maskMobileNo("13812345678"), "138****5678");
    EXPECT_EQ(ZKUtils::maskMobileNo("1381234"), "138****");
    EXPECT_EQ(ZKUtils::maskMobileNo("138"), "138");
    EXPECT_EQ(ZKUtils::maskMobileNo(""), "");
}

}  // namespace
}  // namespace tolvar::gesture_testing
