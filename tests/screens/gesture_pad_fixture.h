#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/ZKConst.h"
#include "core/app/ZKLayer.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/screens/gesture/PatternLayer.h"
#include "engine/app/Runner.h"
#include "tests/support/HeadlessAppTest.h"

namespace tolvar::gesture_testing {

// The centre of pad point `index` in scene coordinates, for a pad of side L with its lower-left corner
// at `origin`: column j, row i from the top, the centre is (L/6 + j L/3, L - (L/6 + i L/3)) from the corner.
inline engine::Vec2 padPoint(engine::Vec2 origin, float side, int index) {
    const float third = side / 3;
    const int column = index % 3;
    const int row = index / 3;
    return {origin.x + third / 2 + column * third, origin.y + side - (third / 2 + row * third)};
}

// The finger's path through the points of a pattern string.
inline std::vector<engine::Vec2> padPath(engine::Vec2 origin, float side, const std::string& pattern) {
    std::vector<engine::Vec2> path;
    for (const char digit : pattern)
        path.push_back(padPoint(origin, side, digit - '0'));
    return path;
}

// A plain screen with one pattern pad that notes what the pad reports.
class PadScreen : public ZKLayer {
  public:
    // The pad of the gesture set screen on a 1080 x 1920 window: side 1076 at (2, 100).
    static constexpr float kSide = 1076;
    static constexpr engine::Vec2 kOrigin{2, 100};

    static PadScreen* create(const engine::Value& arg) { return createScreen<PadScreen>(arg); }
    bool initZKLayer(const engine::Value& arg) override {
        if (!ZKLayer::initZKLayer(arg)) return false;
        pad = PatternLayer::create(
            {kSide, kSide}, [this](const char* pattern) { patterns.emplace_back(pattern); },
            [this] { ++pointsAdded; });
        if (pad == nullptr) return false;
        pad->setPosition(kOrigin);
        addChild(pad);
        return true;
    }
    ZKID getZKID() override { return ZKID_CALC; }

    PatternLayer* pad = nullptr;
    std::vector<std::string> patterns;
    int pointsAdded = 0;
};

// The navigator on the real assets at 1080 x 1920, showing a PadScreen, driven by the test driver.
class PadTest : public app_testing::HeadlessAppTest {
  public:
    static engine::Vec2 point(int index) { return padPoint(PadScreen::kOrigin, PadScreen::kSide, index); }

  protected:
    void SetUp() override {
        startDriver(app_testing::headlessSettings({1080, 1920}));
        ZKManager* manager = ZKManager::getInstance();
        manager->startRun();
        main = manager->getZKMain();
        main->setLayerFactory(
            [](ZKID, const engine::Value& arg) -> ZKLayer* { return PadScreen::create(arg); });
        main->showLayer(ZKID_CALC, engine::Value::null(), false);
        driver->pump(0.5);
        screen = dynamic_cast<PadScreen*>(main->getCurLayer());
        ASSERT_NE(screen, nullptr);
        pad = screen->pad;
    }

    // A finger through the centres of `indices`, a quarter second a leg.
    testing_support::Outcome drawThrough(const std::vector<int>& indices) {
        std::vector<engine::Vec2> path;
        for (const int index : indices)
            path.push_back(point(index));
        return driver->drag(path, 0.25 * static_cast<double>(indices.size() - 1));
    }

    // Runner touches take window coordinates (y down).
    void press(engine::Vec2 at) {
        engine::Runner::shared().touchBegan(kFinger, at.x, 1920 - at.y);
        driver->pumpFrames(1);
    }
    void move(engine::Vec2 to) {
        engine::Runner::shared().touchMoved(kFinger, to.x, 1920 - to.y);
        driver->pumpFrames(1);
    }
    void lift(engine::Vec2 at) {
        engine::Runner::shared().touchEnded(kFinger, at.x, 1920 - at.y);
        driver->pumpFrames(1);
    }

    static constexpr int kFinger = 9;
    ZKMain* main = nullptr;
    PadScreen* screen = nullptr;
    PatternLayer* pad = nullptr;
};

}  // namespace tolvar::gesture_testing
