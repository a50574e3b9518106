#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/ZKAppDelegate.h"
#include "core/app/ZKLayer.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/bridge/testing/RecordingHost.h"
#include "core/widgets/ZKMsgBox.h"
#include "host/driver/SceneSearch.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/ServiceAnswers.h"

namespace tolvar::screen_testing {

// A screen the navigator was asked for, with its argument.
struct Opened {
    ZKID id;
    engine::Value arg;
};

// A screen of another area standing in for the real one, so that reaching it
// sends nothing the test would have to answer.
class StandInScreen : public ZKLayer {
  public:
    static StandInScreen* create(ZKID id, const engine::Value& arg) {
        auto* screen = new StandInScreen();
        screen->id_ = id;
        if (!screen->initZKLayer(arg)) {
            delete screen;
            return nullptr;
        }
        screen->autorelease();
        return screen;
    }
    ZKID getZKID() override { return id_; }

  private:
    ZKID id_ = ZKID_NONE;
};

// The whole app headless on the real assets, with the in-process network, a recording host whose
// text-entry dialog the driver types into, and the test's settings. What the driver finds wrong at
// its end fails the test.
class ScreenTest : public app_testing::HeadlessAppTest {
  protected:
    void SetUp() override {
        app_testing::clearSettingsEnvironment();
        ZKManager::destroyInstance();
    }

    // Boots through the app delegate; on success the manager has the test's settings and `main` is
    // the navigator. An empty `dataFolder` gives the app a fresh one, an empty `assetRoot` the
    // repository's content.
    testing_support::Outcome bootApp(engine::Size window = {1080, 1920}, const std::string& dataFolder = "",
                                     const std::string& assetRoot = "") {
        testing_support::DriverSettings settings = app_testing::headlessSettings(window);
        settings.dataFolder = dataFolder;
        if (!assetRoot.empty()) settings.assetRoot = assetRoot;
        settings.reportProblem = [](const std::string& problem) { ADD_FAILURE() << problem; };
        settings.typeText = app_testing::typingInto(host);
        startDriver(std::move(settings));
        const auto booted = driver->boot(createAppDelegate());
        if (!booted.ok()) return booted;
        ZKManager::getInstance()->setSettings(app_testing::testSettings());
        main = ZKManager::getInstance()->getZKMain();
        return booted;
    }

    // Taps the visible label showing `text`.
    void tap(const std::string& text) {
        const auto tapped = driver->tapText(text);
        ASSERT_TRUE(tapped.ok()) << tapped.message();
    }

    // Taps the middle of a node that shows no text of its own (a picture button, a check box).
    void tapNode(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Rect rect = testing_support::worldRect(*node);
        const auto tapped = driver->tap({rect.midX(), rect.midY()});
        ASSERT_TRUE(tapped.ok()) << tapped.message();
    }
    // Taps the field showing `shown` (its placeholder or text) and types `text` into the dialog.
    void fill(const std::string& shown, const std::string& text) {
        tap(shown);
        const auto typed = driver->typeText(text);
        ASSERT_TRUE(typed.ok()) << typed.message();
    }

    // Taps a field wherever it is, whatever it shows, and types `text`.
    void fillField(const engine::Node* field, const std::string& text) {
        tapNode(field);
        const auto typed = driver->typeText(text);
        ASSERT_TRUE(typed.ok()) << typed.message();
    }

    void answer(const std::string& path, const std::string& body) {
        const auto answered = driver->answer(path, 200, app_testing::signedAnswer(body));
        ASSERT_TRUE(answered.ok()) << answered.message();
        driver->pumpFrames(2);
    }

    // The open message box's text; "" when none is open.
    std::string msgBoxText() const {
        ZKMsgBox* box = main->getMsgBox();
        return box == nullptr ? std::string() : box->getMessageLabel()->getString();
    }

    ScopedRecordingHost host;
    ZKMain* main = nullptr;
    std::vector<Opened> opened;
};

}  // namespace tolvar::screen_testing
