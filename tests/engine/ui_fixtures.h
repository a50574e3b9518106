#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Runner.h"
#include "engine/base/Retained.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "scene_fixtures.h"

namespace engine::testing {

inline const char* touchEventName(TouchPhase type) {
    switch (type) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "canceled";
    }
    return "?";
}

// A running scene of a fixed window, touched through the runner's input as a person would, in
// scene coordinates (y up); every gesture runs a frame of its own.
class WidgetTest : public ::testing::Test {
  public:
    static constexpr float kWindowWidth = 400;
    static constexpr float kWindowHeight = 600;
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        Runner::shared().reset();
        Runner::shared().setWindowSize({kWindowWidth, kWindowHeight});
        scene = Scene::create({kWindowWidth, kWindowHeight});
        Runner::shared().runWithScene(scene.get());
    }
    void TearDown() override { Runner::shared().reset(); }

    void press(Vec2 p, int id = 1) {
        Runner::shared().touchBegan(id, p.x, kWindowHeight - p.y);
        frame();
    }
    void moveTo(Vec2 p, int id = 1) {
        Runner::shared().touchMoved(id, p.x, kWindowHeight - p.y);
        frame();
    }
    void release(Vec2 p, int id = 1) {
        Runner::shared().touchEnded(id, p.x, kWindowHeight - p.y);
        frame();
    }
    void tap(Vec2 p) {
        press(p);
        release(p);
    }
    // Moves in `steps` equal moves of one frame each, from `from` to `to`, then lifts the finger.
    void drag(Vec2 from, Vec2 to, int steps, bool lift = true) {
        press(from);
        for (int i = 1; i <= steps; ++i)
            moveTo(from + (to - from) * (static_cast<float>(i) / steps));
        if (lift) release(to);
    }
    void frame(float dt = kFrame) { Runner::shared().step(dt); }
    void run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame)
            frame();
    }

    // Writes what the widget's touch callback gets into `log`, prefixed by `name`.
    void record(Widget* widget, const std::string& name) {
        widget->onTouch(
            [this, name](Widget*, TouchPhase type) { log.push_back(name + ":" + touchEventName(type)); });
    }

    TempAssets assets;
    Retained<Scene> scene;
    std::vector<std::string> log;
};

}  // namespace engine::testing
