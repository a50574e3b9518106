#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "core/app/ZKConst.h"
#include "core/app/ZKLayer.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/bridge/ZKUtils.h"
#include "core/widgets/ZKMsgBox.h"
#include "engine/app/Runner.h"
#include "engine/render/FrameImage.h"
#include "engine/ui/Button.h"
#include "host/driver/SceneSearch.h"
#include "host/driver/TempFolder.h"
#include "tests/support/HeadlessAppTest.h"

namespace tolvar::widget_testing {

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
        button->onTouch([this](engine::Widget*, engine::TouchPhase type) {
            if (type == engine::TouchPhase::Ended) ++taps;
        });
        addChild(button);
        return true;
    }
    ZKID getZKID() override { return ZKID_CALC; }
    int taps = 0;
};

// A message box button press as the box's callback reports it.
struct MsgBoxPress {
    int code;
    std::string message;
    std::string input;
    bool operator==(const MsgBoxPress&) const = default;
};

inline void PrintTo(const MsgBoxPress& p, std::ostream* os) {
    *os << "code " << p.code << ", message \"" << p.message << "\", input \"" << p.input << "\"";
}

// The app's navigator on the real assets, driven headless by the test driver, showing a TapScreen.
class WidgetTest : public app_testing::HeadlessAppTest {
  protected:
    void start(engine::Size window = {1080, 1920}) { startWith(app_testing::headlessSettings(window)); }

    void startWith(testing_support::DriverSettings settings) {
        startDriver(std::move(settings));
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

    void frame() { driver->pumpFrames(1); }

    // Draws a frame, writes it as a PNG as a screenshot would, and returns its pixels.
    engine::FrameImage shoot(const std::string& name) {
        frame();
        EXPECT_TRUE(driver->screenshot((shots.path() / (name + ".png")).string()).ok());
        return driver->capture();
    }

    // Notes every press of `box`'s buttons in `presses`.
    void recordPresses(ZKMsgBox* box) {
        if (box == nullptr) return;
        box->callback = [this](int code, const std::string& message, const std::string& input) {
            presses.push_back({code, message, input});
        };
    }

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

    testing_support::TempFolder shots;
    ZKMain* main = nullptr;
    TapScreen* screen = nullptr;
    std::vector<MsgBoxPress> presses;
};

}  // namespace tolvar::widget_testing
