#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/app/TopBar.h"
#include "core/app/ZKAppDelegate.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/bridge/testing/RecordingHost.h"
#include "core/data/ZKDATA.h"
#include "core/net/ServiceTransport.h"
#include "core/net/ZKWaitor.h"
#include "core/screens/account/Login.h"
#include "core/widgets/JQEditBox.h"
#include "engine/net/HttpClient.h"
#include "engine/net/InProcessTransport.h"
#include "engine/net/LosingTransport.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/TextureCache.h"
#include "host/driver/AppDriver.h"
#include "host/driver/SceneSearch.h"
#include "tests/support/HeadlessAppTest.h"

namespace tolvar::e2e {

using testing_support::AppDriver;
using testing_support::Outcome;

// One app run against the service: a fresh writable folder, the real network through the service's
// CA, and a recording host whose text-entry dialog the driver types into. A run given the writable
// folder of an earlier one starts on the same device.
class AppRun {
  public:
    explicit AppRun(const std::string& dataFolder = "") {
        // A fresh install: nothing of an earlier run's user in memory either.
        ZKDATA::setMobileNo("");
        ZKDATA::setUserNm("");
        ZKDATA::setInviteCode("");
        ZKDATA::smsTime = 0;
        ZKManager::destroyInstance();
        testing_support::DriverSettings settings = app_testing::headlessSettings();
        settings.inProcessNetwork = false;
        settings.dataFolder = dataFolder;
        settings.reportProblem = [](const std::string& problem) { ADD_FAILURE() << problem; };
        settings.typeText = app_testing::typingInto(host);
        driver = std::make_unique<AppDriver>(settings);
        network =
            std::make_shared<engine::LosingTransport>(makeServiceTransport(ZKManager::readSettingsFile()));
        engine::HttpClient::shared().setTransport(network);
        const Outcome booted = driver->boot(createAppDelegate());
        EXPECT_TRUE(booted.ok()) << booted.message();
        driver->pump(2.5);
    }

    ~AppRun() {
        driver.reset();
        // Pooled keep-alive connections would hold the service up when it is stopped.
        engine::HttpClient::shared().setTransport(std::make_shared<engine::InProcessTransport>());
        ZKManager::destroyInstance();
        engine::AnimationCache::shared().removeAllAnimations();
        engine::FrameRegistry::shared().clear();
        engine::TextureCache::shared().dropAll();
    }

    ZKMain* main() const { return ZKManager::getInstance()->getZKMain(); }

    // The service's transport, which can lose the answer to a request the service has acted on.
    std::shared_ptr<engine::LosingTransport> network;

    // Frames go on, with real time passing for the network, until `done` or thirty seconds: a loaded
    // machine can take seconds for one answer of the service.
    bool until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            driver->pumpFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    bool untilScreen(ZKID id) {
        return until([&] { return main()->getCurLayerID() == id && !main()->isTransitioning(); });
    }
    // Until the screen on display rests with no request out: a request of its own still out puts up
    // the waiting spinner after a second, and the spinner takes the next tap.
    bool untilIdle() {
        return until([&] {
            const ZKLayer* layer = main()->getCurLayer();
            return !main()->isTransitioning() && layer != nullptr && layer->getRequestListener() == nullptr;
        });
    }
    bool untilText(const std::string& text) {
        return until([&] { return driver->hasText(text); });
    }
    // Waits for the box with the service's answer and closes it.
    void closeBox() {
        ASSERT_TRUE(until([&] { return main()->getMsgBox() != nullptr; })) << "no message box";
        tap("关闭");
    }

    // A person waits for the waiting spinner to go before tapping: it takes every touch. It comes up
    // when one of the screen's requests is out longer than a second of frames, which a slow machine
    // or an emulated processor can make of any request.
    bool untilNoSpinner() {
        return until([&] {
            const ZKLayer* layer = main()->getCurLayer();
            return layer == nullptr || layer->getWaitor() == nullptr || !layer->getWaitor()->isVisible();
        });
    }

    void tap(const std::string& text) {
        ASSERT_TRUE(untilText(text)) << "never shown: " << text;
        ASSERT_TRUE(untilNoSpinner()) << "the waiting spinner stayed up";
        const Outcome tapped = driver->tapText(text);
        ASSERT_TRUE(tapped.ok()) << tapped.message();
    }
    void tapNode(const engine::Node& node) {
        ASSERT_TRUE(untilNoSpinner()) << "the waiting spinner stayed up";
        const engine::Rect rect = testing_support::worldRect(node);
        const Outcome tapped = driver->tap({rect.midX(), rect.midY()});
        ASSERT_TRUE(tapped.ok()) << tapped.message();
    }
    void fill(const std::string& shown, const std::string& text) {
        tap(shown);
        type(text);
    }
    void fillField(const engine::Node& field, const std::string& text) {
        tapNode(field);
        type(text);
    }
    void type(const std::string& text) {
        const Outcome typed = driver->typeText(text);
        ASSERT_TRUE(typed.ok()) << typed.message();
    }

    // From the home screen of a signed-out app to the login screen, as a person goes there.
    void toLogin() {
        tap("注册");
        ASSERT_TRUE(untilScreen(ZKID_SIGN_PHONE));
        tapNode(*main()->getTopBar()->getRightWidget());
        ASSERT_TRUE(untilScreen(ZKID_LOGIN));
    }

    // Types the number, waits for its check, types the password and presses the login button.
    void logIn(const std::string& mobileNo, const std::string& password) {
        auto* login = dynamic_cast<Login*>(main()->getCurLayer());
        ASSERT_NE(login, nullptr);
        if (login->getMobileField()->getText() != mobileNo) {
            fillField(*login->getMobileField(), mobileNo);
            ASSERT_TRUE(until([&] { return login->isRegistered(); }))
                << "the number never counted as registered";
        }
        fillField(*login->getPasswordField(), password);
        tapNode(*login->getLoginButton());
    }

    ScopedRecordingHost host;
    std::unique_ptr<AppDriver> driver;
};

}  // namespace tolvar::e2e
