/*
 * Opens the desktop host's share sheet over an empty scene and checks its texts and its answers.
 * The sheet gets platform numbers, the content to share and two callbacks, and the fixture writes
 * both kinds of answer into one list so that order and number can be compared. An opened sheet
 * gives one answer, either a platform or a cancellation, unless another sheet replaces it first.
 * Taps and the Back key arrive through the driver, as they would from a window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DriverSettingsForTests.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Listeners.h"
#include "engine/scene/Scene.h"
#include "host/desktop/ShareSheet.h"

namespace host {
namespace {

// The values are made distinct so that each line on the sheet can be traced to its entry. The
// sheet shows the link and image addresses behind a label of their own.
const tolvar::ShareDict kContent = {
    {"type", "2"},
    {"url", "http://web.test/app.bl?shareCode=654321"},
    {"title", "Tolvar-分享码：654321"},
    {"content", "输入分享码：654321，即可获得200元体验金！"},
    {"image", "http://web.test/img/tolvar.jpg"},
};

// The simulator's share sheet over a plain scene, its answers written down.
class ShareSheetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        driver = std::make_unique<testing_support::AppDriver>(testing_support::settingsForTest({540, 960}));
        scene = engine::Scene::create({540, 960});
        ASSERT_TRUE(driver->show(scene));
    }
    // The sheet is shared by the whole process and its callbacks point into this fixture, so it is
    // cancelled while the fixture and the driver still exist.
    void TearDown() override {
        sheet().cancel();
        driver.reset();
    }

    static ShareSheet& sheet() { return ShareSheet::shared(); }

    void open() {
        // The numbers are listed out of numerical order on purpose of the check: the sheet must
        // keep the given order, with 19 last.
        sheet().open({22, 23, 19}, kContent,
                     {[this](int platform) { answers.push_back("chose " + std::to_string(platform)); },
                      [this] { answers.push_back("cancelled"); }});
        driver->pumpFrames(1);
    }

    void tap(const std::string& text) {
        const auto tapped = driver->tapText(text);
        ASSERT_TRUE(tapped.ok()) << tapped.message();
        driver->pumpFrames(1);
    }

    std::unique_ptr<testing_support::AppDriver> driver;
    engine::Scene* scene = nullptr;
    std::vector<std::string> answers;
};

TEST_F(ShareSheetTest, ShowsThePlatformsInOrderAndWhatWouldBeSent) {
    open();
    const std::vector<std::string> texts = driver->visibleTexts();
    // Returns the position of a text among those visible and records a failure when it is absent.
    // A missing text gives the end position, so the comparisons still run. The calls below that
    // drop the result use just the presence check.
    const auto at = [&](const std::string& text) {
        const auto found = std::find(texts.begin(), texts.end(), text);
        EXPECT_NE(found, texts.end()) << "not shown: " << text;
        return found - texts.begin();
    };
    EXPECT_LT(at("微信好友"), at("微信朋友圈"));
    EXPECT_LT(at("微信朋友圈"), at("短信"));
    at("分享到");
    at("Tolvar-分享码：654321");
    at("输入分享码：654321，即可获得200元体验金！");
    at("链接：http://web.test/app.bl?shareCode=654321");
    at("图片：http://web.test/img/tolvar.jpg");
    EXPECT_TRUE(answers.empty());
}

TEST_F(ShareSheetTest, EachWayOutAnswersOnceAndCloses) {
    struct Case {
        std::string action;
        std::string answer;
    };
    // The texts are button captions tapped by name, while shade and back are markers that the loop
    // turns into a touch beside the panel and a key press.
    const std::vector<Case> cases = {
        {"微信好友", "chose 22"}, {"微信朋友圈", "chose 23"}, {"短信", "chose 19"},
        {"取消", "cancelled"},    {"shade", "cancelled"},     {"back", "cancelled"},
    };
    for (const Case& c : cases) {
        answers.clear();
        open();
        if (c.action == "shade") {
            // Heights count from the bottom, so 940 of 960 is close to the top edge, outside the
            // panel.
            ASSERT_TRUE(driver->tap({270, 940}).ok());
            driver->pumpFrames(1);
        } else if (c.action == "back") {
            driver->pressBack();
            driver->pumpFrames(1);
        } else {
            tap(c.action);
        }
        EXPECT_EQ(answers, std::vector<std::string>{c.answer}) << c.action;
        EXPECT_FALSE(sheet().isOpen()) << c.action;
        EXPECT_FALSE(driver->hasText("分享到")) << c.action;
    }
}

TEST_F(ShareSheetTest, TouchesInsideThePanelOffAPlatformKeepItOpen) {
    open();
    // The title is text inside the panel that belongs to no platform, so touching it neither
    // answers nor closes.
    tap("Tolvar-分享码：654321");
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(sheet().isOpen());
}

TEST_F(ShareSheetTest, TheBackKeyClosesTheSheetAndNotTheSceneBelow) {
    int heardBelow = 0;
    auto* keys = engine::KeyListener::create();
    keys->onKeyReleased = [&heardBelow](engine::KeyCode, engine::KeyEvent*) { ++heardBelow; };
    // This listener is on the scene before the sheet opens, so it would hear the key if the sheet
    // let it through.
    engine::EventDispatcher::shared().addListenerForNode(keys, scene);
    open();
    driver->pressBack();
    driver->pumpFrames(1);
    EXPECT_EQ(heardBelow, 0);
    EXPECT_EQ(answers, std::vector<std::string>{"cancelled"});
    // With the sheet closed the same key reaches the scene again, which shows that the first press
    // was held back by the sheet and not lost for another reason.
    driver->pressBack();
    EXPECT_EQ(heardBelow, 1);
}

TEST_F(ShareSheetTest, ANewSheetReplacesTheOpenOneWithoutAnsweringIt) {
    open();
    // The replaced sheet reports no cancellation, so the list holds just the answer of the second
    // one.
    open();
    tap("短信");
    EXPECT_EQ(answers, std::vector<std::string>{"chose 19"});
}

}  // namespace
}  // namespace host
