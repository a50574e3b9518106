/*
 * Checks the order of work inside one frame and how the runner handles launch, background, scene
 * changes, window size and reset. Small helpers stand in for the presenter, delegate, scene,
 * action and a pooled object, and they append a word to a shared log, so a test can compare a
 * whole sequence at once. The tests share one runner along with the scheduler, event dispatcher
 * and release pool behind it, so the runner is reset before and after a test. Work handed to the
 * scheduler queue or sent as a touch waits until step is called.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/action/ActionRunner.h"
#include "engine/action/Actions.h"
#include "engine/app/Presenter.h"
#include "engine/app/Runner.h"
#include "engine/base/ReleasePool.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/time/Scheduler.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// An empty object whose address identifies a timer in the scheduler.
struct Key : Object {};

struct RecordingPresenter : Presenter {
    explicit RecordingPresenter(Log& l) : log(l) {}
    void present(Scene&) override { log.push_back("present"); }
    Log& log;
};

// Passes life cycle calls into the log and switches the animation itself. The missing "present"
// for a background frame therefore comes from this stopAnimation call.
struct RecordingDelegate : AppDelegate {
    RecordingDelegate(Log& l, bool ok) : log(l), launchResult(ok) {}
    bool applicationDidFinishLaunching() override {
        log.push_back("launched");
        return launchResult;
    }
    void applicationDidEnterBackground() override {
        log.push_back("background");
        Runner::shared().stopAnimation();
    }
    void applicationWillEnterForeground() override {
        log.push_back("foreground");
        Runner::shared().startAnimation();
    }
    Log& log;
    bool launchResult;
};

struct LoggingScene : Scene {
    static LoggingScene* create(Log& log, const std::string& name) {
        LoggingScene* s = createInitialized<LoggingScene>(Size{1080, 1920});
        // log and name are filled in after init has run, so nothing may log during creation. The
        // first use is onEnter, once the scene is given to the runner.
        s->log = &log;
        s->name = name;
        return s;
    }
    ~LoggingScene() override { log->push_back(name + " freed"); }
    void onEnter() override {
        Scene::onEnter();
        log->push_back(name + " enter");
    }
    void onExit() override {
        // The order mirrors onEnter: the base goes first on the way in and last on the way out, so
        // both lines are written while the scene counts as entered.
        log->push_back(name + " exit");
        Scene::onExit();
    }
    Log* log = nullptr;
    std::string name;
};

// An action that writes to the log on every step and never ends.
struct LoggingAction : Action {
    bool init(Log* l) {
        log = l;
        // It has to be true, because createInitialized turns a failed init into null.
        return true;
    }
    void step(float) override { log->push_back("action"); }
    bool isDone() const override { return false; }
    Log* log = nullptr;
};

// Marks the moment the release pool is drained: its destructor writes the word, so the log must
// still exist at that time.
struct FreedAtDrain : Object {
    explicit FreedAtDrain(Log& l) : log(l) {}
    ~FreedAtDrain() override { log.push_back("drain"); }
    Log& log;
};

class RunnerTest : public ::testing::Test {
  protected:
    void SetUp() override { runner.reset(); }
    // Runs while the log member is still alive, which matters because a LoggingScene freed by this
    // reset writes to it from its destructor.
    void TearDown() override { runner.reset(); }

    Runner& runner = Runner::shared();
    Log log;
};

TEST_F(RunnerTest, StepRunsQueueInputUpdatesActionsDrawingThenThePool) {
    RecordingPresenter presenter(log);
    runner.setPresenter(&presenter);
    Scene* scene = Scene::create({1080, 1920});
    runner.runWithScene(scene);
    runner.step(0.016f);  // settles the creations above

    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(createInitialized<LoggingAction>(&log));
    Scheduler::shared().startUpdates(node, [&](float) { log.push_back("update"); });
    TouchListener* listener = TouchListener::create();
    listener->onTouchBegan = [&](Touch*, TouchEvent*) {
        log.push_back("input");
        // False means the listener does not take the touch; for this test it is enough to be
        // asked.
        return false;
    };
    EventDispatcher::shared().addListenerWithPriority(listener, -1);
    // A second settling frame lets the new node, listener and update take effect, and its words
    // are then cleared so that the log holds a single frame.
    runner.step(0.016f);
    log.clear();

    (new FreedAtDrain(log))->autorelease();
    // The queued function and the touch both wait for step, so the order in the log comes from the
    // frame and not from the order of these calls. The pooled object goes last because the drain
    // ends the frame.
    Scheduler::shared().performOnMainThread([&] { log.push_back("queue"); });
    runner.touchBegan(1, 10, 10);
    runner.step(0.016f);
    EXPECT_EQ(log, (Log{"queue", "input", "update", "action", "present", "drain"}));
}

TEST_F(RunnerTest, DrawingHappensOnlyWhenOnWithAPresenterAndAScene) {
    struct Case {
        const char* name;
        bool presenter;
        bool scene;
        bool stop;
        bool restart;
        std::size_t presents;  // over two frames
    };
    const Case cases[] = {
        {"on", true, true, false, false, 2},
        {"stopped", true, true, true, false, 0},
        {"stopped and started again", true, true, true, true, 2},
        {"no presenter", false, true, false, false, 0},
        {"no scene", true, false, false, false, 0},
    };
    for (const Case& c : cases) {
        runner.reset();
        log.clear();
        RecordingPresenter presenter(log);
        if (c.presenter) runner.setPresenter(&presenter);
        if (c.scene) runner.runWithScene(Scene::create({1080, 1920}));
        if (c.stop) runner.stopAnimation();
        if (c.restart) runner.startAnimation();
        // Animating is a switch of its own: it stays on without a presenter or a scene, although
        // nothing is drawn then.
        EXPECT_EQ(runner.isAnimating(), !c.stop || c.restart) << c.name;
        runner.step(0.016f);
        runner.step(0.016f);
        // The presenter is the only writer to the log in this test, so its size is the number of
        // frames drawn.
        EXPECT_EQ(log.size(), c.presents) << c.name;
        // The presenter is a local of the loop body and the runner was given its address, so it is
        // taken off before it goes out of scope.
        runner.setPresenter(nullptr);
    }
}

TEST_F(RunnerTest, LifeCycleReachesTheDelegateOncePerChange) {
    RecordingPresenter presenter(log);
    runner.setPresenter(&presenter);
    EXPECT_FALSE(runner.launch()) << "no delegate";
    runner.setDelegate(std::make_unique<RecordingDelegate>(log, true));
    EXPECT_TRUE(runner.launch());
    runner.runWithScene(Scene::create({1080, 1920}));
    // The second call changes nothing and must not reach the delegate again; the same holds for
    // enterForeground below. The step in between adds no "present" because the delegate has
    // stopped the animation.
    runner.enterBackground();
    runner.enterBackground();
    EXPECT_TRUE(runner.isInBackground());
    runner.step(0.016f);
    runner.enterForeground();
    runner.enterForeground();
    runner.step(0.016f);
    EXPECT_EQ(log, (Log{"launched", "background", "foreground", "present"}));

    runner.setDelegate(std::make_unique<RecordingDelegate>(log, false));
    // launch returns the delegate's own answer, here false.
    EXPECT_FALSE(runner.launch());
}

TEST_F(RunnerTest, ReplacedSceneExitsAtOnceAndIsFreedAfterTheFrame) {
    runner.runWithScene(LoggingScene::create(log, "one"));
    runner.step(0.016f);
    EXPECT_EQ(log, (Log{"one enter"}));
    LoggingScene* two = LoggingScene::create(log, "two");
    // The exchange is immediate, with exit before enter, but the old scene stays in memory until
    // the pool is drained at the end of the next step. Code of the old scene that asked for the
    // change can thus finish running.
    runner.replaceScene(two);
    EXPECT_EQ(runner.getRunningScene(), two);
    EXPECT_EQ(log, (Log{"one enter", "one exit", "two enter"}));
    runner.step(0.016f);
    EXPECT_EQ(log, (Log{"one enter", "one exit", "two enter", "one freed"}));
    // Unlike a replacement, a reset frees the running scene without waiting for another frame.
    runner.reset();
    EXPECT_EQ(log.back(), "two freed");
    EXPECT_EQ(runner.getRunningScene(), nullptr);
}

TEST_F(RunnerTest, EndIsSeenByTheHost) {
    EXPECT_FALSE(runner.isEnding());
    // end raises a flag for the caller's loop to read, and reset lowers it again.
    runner.end();
    EXPECT_TRUE(runner.isEnding());
    runner.reset();
    EXPECT_FALSE(runner.isEnding());
}

TEST_F(RunnerTest, WindowPixelsBecomeSceneCoordinates) {
    struct Case {
        Size window;
        Vec2 pixel;
        Vec2 scene;
    };
    // Window y grows downwards and scene y upwards, so y becomes the window height minus the
    // pixel: 1920 - 20 = 1900. x passes through unchanged and there is no scaling.
    const Case cases[] = {
        {{720, 1280}, {0, 0}, {0, 1280}},
        {{720, 1280}, {720, 1280}, {720, 0}},
        {{1080, 1920}, {540, 960}, {540, 960}},
        {{1080, 1920}, {100.5f, 20}, {100.5f, 1900}},
    };
    for (const Case& c : cases) {
        runner.setWindowSize(c.window);
        EXPECT_EQ(runner.windowToScene(c.pixel.x, c.pixel.y), c.scene);
    }
}

TEST_F(RunnerTest, FrameIntervalRejectsNonsense) {
    EXPECT_DOUBLE_EQ(runner.getAnimationInterval(), 1.0 / 60);
    runner.setAnimationInterval(1.0 / 30);
    EXPECT_DOUBLE_EQ(runner.getAnimationInterval(), 1.0 / 30);
    // Zero and negative intervals are ignored, so the last valid value, 1/30, stays in force.
    runner.setAnimationInterval(0);
    runner.setAnimationInterval(-1);
    EXPECT_DOUBLE_EQ(runner.getAnimationInterval(), 1.0 / 30);
}

TEST_F(RunnerTest, ResetEmptiesEverySharedPart) {
    // Leaves something behind in the shared parts: a scene, an action, a timer, a queued function,
    // a listener, a waiting touch and a window size. The reset then has to clear them.
    Scene* scene = Scene::create({1080, 1920});
    runner.runWithScene(scene);
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1, {1, 1}));
    Key key;
    Scheduler::shared().after(&key, "t", 1, [](float) {});
    bool queued = false;
    Scheduler::shared().performOnMainThread([&] { queued = true; });
    EventDispatcher::shared().addCustomListener("e", [](CustomEvent*) {});
    runner.touchBegan(1, 1, 1);
    runner.setWindowSize({10, 10});

    runner.reset();
    EXPECT_EQ(runner.getRunningScene(), nullptr);
    EXPECT_FALSE(Scheduler::shared().isScheduled(&key, "t"));
    EXPECT_EQ(EventDispatcher::shared().listenerCount(), 0u);
    EXPECT_EQ(ReleasePool::shared().size(), 0u);
    EXPECT_EQ(runner.getWindowSize(), Size(1080, 1920));
    // A frame after the reset proves that the queued function was dropped and not merely delayed.
    // The frame count starts again from 0, so this step makes it 1.
    runner.step(0.016f);
    EXPECT_FALSE(queued);
    EXPECT_EQ(runner.getFrameCount(), 1u);
}

}  // namespace
}  // namespace engine
