#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/app/AppDelegate.h"
#include "engine/app/InputQueue.h"
#include "engine/base/Geometry.h"
#include "engine/event/KeyCode.h"

namespace engine {

class Presenter;
class Scene;

// Drives the app one frame at a time for whichever host runs it: holds the window size, the
// running scene, the drawing switch and the app delegate, and queues the host's input.
class Runner {
  public:
    static constexpr double kDefaultFrameInterval = 1.0 / 60.0;

    static Runner& shared();
    // Back to a fresh start: no scene, delegate, presenter or queued input, and the scheduler,
    // action runner, event dispatcher and release pool emptied.
    void reset();

    void setWindowSize(const Size& pixels) { windowSize_ = pixels; }
    const Size& getWindowSize() const { return windowSize_; }
    // The time between frames the host should keep.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return frameInterval_; }
    // While drawing is off, frames still run but nothing is presented.
    void stopAnimation() { drawing_ = false; }
    void startAnimation() { drawing_ = true; }
    bool isAnimating() const { return drawing_; }
    // Not owned; null draws nothing.
    void setPresenter(Presenter* presenter) { presenter_ = presenter; }
    Presenter* getPresenter() const { return presenter_; }

    void setDelegate(std::unique_ptr<AppDelegate> delegate) { delegate_ = std::move(delegate); }
    AppDelegate* getDelegate() const { return delegate_.get(); }
    // Tells the delegate that launching has finished; false when there is none or it fails.
    bool launch();
    // Tell the delegate once per change of state.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return background_; }

    // The scene shown from now on; the previous one gets onExit and is freed after this frame.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene) { runWithScene(scene); }
    Scene* getRunningScene() const { return scene_; }

    // The app asks to quit; the host loop stops when it sees isEnding().
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }

    // One frame: the main-thread queue, the queued input, the scheduler, the actions, drawing (when
    // on and a presenter is set), then the release pool.
    void step(float dt);
    std::uint64_t getFrameCount() const { return frames_; }
    double getTotalTime() const { return totalTime_; }

    // Host input at window pixels (origin top-left, y down), delivered at the next step.
    void touchBegan(int id, float x, float y);
    void touchMoved(int id, float x, float y);
    void touchEnded(int id, float x, float y);
    void touchCancelled(int id, float x, float y);
    void keyPressed(KeyCode code) { input_.pushKey(code, true); }
    void keyReleased(KeyCode code) { input_.pushKey(code, false); }
    void textEntered(std::string text) { input_.pushText(std::move(text)); }
    // Window pixels to scene coordinates (origin bottom-left, y up).
    Vec2 windowToScene(float x, float y) const { return {x, windowSize_.height - y}; }

  private:
    Runner() = default;
    void dropScene();

    Size windowSize_{1080, 1920};
    double frameInterval_ = kDefaultFrameInterval;
    bool drawing_ = true;
    bool background_ = false;
    bool ending_ = false;
    Presenter* presenter_ = nullptr;
    std::unique_ptr<AppDelegate> delegate_;
    Scene* scene_ = nullptr;  // retained
    InputQueue input_;
    std::uint64_t frames_ = 0;
    double totalTime_ = 0;
};

}  // namespace engine
