#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/app/ZKConst.h"
#include "core/app/ZKLayer.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/bridge/ZKUtils.h"
#include "engine/app/Runner.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/Button.h"
#include "host/driver/AppDriver.h"
#include "host/driver/SceneSearch.h"

namespace tolvar::widget_testing {

inline std::string repoAssets() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
            "assets")
        .string();
}

// A plain screen with one big button in its middle that counts the taps reaching it, to tell whether
// a popup above lets touches through.
class TapScreen : public ZKLayer {
  public:
    static TapScreen* create(const engine::Value& arg) { return createScreen<TapScreen>(arg); }
    bool initZKLayer(const engine::Value& arg) override {
        if (!ZKLayer::initZKLayer(arg)) return false;
        engine::Button* button = ZKUtils::createRedBtnRound("屏幕按钮", {});
        if (button == nullptr) return false;
        button->setPosition(CENTER_X, CENTER_Y);
        button->addTouchEventListener([this](engine::Widget*, engine::TouchEventType type) {
            if (type == engine::TouchEventType::Ended) ++taps;
        });
        addChild(button);
        return true;
    }
    ZKID getZKID() override { return ZKID_CALC; }
    int taps = 0;
};

// The app's navigator on the real assets, driven headless by the test driver, showing a TapScreen.
class WidgetTest : public ::testing::Test {
  protected:
    void start(engine::Size window = {1080, 1920}) {
        testing_support::DriverSettings settings;
        settings.windowSize = window;
        settings.assetRoot = repoAssets();
        driver = std::make_unique<testing_support::AppDriver>(settings);
        engine::setLogSink([this](const std::string& line) { logs.push_back(line); });
        ZKManager* manager = ZKManager::getInstance();
        manager->startRun();
        main = manager->getZKMain();
        main->setLayerFactory(
            [](ZKID, const engine::Value& arg) -> ZKLayer* { return TapScreen::create(arg); });
        main->showLayer(ZKID_CALC, engine::Value::null(), false);
        driver->pump(0.5);
        screen = dynamic_cast<TapScreen*>(main->getCurLayer());
        ASSERT_NE(screen, nullptr);
    }

    void TearDown() override {
        if (driver) {
            EXPECT_TRUE(driver->finish().ok());
        }
        ZKManager::destroyInstance();
        driver.reset();
        engine::AnimationCache::shared().removeAllAnimations();
        engine::SpriteFrameCache::shared().removeAllSpriteFrames();
        engine::TextureCache::shared().removeAllTextures();
        engine::setLogSink({});
    }

    void frame() { driver->pumpFrames(1); }

    // Presses at a scene point and keeps the finger down.
    void pressAt(engine::Vec2 point, int id = 7) {
        engine::Runner::shared().touchBegan(id, point.x, driver->windowSize().height - point.y);
        frame();
    }
    void releaseAt(engine::Vec2 point, int id = 7) {
        engine::Runner::shared().touchEnded(id, point.x, driver->windowSize().height - point.y);
        frame();
    }

    static engine::Vec2 centreOf(const engine::Node& node) {
        const engine::Rect rect = testing_support::worldRect(node);
        return {rect.midX(), rect.midY()};
    }

    bool logged(const std::string& line) const {
        for (const auto& l : logs) {
            if (l == line) return true;
        }
        return false;
    }

    std::unique_ptr<testing_support::AppDriver> driver;
    ZKMain* main = nullptr;
    TapScreen* screen = nullptr;
    std::vector<std::string> logs;
};

}  // namespace tolvar::widget_testing
