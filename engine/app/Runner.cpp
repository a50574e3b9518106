/*
 * Owns the frame loop's state and runs each frame in a fixed order, from queued work and input
 * through time-driven updates to drawing. Scene changes take effect at once, but the old scene's
 * reference goes to the release pool, which is drained at the end of a step. Host touches are
 * converted to scene coordinates when queued, with the window size of that moment.
 */
#include "engine/app/Runner.h"

#include "engine/action/ActionRunner.h"
#include "engine/app/Presenter.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/base/Retained.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/time/Scheduler.h"

namespace engine {

Runner& Runner::shared() {
    // Never destroyed: scenes freed during exit must not find it gone.
    static Runner* runner = new Runner();
    return *runner;
}

void Runner::setAnimationInterval(double seconds) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(seconds > 0)) {
        logLine("Runner: ignoring frame interval %g", seconds);
        return;
    }
    frameInterval_ = seconds;
}

bool Runner::launch() {
    return delegate_ != nullptr && delegate_->applicationDidFinishLaunching();
}

void Runner::enterBackground() {
    if (background_) return;
    background_ = true;
    if (delegate_) delegate_->applicationDidEnterBackground();
}

void Runner::enterForeground() {
    if (!background_) return;
    background_ = false;
    if (delegate_) delegate_->applicationWillEnterForeground();
}

void Runner::runWithScene(Scene* scene) {
    if (scene == scene_) return;
    // Retained before the old scene goes, since the old scene's cleanup could drop the last other
    // reference to the new one.
    if (scene != nullptr) scene->retain();
    dropScene();
    scene_ = scene;
    if (scene_ != nullptr) scene_->onEnter();
}

void Runner::dropScene() {
    Scene* old = scene_;
    if (old == nullptr) return;
    // Cleared first, so a nested call from onExit or cleanup does not exit the same scene twice.
    scene_ = nullptr;
    old->onExit();
    old->cleanup();
    // The caller may be code of the old scene: hand the reference to the pool, so the scene lives
    // until the frame is over.
    old->autorelease();
}

void Runner::step(float dt) {
    // Negative and NaN times become 0; the frame still runs and is counted.
    if (!(dt > 0)) dt = 0;
    ++frames_;
    totalTime_ += dt;
    Scheduler::shared().runMainThreadQueue();
    input_.deliver();
    Scheduler::shared().update(dt);
    ActionRunner::shared().update(dt);
    if (drawing_ && presenter_ != nullptr && scene_ != nullptr) {
        // Presenting may run code that replaces the scene, so a reference is held until it
        // returns.
        const Retained<Scene> shown(scene_);
        presenter_->present(*shown);
    }
    ReleasePool::shared().drain();
}

void Runner::touchBegan(int id, float x, float y) {
    input_.pushTouch(TouchPhase::Began, id, windowToScene(x, y));
}

void Runner::touchMoved(int id, float x, float y) {
    input_.pushTouch(TouchPhase::Moved, id, windowToScene(x, y));
}

void Runner::touchEnded(int id, float x, float y) {
    input_.pushTouch(TouchPhase::Ended, id, windowToScene(x, y));
}

void Runner::touchCancelled(int id, float x, float y) {
    input_.pushTouch(TouchPhase::Cancelled, id, windowToScene(x, y));
}

void Runner::reset() {
    // This puts the scene's reference into the release pool; the drain at the end gives it up.
    dropScene();
    delegate_.reset();
    presenter_ = nullptr;
    windowSize_ = {1080, 1920};
    frameInterval_ = kDefaultFrameInterval;
    drawing_ = true;
    background_ = false;
    ending_ = false;
    input_.clear();
    frames_ = 0;
    totalTime_ = 0;
    Scheduler::shared().reset();
    ActionRunner::shared().reset();
    EventDispatcher::shared().reset();
    // Objects freed by a drain may autorelease others; a few rounds settle it.
    for (int round = 0; round < 8 && ReleasePool::shared().size() > 0; ++round)
        ReleasePool::shared().drain();
}

}  // namespace engine
