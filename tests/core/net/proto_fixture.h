#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/app/AppSettings.h"
#include "core/app/ZKAppDelegate.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/bridge/testing/RecordingHost.h"
#include "core/data/ZKDATA.h"
#include "core/net/RequestClock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/TextureCache.h"
#include "host/driver/AppDriver.h"

namespace tolvar::proto_testing {

inline constexpr const char* kTestApiBase = "https://api.test";
inline constexpr const char* kTestWebBase = "http://web.test";
inline constexpr const char* kTestSigningKey = "Tk7pQ2wX9mZ4rL8vN3bY6cH1dF5gJ0";
inline constexpr const char* kTestHotline = "400-1234567";

inline std::string repoAssets() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
            "assets")
        .string();
}

inline AppSettings testSettings() {
    return AppSettings::fromText(std::string("api_base = ") + kTestApiBase + "\nweb_base = " + kTestWebBase +
                                 "\nsigning_key = " + kTestSigningKey + "\nhotline = " + kTestHotline + "\n");
}

// A headless app on the real assets with a fresh writable folder, the in-process network, a
// recording host, the test settings and captured log lines.
class ProtoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"api_base", "web_base", "signing_key", "hotline"}) {
            unsetenv(AppSettings::environmentName(name).c_str());
        }
        engine::setLogSink([this](const std::string& line) { logs.push_back(line); });
        ZKManager::destroyInstance();
    }

    void TearDown() override {
        if (driver) {
            const auto finished = driver->finish();
            EXPECT_TRUE(finished.ok()) << finished.message();
        }
        ZKManager::destroyInstance();
        driver.reset();
        setRequestClock({});
        engine::AnimationCache::shared().removeAllAnimations();
        engine::SpriteFrameCache::shared().removeAllSpriteFrames();
        engine::TextureCache::shared().removeAllTextures();
        engine::setLogSink({});
    }

    void startDriver() {
        testing_support::DriverSettings settings;
        settings.windowSize = {1080, 1920};
        settings.assetRoot = repoAssets();
        driver = std::make_unique<testing_support::AppDriver>(settings);
    }

    // The manager with metrics and user data, without the navigator.
    ZKManager* manager() {
        if (!driver) startDriver();
        ZKManager* instance = ZKManager::getInstance();
        instance->setSettings(testSettings());
        return instance;
    }

    // The whole app through its delegate; every screen but the splash is made by `factory`.
    ZKMain* boot(ZKMain::LayerFactory factory) {
        startDriver();
        const auto booted = driver->boot(createAppDelegate());
        EXPECT_TRUE(booted.ok()) << booted.message();
        ZKManager::getInstance()->setSettings(testSettings());
        ZKMain* main = ZKManager::getInstance()->getZKMain();
        if (main != nullptr) {
            main->setLayerFactory([factory](ZKID id, const engine::Value& arg) -> ZKLayer* {
                return id == ZKID_SPLASH ? __createZKLayer(id, arg) : factory(id, arg);
            });
        }
        return main;
    }

    bool logged(const std::string& line) const {
        for (const auto& entry : logs) {
            if (entry == line) return true;
        }
        return false;
    }

    ScopedRecordingHost host;
    std::unique_ptr<testing_support::AppDriver> driver;
    std::vector<std::string> logs;
};

}  // namespace tolvar::proto_testing
