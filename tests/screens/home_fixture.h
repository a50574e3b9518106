#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/app/AppSettings.h"
#include "core/app/ZKAppDelegate.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/bridge/testing/RecordingHost.h"
#include "core/data/ZKDATA.h"
#include "core/net/CheckText.h"
#include "core/net/RequestSigning.h"
#include "core/screens/product/ZKHome.h"
#include "core/widgets/ZKMsgBox.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/TextureCache.h"
#include "host/driver/AppDriver.h"

namespace tolvar::home_testing {

inline constexpr const char* kSigningKey = "Hq4mZ8tR2wX6vB1nC5yL9kD3fG7jP0";
inline constexpr const char* kWebBase = "http://web.test";
inline constexpr const char* kProductsPath = "/dyh/invest_money.bl";

// One product as the service lists it.
struct Product {
    std::string period;
    std::string lRate;
    std::string mRate;
    std::string hRate;
    std::string pid;
};

inline std::string productsJson(const std::vector<Product>& products) {
    std::string json = "[";
    for (const Product& p : products) {
        if (json.size() > 1) json += ",";
        json += R"({"period":")" + p.period + R"(","lRate":")" + p.lRate + R"(","mRate":")" + p.mRate +
                R"(","hRate":")" + p.hRate + R"(","nextDate":"2026-12-24","endDate":"2027-03-24",)" +
                R"("realInvestDays":")" + p.period +
                R"(","hight":"100000","middle":"100000","low":"30000",)" + R"("pid":")" + p.pid + R"("})";
    }
    return json + "]";
}

// An answer envelope with the check value the service computes over the body.
inline std::string signedAnswer(const std::string& body) {
    rapidjson::Document parsed;
    parsed.Parse(body.c_str());
    const std::string cVal = answerCheckValue(writeCheckText(parsed), kSigningKey);
    return R"({"code":101,"cVal":")" + cVal + R"(","body":)" + body + "}";
}

// Three products on sale; the middle one is the first page shown when the last is sold out.
inline std::vector<Product> threeProducts(const std::string& lastPid = "P180") {
    return {{"30", "6.5", "7.0", "7.5", "P30"},
            {"90", "8.0", "8.5", "9.0", "P90"},
            {"180", "9.5", "10.0", "10.5", lastPid}};
}

// A screen the navigator was asked for.
struct Opened {
    ZKID id;
    engine::Value arg;
};

// The whole app booted headless on the real assets, past the splash onto the home screen, with
// the in-process network, a recording host and the test's settings. Every screen the navigator is
// asked for is noted, and only the home screen is made, so the home screen stays in view.
class HomeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"api_base", "web_base", "signing_key"}) {
            unsetenv(AppSettings::environmentName(name).c_str());
        }
        engine::setLogSink([this](const std::string& line) { logs.push_back(line); });
        ZKManager::destroyInstance();
        ZKDATA::getInvestInfo().clear();
        ZKDATA::needUpdateInvest = true;
        ZKDATA::setMimaOn(false);
        ZKDATA::setMimaStr("");
    }

    void TearDown() override {
        if (driver) {
            const auto finished = driver->finish();
            EXPECT_TRUE(finished.ok()) << finished.message();
        }
        ZKManager::destroyInstance();
        driver.reset();
        ZKDATA::getInvestInfo().clear();
        engine::AnimationCache::shared().removeAllAnimations();
        engine::SpriteFrameCache::shared().removeAllSpriteFrames();
        engine::TextureCache::shared().removeAllTextures();
        engine::setLogSink({});
    }

    // Boots and waits until the home screen has entered and sent its product request.
    ZKHome* boot(engine::Size window = {1080, 1920}) {
        testing_support::DriverSettings settings;
        settings.windowSize = window;
        settings.assetRoot = TOLVAR_TEST_ASSETS;
        settings.reportProblem = [](const std::string& problem) { ADD_FAILURE() << problem; };
        driver = std::make_unique<testing_support::AppDriver>(settings);
        const auto booted = driver->boot(createAppDelegate());
        EXPECT_TRUE(booted.ok()) << booted.message();
        ZKManager::getInstance()->setSettings(
            AppSettings::fromText(std::string("api_base = https://api.test\nweb_base = ") + kWebBase +
                                  "\nsigning_key = " + kSigningKey));
        main = ZKManager::getInstance()->getZKMain();
        main->setLayerFactory([this](ZKID id, const engine::Value& arg) -> ZKLayer* {
            opened.push_back({id, arg});
            return id == ZKID_HOME ? __createZKLayer(id, arg) : nullptr;
        });
        driver->pump(2.5);
        return home();
    }

    ZKHome* home() const { return dynamic_cast<ZKHome*>(main->getCurLayer()); }

    // Boots and answers the product request with `products`.
    ZKHome* bootWith(const std::vector<Product>& products, engine::Size window = {1080, 1920}) {
        boot(window);
        answerProducts(products);
        return home();
    }

    void answerProducts(const std::vector<Product>& products) {
        const auto answered = driver->answer(kProductsPath, 200, signedAnswer(productsJson(products)));
        EXPECT_TRUE(answered.ok()) << answered.message();
        driver->pumpFrames(2);
    }

    void signIn(const std::string& idCard) {
        ZKDATA::setMobileNo("13800138000");
        ZKDATA::setUserNm("u13800138000");
        ZKDATA::setIdCardNo(idCard);
    }

    // A point of the page band, `fraction` of the way up, at design x.
    engine::Vec2 bandPoint(float designX, float fraction) const {
        return {designX * SCALE,
                home()->bandBottom() + fraction * (home()->bandTop() - home()->bandBottom())};
    }

    void drag(engine::Vec2 from, engine::Vec2 to) {
        const auto dragged = driver->drag(from, to, 0.1);
        EXPECT_TRUE(dragged.ok()) << dragged.message();
    }

    // Drags, and reads `probe` at the moment the finger lifts, before the screen hears of it.
    template <class Probe>
    auto dragAndReadAtRelease(engine::Vec2 from, engine::Vec2 to, Probe probe) {
        decltype(probe()) seen{};
        engine::TouchListener* observer = engine::TouchListener::create();
        observer->onTouchBegan = [](engine::Touch*, engine::TouchEvent*) { return true; };
        observer->onTouchEnded = [&](engine::Touch*, engine::TouchEvent*) { seen = probe(); };
        engine::EventDispatcher::shared().addListenerWithPriority(observer, -1);
        drag(from, to);
        engine::EventDispatcher::shared().removeListener(observer);
        return seen;
    }

    void tapText(const std::string& text) {
        const auto tapped = driver->tapText(text);
        EXPECT_TRUE(tapped.ok()) << tapped.message();
    }

    void tap(engine::Vec2 point) {
        const auto tapped = driver->tap(point);
        EXPECT_TRUE(tapped.ok()) << tapped.message();
    }

    std::string msgBoxText() const {
        ZKMsgBox* box = main->getMsgBox();
        return box == nullptr ? std::string() : box->getMessageLabel()->getString();
    }

    ScopedRecordingHost host;
    std::unique_ptr<testing_support::AppDriver> driver;
    ZKMain* main = nullptr;
    std::vector<Opened> opened;
    std::vector<std::string> logs;
};

}  // namespace tolvar::home_testing
