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
    // the navigator. An empty `dataFolder` gives the app a fresh one.
    testing_support::Outcome bootApp(engine::Size window = {1080, 1920}, const std::string& dataFolder = "") {
        testing_support::DriverSettings settings = app_testing::headlessSettings(window);
        settings.dataFolder = dataFolder;
        settings.reportProblem = [](const std::string& problem) { ADD_FAILURE() << problem; };
        settings.typeText = app_testing::typingInto(host);
        startDriver(std::move(settings));
        const auto booted = driver->boot(createAppDelegate());
        if (!booted.ok()) return booted;
        ZKManager::getInstance()->setSettings(app_testing::testSettings());
        main = ZKManager::getInstance()->getZKMain();
        return booted;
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
