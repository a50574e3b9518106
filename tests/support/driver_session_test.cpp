/*
 * Drives an app inside the test process through AppDriver: the driver is built from settings,
 * given a delegate to boot or a scene to show, and then moved forward frame by frame. Nothing
 * advances on its own, so timers and HTTP answers take effect when a test pumps frames. Requests
 * sent through the shared client wait in the driver until a test answers or fails them, and those
 * still waiting at its destruction are reported. Screenshots are captured from the driver and
 * compared with stored reference images. The engine's singletons serve each driver in turn, so no
 * two drivers here live at the same time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DriverSettingsForTests.h"
#include "GoldenImage.h"
#include "engine/app/Runner.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Listeners.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/store/Files.h"

namespace testing_support {
namespace {

using Log = std::vector<std::string>;

// Writes each life-cycle call into a log that the test owns. The driver takes ownership of the
// delegate, so the log has to be declared before the driver in order to outlive both.
struct RecordingDelegate : engine::AppDelegate {
    explicit RecordingDelegate(Log& l) : log(l) {}
    bool applicationDidFinishLaunching() override {
        log.push_back("launched");
        engine::Runner& runner = engine::Runner::shared();
        engine::Scene* scene = engine::Scene::create(runner.getWindowSize());
        engine::KeyListener* keys = engine::KeyListener::create();
        // Key releases other than Back are ignored, so the log holds one entry per Back press.
        keys->onKeyReleased = [this](engine::KeyCode code, engine::KeyEvent*) {
            if (code == engine::KeyCode::Back) log.push_back("back");
        };
        // The listener is tied to the scene as its node, which is why the scene is created first
        // and run afterwards.
        engine::EventDispatcher::shared().addListenerForNode(keys, scene);
        runner.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { log.push_back("background"); }
    void applicationWillEnterForeground() override { log.push_back("foreground"); }
    Log& log;
};

// Sends a GET and writes the outcome into answer as status, a space, then body and error text. A
// 200 with body {} gives "200 {}", while a failed request has status 0 and an empty body and gives
// "0 refused". The callback keeps a reference to answer, so the string must still exist when the
// response is delivered.
void sendGet(const std::string& url, std::string& answer) {
    engine::HttpRequest* request = engine::HttpRequest::create(
        url, "test", [&answer](engine::HttpClient&, engine::HttpResponse& response) {
            answer = std::to_string(response.statusCode()) + " " + response.body() + response.errorText();
        });
    engine::HttpClient::shared().sendImmediate(request);
}

TEST(DriverSessionTest, BootsTheAppAndPassesBackKeyAndLifeCycleChanges) {
    Log log;
    AppDriver driver(settingsForTest());
    ASSERT_TRUE(driver.boot(std::make_unique<RecordingDelegate>(log)));
    EXPECT_EQ(engine::Runner::shared().getWindowSize(), engine::Size(540, 960));
    driver.pressBack();
    driver.background();
    // The second call in a row must not reach the delegate: the expected log has a single
    // "background" before "foreground".
    driver.background();
    driver.foreground();
    EXPECT_EQ(log, (Log{"launched", "back", "background", "foreground"}));
}

TEST(DriverSessionTest, PumpRunsWholeFramesOfTheFrameInterval) {
    AppDriver driver(settingsForTest());
    engine::Scene* scene = engine::Scene::create({540, 960});
    ASSERT_TRUE(driver.show(scene));
    int fired = 0;
    scene->after([&fired](float) { ++fired; }, 0.5f, "half");
    // At 60 frames a second 0.49 s is 29.4 frames, and the part frame is not run. The count of
    // exactly 29 also shows that show() runs no frame itself.
    driver.pump(0.49);  // 29 frames
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(engine::Runner::shared().getFrameCount(), 29u);
    // Frame 30 brings the time to 30/60 = 0.5 s, the delay of the timer, so it fires here and not
    // earlier.
    driver.pumpFrames(1);
    EXPECT_EQ(fired, 1);
    // One second adds 60 frames to the 30 already run, which gives 90 frames and 1.5 s elapsed.
    driver.pump(1);
    EXPECT_EQ(engine::Runner::shared().getFrameCount(), 90u);
    EXPECT_DOUBLE_EQ(driver.elapsed(), 90.0 / 60.0);
}

TEST(DriverSessionTest, EachDriverHasAFreshDataFolderRemovedAtTheEnd) {
    std::string folder;
    {
        // The inner scope ends the driver's life before the checks below, since its destruction is
        // what removes the folder together with the note written into it.
        AppDriver driver(settingsForTest());
        folder = driver.dataFolder();
        // writablePath() ends in a slash and dataFolder() does not, so file names are joined with
        // an explicit slash.
        EXPECT_EQ(engine::Files::shared().writablePath(), folder + "/");
        ASSERT_TRUE(engine::Files::shared().writeString(folder + "/note.txt", "x"));
    }
    EXPECT_FALSE(engine::Files::shared().exists(folder));
    AppDriver next(settingsForTest());
    // A new driver gets a new name even though the earlier folder is already gone, so nothing can
    // be carried over through a reused path.
    EXPECT_NE(next.dataFolder(), folder);
}

TEST(DriverSessionTest, RequestsAreListedWithPathAndParametersUntilAnswered) {
    AppDriver driver(settingsForTest());
    ASSERT_TRUE(driver.show(engine::Scene::create({540, 960})));
    std::string first, second;
    sendGet("https://api.example/zk/user/login.bl?loginId=138&userPw=a+b%26c&ts=1", first);
    sendGet("https://api.example/zk/checkVersion.bl", second);
    const std::vector<SentRequest> sent = driver.requests();
    ASSERT_EQ(sent.size(), 2u);
    // The path is listed without host and query. Parameter values are decoded: in a+b%26c the plus
    // becomes a space and %26 an ampersand, and that ampersand must not split the value in two.
    EXPECT_EQ(sent[0].path, "/zk/user/login.bl");
    EXPECT_EQ(sent[0].parameter("loginId"), "138");
    EXPECT_EQ(sent[0].parameter("userPw"), "a b&c");
    // An absent parameter reads as an empty string, so this accessor cannot tell it from one sent
    // without a value.
    EXPECT_EQ(sent[0].parameter("missing"), "");
    EXPECT_TRUE(sent[1].parameters.empty());

    // A request is picked by a piece of its address, here the end of the path. Answering takes it
    // off the list, which is why the same call returns false further down.
    ASSERT_TRUE(driver.answer("login.bl", 200, "{}"));
    EXPECT_TRUE(first.empty());  // answers arrive on the next frame
    driver.pumpFrames(1);
    EXPECT_EQ(first, "200 {}");
    ASSERT_TRUE(driver.fail("checkVersion", "refused"));
    driver.pumpFrames(1);
    EXPECT_EQ(second, "0 refused");
    EXPECT_FALSE(driver.answer("login.bl", 200, "{}"));
    EXPECT_TRUE(driver.requests().empty());
    // finish() succeeds because both requests have been dealt with by now.
    EXPECT_TRUE(driver.finish());
}

TEST(DriverSessionTest, RequestsLeftUnansweredAreReportedWithTheirUrl) {
    // Declared outside the inner scope because the report arrives while the driver is being
    // destroyed, and the callback still writes into this vector then.
    std::vector<std::string> problems;
    {
        DriverSettings settings = settingsForTest();
        // Collecting the problems here lets the test check the report itself, which is expected
        // once and with the full URL including its query.
        settings.reportProblem = [&problems](const std::string& problem) { problems.push_back(problem); };
        AppDriver driver(settings);
        std::string ignored;
        sendGet("https://api.example/zk/product/list.bl?page=1", ignored);
    }
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("https://api.example/zk/product/list.bl?page=1"), std::string::npos)
        << problems[0];
}

// Builds a scene that depends on nothing but its size, so the same picture can be compared in
// portrait and wide form. Children are added from back to front: background, bar, then the texts.
engine::Scene* smallScene(const engine::Size& size) {
    engine::Scene* scene = engine::Scene::create(size);
    scene->addChild(engine::ColorLayer::create({241, 241, 241, 255}, size.width, size.height));
    engine::ColorLayer* bar = engine::ColorLayer::create({234, 73, 64, 255}, size.width, 60);
    // Heights count from the bottom, so this puts the 60 high bar along the top edge. In a 480
    // high scene it spans 420 to 480 and the title at 450 sits in its middle.
    bar->setPosition(0, size.height - 60);
    scene->addChild(bar);
    engine::Label* title = engine::Label::create("我的资产", engine::Label::kFallbackFont, 26);
    title->setColor({255, 255, 255});
    title->setPosition(size.width / 2, size.height - 30);
    scene->addChild(title);
    engine::Label* amount = engine::Label::createSystemFont("¥1,000.00", "Arial", 40);
    amount->setColor({51, 51, 51});
    amount->setPosition(size.width / 2, size.height / 2);
    scene->addChild(amount);
    return scene;
}

TEST(DriverSessionTest, ScreenshotsOfSmallScenesMatchTheirReferences) {
    struct Case {
        const char* name;
        engine::Size size;
    };
    for (const Case& c :
         {Case{"driver_small_scene_portrait", {270, 480}}, Case{"driver_small_scene_wide", {480, 270}}}) {
        SCOPED_TRACE(c.name);
        // Each case needs its own driver because the window size is part of the settings.
        AppDriver driver(settingsForTest(c.size));
        ASSERT_TRUE(driver.show(smallScene(c.size)));
        driver.pumpFrames(1);
        const Outcome match = matchesGolden(driver.capture(), c.name);
        EXPECT_TRUE(match) << match.message();
    }
}

TEST(DriverSessionTest, AMissingReferenceFailsWithTheCommandThatWritesIt) {
    // With the variable set in the environment, the comparison could write the reference instead
    // of failing. Unsetting it holds for the rest of the process, not just for this test.
    unsetenv(kWriteGoldenVariable);
    AppDriver driver(settingsForTest({270, 480}));
    ASSERT_TRUE(driver.show(smallScene({270, 480})));
    driver.pumpFrames(1);
    const Outcome match = matchesGolden(driver.capture(), "driver_scene_without_reference");
    ASSERT_FALSE(match);
    EXPECT_NE(match.message().find("no reference"), std::string::npos) << match.message();
    EXPECT_NE(match.message().find("TOLVAR_WRITE_GOLDEN=1 "), std::string::npos) << match.message();
    EXPECT_NE(match.message().find(
                  "--gtest_filter='DriverSessionTest.AMissingReferenceFailsWithTheCommandThatWritesIt'"),
              std::string::npos)
        << match.message();
    // The failed comparison must leave the reference folder alone and put the captured frame into
    // the output folder, where it can be looked at.
    EXPECT_FALSE(engine::Files::shared().exists(goldenFolder() + "/driver_scene_without_reference.png"));
    EXPECT_TRUE(
        engine::Files::shared().exists(goldenOutputFolder() + "/driver_scene_without_reference.actual.png"));
}

TEST(DriverSessionTest, GoldenComparisonWritesTheActualAndADifferenceImage) {
    AppDriver driver(settingsForTest({270, 480}));
    ASSERT_TRUE(driver.show(smallScene({270, 480})));
    // The capture is changed in memory only, so the scene still renders the unchanged picture for
    // the matching comparison at the end.
    engine::FrameImage changed = driver.capture();
    ASSERT_FALSE(changed.empty());
    for (int x = 0; x < 20; ++x) {
        // Pixels are four bytes each in rows of 270, so row 240 begins at pixel 64800, byte
        // 259200. Twenty neighbouring pixels turn blue with their alpha untouched, and the message
        // must count exactly those 20.
        std::uint8_t* p = &changed.rgba[static_cast<std::size_t>(240 * 270 + x) * 4];
        p[0] = 0;
        p[1] = 0;
        p[2] = 255;
    }
    const Outcome match = matchesGolden(changed, "driver_small_scene_portrait");
    ASSERT_FALSE(match);
    EXPECT_NE(match.message().find("20 pixels differ"), std::string::npos) << match.message();
    const std::string actual = goldenOutputFolder() + "/driver_small_scene_portrait.actual.png";
    const std::string diff = goldenOutputFolder() + "/driver_small_scene_portrait.diff.png";
    EXPECT_TRUE(engine::Files::shared().exists(actual));
    EXPECT_TRUE(engine::Files::shared().exists(diff));
    // A matching frame clears them again.
    EXPECT_TRUE(matchesGolden(driver.capture(), "driver_small_scene_portrait"));
    EXPECT_FALSE(engine::Files::shared().exists(actual));
    EXPECT_FALSE(engine::Files::shared().exists(diff));
}

}  // namespace
}  // namespace testing_support
