#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/AppDelegate.h"
#include "engine/base/Geometry.h"
#include "engine/event/Event.h"
#include "engine/render/FrameImage.h"
#include "host/driver/FramePump.h"
#include "host/driver/Outcome.h"
#include "host/driver/SentRequest.h"

namespace engine {
class InProcessTransport;
class Label;
class RenderSurface;
class Scene;
}  // namespace engine

namespace testing_support {

class TempFolder;

struct DriverSettings {
    // Window pixels; the scene has this size.
    engine::Size windowSize{540, 960};
    // Content folder; empty keeps the engine's current asset root.
    std::string assetRoot;
    // Writable folder; empty makes a fresh temp folder, removed when the driver ends.
    std::string dataFolder;
    // Sends the app's requests to an in-process transport the test answers. Off, the app keeps the
    // transport it has (the real network).
    bool inProcessNetwork = true;
    // Runs each frame; null steps the runner only. Not owned.
    FramePump* pump = nullptr;
    // Where screenshots are drawn; null makes a headless surface of the window size on first use.
    // Not owned.
    engine::RenderSurface* screen = nullptr;
    // Receives what the driver finds wrong when it ends without finish() (requests nobody
    // answered); stderr when empty.
    std::function<void(const std::string&)> reportProblem;
    // Types a text into the host's open text-entry dialog and confirms it; unset, typing fails.
    std::function<Outcome(const std::string&)> typeText;
};

// Drives the app as a person would, on the shared runner: time moves only when frames are pumped,
// taps go only to texts a person could see, and every request waits until the test answers it.
// One driver at a time; it resets the runner when it starts and when it ends.
class AppDriver {
  public:
    explicit AppDriver(DriverSettings settings = {});
    ~AppDriver();
    AppDriver(const AppDriver&) = delete;
    AppDriver& operator=(const AppDriver&) = delete;

    // Starts the whole app: the runner gets the delegate and launches it.
    Outcome boot(std::unique_ptr<engine::AppDelegate> delegate);
    // Shows a scene the test built, without an app delegate.
    Outcome show(engine::Scene* scene);
    engine::Scene* scene() const;
    engine::Size windowSize() const { return settings_.windowSize; }
    const std::string& dataFolder() const { return dataFolder_; }

    // Runs whole frames of the runner's frame interval: `seconds` rounded to the nearest frame.
    // Frames stop once the app has asked to end. Each frame first waits for the background work
    // under way, so its result comes on the frame after the one that started it.
    void pump(double seconds);
    void pumpFrames(int frames);
    // Time pumped since the driver started.
    double elapsed() const { return elapsed_; }
    // Background work handed in from now on waits unstarted, and frames run without it, until
    // resumed.
    void holdBackgroundWork();
    void resumeBackgroundWork();

    // Taps the centre of the visible label showing exactly `text` (the one drawn on top when
    // several show it). Fails when no such label is visible, or when the touch is taken by a
    // listener that does not belong to the label or its ancestors (it is covered).
    Outcome tapText(const std::string& text);
    // Taps a point in scene coordinates (origin bottom-left, y up); fails outside the window.
    Outcome tap(engine::Vec2 point);
    // Presses at `from`, moves a step each frame for `seconds`, and lifts at `to`.
    Outcome drag(engine::Vec2 from, engine::Vec2 to, double seconds);
    // One finger through every point of `path` (two or more) in `seconds` at an even speed: it presses
    // at the first (which must lie in the window), passes each point on a frame of its own, and lifts
    // at the last.
    Outcome drag(const std::vector<engine::Vec2>& path, double seconds);
    // Design pixels (1080 wide, scaled to the window) from the top-left corner, as scene coordinates.
    engine::Vec2 designPoint(float x, float y) const;

    // Types `text` into the open text-entry dialog and confirms it, then runs a frame.
    Outcome typeText(const std::string& text);

    // The Android back key, pressed and released.
    void pressBack();
    void background();
    void foreground();

    // Texts of the visible labels, in draw order.
    std::vector<std::string> visibleTexts() const;
    bool hasText(const std::string& text) const;
    // Fails naming what is on screen when no visible label shows `text`.
    Outcome expectText(const std::string& text) const;

    // The in-process transport; null when the driver was told to use the real network.
    engine::InProcessTransport* network() const { return network_.get(); }
    // Requests sent and not yet answered, oldest first.
    std::vector<SentRequest> requests() const;
    // Answer or fail a pending request: the oldest whose URL contains `urlPart`, or by its place in
    // requests(). The app sees the outcome on the next frame.
    Outcome answer(const std::string& urlPart, int status, std::string body);
    Outcome answer(std::size_t index, int status, std::string body);
    Outcome fail(const std::string& urlPart, std::string error);

    // Draws the running scene and returns its pixels (empty when nothing can be drawn).
    engine::FrameImage capture();
    Outcome screenshot(const std::string& path);

    // Fails naming every request still unanswered. Without a call, the destructor checks and hands
    // a failure to reportProblem.
    Outcome finish();

  private:
    engine::Label* findVisibleLabel(const std::string& text, std::string& why) const;
    Outcome tapLabel(engine::Label& label);
    void touch(engine::TouchPhase phase, int id, engine::Vec2 point);
    engine::RenderSurface* screen();

    DriverSettings settings_;
    std::unique_ptr<TempFolder> tempFolder_;
    std::string dataFolder_;
    std::string previousAssetRoot_;
    std::shared_ptr<engine::InProcessTransport> network_;
    RunnerPump runnerPump_;
    std::unique_ptr<engine::RenderSurface> ownScreen_;
    double elapsed_ = 0;
    int nextTouchId_ = 1;
    bool finished_ = false;
};

}  // namespace testing_support
