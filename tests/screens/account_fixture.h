#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/app/AppSettings.h"
#include "core/app/TopBar.h"
#include "core/app/ZKAppDelegate.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKLayer.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/bridge/testing/RecordingHost.h"
#include "core/data/ZKDATA.h"
#include "core/net/CheckText.h"
#include "core/net/RequestSigning.h"
#include "core/widgets/ZKMsgBox.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/TextureCache.h"
#include "host/driver/AppDriver.h"
#include "host/driver/SceneSearch.h"

namespace tolvar::account_testing {

inline constexpr const char* kSigningKey = "Vb3nM8qW1eR6tY0uI4oP7aS2dF9gH5";
inline constexpr const char* kWebBase = "http://web.test";

// An answer envelope with the check value the service computes over the body.
inline std::string signedAnswer(const std::string& body) {
    rapidjson::Document parsed;
    parsed.Parse(body.c_str());
    const std::string cVal = answerCheckValue(writeCheckText(parsed), kSigningKey);
    return R"({"code":101,"cVal":")" + cVal + R"(","body":)" + body + "}";
}

inline std::string statusBody(const std::string& status, const std::string& message = "") {
    return R"({"statusCode":")" + status + R"(","statusMessage":")" + message + R"("})";
}

// A screen of another area (home, web page) standing in for the real one, so that reaching it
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

// A screen the navigator was asked for, with its argument.
struct Opened {
    ZKID id;
    engine::Value arg;
};

// The whole app booted headless on the real assets onto a stand-in home screen, with the in-process
// network, a recording host whose text-entry dialog the driver types into, and the test's settings.
class AccountTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"api_base", "web_base", "signing_key", "hotline"}) {
            unsetenv(AppSettings::environmentName(name).c_str());
        }
        engine::setLogSink([this](const std::string& line) { logs.push_back(line); });
        ZKManager::destroyInstance();
        ZKDATA::setMobileNo("");
        ZKDATA::setUserNm("");
        ZKDATA::setInviteCode("");
        ZKDATA::setMimaOn(false);
        ZKDATA::setMimaStr("");
        ZKDATA::smsTime = 0;
        boot();
    }

    void TearDown() override {
        if (driver) {
            const auto finished = driver->finish();
            EXPECT_TRUE(finished.ok()) << finished.message();
        }
        ZKManager::destroyInstance();
        driver.reset();
        ZKDATA::smsTime = 0;
        engine::AnimationCache::shared().removeAllAnimations();
        engine::SpriteFrameCache::shared().removeAllSpriteFrames();
        engine::TextureCache::shared().removeAllTextures();
        engine::setLogSink({});
    }

    void boot() {
        testing_support::DriverSettings settings;
        settings.windowSize = {1080, 1920};
        settings.assetRoot = TOLVAR_TEST_ASSETS;
        settings.reportProblem = [](const std::string& problem) { ADD_FAILURE() << problem; };
        settings.typeText = [this](const std::string& text) {
            const std::string why = host->typeIntoDialog(text);
            return why.empty() ? testing_support::Outcome::success() : testing_support::Outcome::failure(why);
        };
        driver = std::make_unique<testing_support::AppDriver>(settings);
        const auto booted = driver->boot(createAppDelegate());
        ASSERT_TRUE(booted.ok()) << booted.message();
        ZKManager::getInstance()->setSettings(
            AppSettings::fromText(std::string("api_base = https://api.test\n") + "web_base = " + kWebBase +
                                  "\nsigning_key = " + kSigningKey + "\nhotline = 400-1234567\n"));
        main = ZKManager::getInstance()->getZKMain();
        ASSERT_NE(main, nullptr);
        main->setLayerFactory([this](ZKID id, const engine::Value& arg) -> ZKLayer* {
            opened.push_back({id, arg});
            if (id == ZKID_HOME || id == ZKID_WEB) return StandInScreen::create(id, arg);
            return __createZKLayer(id, arg);
        });
        driver->pump(2.5);
        ASSERT_EQ(main->getCurLayerID(), ZKID_HOME);
        opened.clear();
    }

    // Pushes a screen over the stand-in home and waits until it has entered.
    template <class Screen>
    Screen* open(ZKID id, const engine::Value& arg = engine::Value::null()) {
        main->pushLayer(id, arg, false);
        settle();
        return dynamic_cast<Screen*>(main->getCurLayer());
    }

    // Past a screen change.
    void settle() { driver->pump(0.3); }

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
    void tapBackArrow() { tapNode(main->getTopBar()->getLeftWidget()); }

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
        const auto answered = driver->answer(path, 200, signedAnswer(body));
        ASSERT_TRUE(answered.ok()) << answered.message();
        driver->pumpFrames(2);
    }

    std::vector<std::string> sentPaths() const {
        std::vector<std::string> paths;
        for (const auto& request : driver->requests())
            paths.push_back(request.path);
        return paths;
    }

    // The last request to `path`; fails the test when none is pending.
    testing_support::SentRequest pending(const std::string& path) const {
        for (const auto& request : driver->requests()) {
            if (request.path == path) return request;
        }
        ADD_FAILURE() << "no pending request to " << path;
        return {};
    }

    std::string msgBoxText() const {
        ZKMsgBox* box = main->getMsgBox();
        return box == nullptr ? std::string() : box->getMessageLabel()->getString();
    }

    bool logged(const std::string& line) const {
        for (const auto& entry : logs) {
            if (entry == line) return true;
        }
        return false;
    }

    ScopedRecordingHost host;
    std::unique_ptr<testing_support::AppDriver> driver;
    ZKMain* main = nullptr;
    std::vector<Opened> opened;
    std::vector<std::string> logs;
};

}  // namespace tolvar::account_testing
