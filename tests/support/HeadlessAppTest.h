#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "CapturedLog.h"
#include "TestPaths.h"
#include "core/app/AppSettings.h"
#include "core/app/ZKManager.h"
#include "core/bridge/testing/RecordingHost.h"
#include "core/data/ZKDATA.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/TextureCache.h"
#include "host/driver/AppDriver.h"

namespace tolvar::app_testing {

// Driver settings for a headless app on the repository's assets.
inline testing_support::DriverSettings headlessSettings(engine::Size window = {1080, 1920}) {
    testing_support::DriverSettings settings;
    settings.windowSize = window;
    settings.assetRoot = testing_support::testAssetFolder();
    return settings;
}

// The driver's typing goes into the recording host's text-entry dialog.
inline std::function<testing_support::Outcome(const std::string&)> typingInto(ScopedRecordingHost& host) {
    return [&host](const std::string& text) {
        const std::string why = host->typeIntoDialog(text);
        return why.empty() ? testing_support::Outcome::success() : testing_support::Outcome::failure(why);
    };
}

// Settings come from the test, never from the shell that runs it.
inline void clearSettingsEnvironment() {
    for (const char* name : {"api_base", "web_base", "signing_key", "hotline"}) {
        unsetenv(AppSettings::environmentName(name).c_str());
    }
}

// Nobody signed in, no gesture lock and no SMS countdown left over from an earlier test.
inline void forgetUser() {
    ZKDATA::setMobileNo("");
    ZKDATA::setUserNm("");
    ZKDATA::setInviteCode("");
    ZKDATA::setMimaOn(false);
    ZKDATA::setMimaStr("");
    ZKDATA::smsTime = 0;
}

// A test of the app on the test driver, with the log lines captured. Ending it fails on requests
// nobody answered, and drops the manager, the driver and the shared caches, so the next test starts
// clean.
class HeadlessAppTest : public ::testing::Test {
  protected:
    void TearDown() override {
        if (driver) {
            const auto finished = driver->finish();
            EXPECT_TRUE(finished.ok()) << finished.message();
        }
        ZKManager::destroyInstance();
        driver.reset();
        engine::AnimationCache::shared().removeAllAnimations();
        engine::FrameRegistry::shared().clear();
        engine::TextureCache::shared().dropAll();
    }

    void startDriver(testing_support::DriverSettings settings) {
        driver = std::make_unique<testing_support::AppDriver>(std::move(settings));
    }

    bool logged(const std::string& line) const { return logs.contains(line); }

    testing_support::CapturedLog logs;
    std::unique_ptr<testing_support::AppDriver> driver;
};

}  // namespace tolvar::app_testing
