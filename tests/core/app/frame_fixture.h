#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/app/ZKAppDelegate.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKLayer.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "engine/app/Runner.h"
#include "engine/base/AssetPaths.h"
#include "tests/support/HeadlessAppTest.h"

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

// Boots the app headless through the test driver on the real assets, with a fresh writable folder,
// the in-process HTTP transport and captured log lines; time moves only through pump.
class FrameTest : public app_testing::HeadlessAppTest {
  protected:
    void SetUp() override { app_testing::forgetUser(); }

    // Metrics, user data and animation for a window, without the navigator.
    ZKManager* initManager(engine::Size window = {1080, 1920}) {
        startDriver(app_testing::headlessSettings(window));
        return ZKManager::getInstance();
    }

    // The whole start through the app delegate: navigator, bars and splash. Screens are then made by
    // the probe factory when `probes` is set, else by the app's own factory.
    ZKMain* boot(engine::Size window = {1080, 1920}, bool probes = true) {
        startDriver(app_testing::headlessSettings(window));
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

    HookLog hooks;
    std::map<ZKID, std::string> names;
    std::set<ZKID> refused;
};

}  // namespace tolvar::frame_testing
