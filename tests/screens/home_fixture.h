#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/data/ZKDATA.h"
#include "core/screens/product/ZKHome.h"
#include "engine/event/EventDispatcher.h"
#include "tests/screens/screen_fixture.h"

namespace tolvar::home_testing {

using app_testing::kTestWebBase;
using app_testing::signedAnswer;
using screen_testing::Opened;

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

// Three products on sale; the middle one is the first page shown when the last is sold out.
inline std::vector<Product> threeProducts(const std::string& lastPid = "P180") {
    return {{"30", "6.5", "7.0", "7.5", "P30"},
            {"90", "8.0", "8.5", "9.0", "P90"},
            {"180", "9.5", "10.0", "10.5", lastPid}};
}

// The whole app booted headless on the real assets, past the splash onto the home screen, with
// the in-process network, a recording host and the test's settings. Every screen the navigator is
// asked for is noted, and only the home screen is made, so the home screen stays in view.
class HomeTest : public screen_testing::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ZKDATA::getInvestInfo().clear();
        ZKDATA::needUpdateInvest = true;
        ZKDATA::setMimaOn(false);
        ZKDATA::setMimaStr("");
    }

    void TearDown() override {
        ScreenTest::TearDown();
        ZKDATA::getInvestInfo().clear();
    }

    // Boots on the device folder `dataFolder` (empty: a fresh one) and waits until the home screen
    // has entered and sent its product request.
    ZKHome* boot(engine::Size window = {1080, 1920}, const std::string& dataFolder = "") {
        const auto booted = bootApp(window, dataFolder);
        EXPECT_TRUE(booted.ok()) << booted.message();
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
};

}  // namespace tolvar::home_testing
