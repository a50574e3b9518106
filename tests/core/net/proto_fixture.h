#pragma once

#include <gtest/gtest.h>

#include "core/app/AppSettings.h"
#include "core/app/ZKAppDelegate.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/bridge/testing/RecordingHost.h"
#include "core/net/RequestClock.h"
#include "engine/base/Random.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/ServiceAnswers.h"

namespace tolvar::proto_testing {

using app_testing::kTestApiBase;
using app_testing::kTestHotline;
using app_testing::kTestSigningKey;
using app_testing::kTestWebBase;
using app_testing::signedAnswer;
using app_testing::testSettings;

// A headless app on the real assets with a fresh writable folder, the in-process network, a
// recording host, the test settings and captured log lines.
class ProtoTest : public app_testing::HeadlessAppTest {
  protected:
    void SetUp() override {
        app_testing::clearSettingsEnvironment();
        ZKManager::destroyInstance();
    }

    void TearDown() override {
        HeadlessAppTest::TearDown();
        setRequestClock({});
    }

    // The manager with metrics and user data, without the navigator.
    ZKManager* manager() {
        if (!driver) startDriver(app_testing::headlessSettings());
        ZKManager* instance = ZKManager::getInstance();
        instance->setSettings(testSettings());
        return instance;
    }

    // The whole app through its delegate; every screen but the splash is made by `factory`.
    ZKMain* boot(ZKMain::LayerFactory factory) {
        startDriver(app_testing::headlessSettings());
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

    ScopedRecordingHost host;
};

}  // namespace tolvar::proto_testing
