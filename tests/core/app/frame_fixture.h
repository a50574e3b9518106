#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app/ZKAppDelegate.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKLayer.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/data/ZKDATA.h"
#include "engine/app/Runner.h"
#include "engine/base/AssetPaths.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/TextureCache.h"
#include "host/driver/AppDriver.h"

namespace tolvar::frame_testing {

// Hook calls of the probe screens, in order: "<name> <hook>[ <argument>]".
using HookLog = std::vector<std::string>;

inline std::string describeValue(const engine::Value& value) {
    switch (value.type()) {
        case engine::Value::Type::Null:
            return "null";
        case engine::Value::Type::Int:
            return std::to_string(value.asInt());
        case engine::Value::Type::String:
            return "\"" + value.asString() + "\"";
        default:
            return "other";
    }
}

// A screen that writes every hook it receives to a log, so tests can follow the navigator.
class ProbeLayer : public ZKLayer {
  public:
    static ProbeLayer* create(ZKID id, std::string name, HookLog* log, const engine::Value& arg) {
        auto* probe = new ProbeLayer();
        probe->id_ = id;
        probe->name_ = std::move(name);
        probe->log_ = log;
        if (!probe->initZKLayer(arg)) {
            delete probe;
            return nullptr;
        }
        probe->autorelease();
        return probe;
    }
    ~ProbeLayer() override { note("destroyed"); }

    ZKID getZKID() override { return id_; }
    void layerLoadStarted(const engine::Value& arg) override {
        ZKLayer::layerLoadStarted(arg);
        note("loadStarted " + describeValue(arg));
    }
    void layerLoadFinished() override { note("loadFinished"); }
    void layerUnloadStarted() override {
        ZKLayer::layerUnloadStarted();
        note("unloadStarted");
    }
    void layerUnloadFinished() override { note("unloadFinished"); }
    void layerBackPressed() override {
        note("backPressed");
        ZKLayer::layerBackPressed();
    }
    void topLeftTouched() override {
        note("topLeft");
        ZKLayer::topLeftTouched();
    }
    void topRightTouched() override { note("topRight"); }
    const std::string& name() const { return name_; }

  private:
    void note(const std::string& what) {
        if (log_) log_->push_back(name_ + " " + what);
    }
    ZKID id_ = ZKID_NONE;
    std::string name_;
    HookLog* log_ = nullptr;
};

inline std::string repoAssets() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
            "assets")
        .string();
}

// Boots the app headless through the test driver on the real assets, with a fresh writable folder,
// the in-process HTTP transport and captured log lines; time moves only through pump.
class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::setLogSink([this](const std::string& line) { logs.push_back(line); });
        ZKDATA::setMobileNo("");
        ZKDATA::setUserNm("");
        ZKDATA::setMimaOn(false);
        ZKDATA::setMimaStr("");
        ZKDATA::smsTime = 0;
    }

    void TearDown() override {
        if (driver) {
            const auto finished = driver->finish();
            EXPECT_TRUE(finished.ok()) << finished.message();
        }
        ZKManager::destroyInstance();
        driver.reset();
        engine::AnimationCache::shared().removeAllAnimations();
        engine::SpriteFrameCache::shared().removeAllSpriteFrames();
        engine::TextureCache::shared().removeAllTextures();
        engine::setLogSink({});
    }

    void startDriver(engine::Size window) {
        testing_support::DriverSettings settings;
        settings.windowSize = window;
        settings.assetRoot = repoAssets();
        driver = std::make_unique<testing_support::AppDriver>(settings);
    }

    // Metrics, user data and animation for a window, without the navigator.
    ZKManager* initManager(engine::Size window = {1080, 1920}) {
        startDriver(window);
        return ZKManager::getInstance();
    }

    // The whole start through the app delegate: navigator, bars and splash. Screens are then made by
    // the probe factory when `probes` is set, else by the app's own factory.
    ZKMain* boot(engine::Size window = {1080, 1920}, bool probes = true) {
        startDriver(window);
        const auto booted = driver->boot(createAppDelegate());
        EXPECT_TRUE(booted.ok()) << booted.message();
        ZKMain* main = ZKManager::getInstance()->getZKMain();
        if (probes && main) useProbes(main);
        return main;
    }

    // Screens are made as probes named after `names` (or "screen<id>"); ids in `refused` give none.
    // The splash stays the app's own screen.
    void useProbes(ZKMain* main) {
        main->setLayerFactory([this](ZKID id, const engine::Value& arg) -> ZKLayer* {
            if (refused.count(id)) return nullptr;
            if (id == ZKID_SPLASH) return __createZKLayer(id, arg);
            const auto named = names.find(id);
            const std::string name = named != names.end() ? named->second : "screen" + std::to_string(id);
            return ProbeLayer::create(id, name, &hooks, arg);
        });
    }

    void pump(double seconds) { driver->pump(seconds); }
    void frame() { driver->pumpFrames(1); }
    void tap(engine::Vec2 point) {
        const auto tapped = driver->tap(point);
        EXPECT_TRUE(tapped.ok()) << tapped.message();
    }
    void pressBack() { driver->pressBack(); }

    bool logged(const std::string& line) const {
        return std::find(logs.begin(), logs.end(), line) != logs.end();
    }

    std::unique_ptr<testing_support::AppDriver> driver;
    std::vector<std::string> logs;
    HookLog hooks;
    std::map<ZKID, std::string> names;
    std::set<ZKID> refused;
};

}  // namespace tolvar::frame_testing
