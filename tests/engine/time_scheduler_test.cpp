/*
 * Checks a scheduler that drives per-frame updates, one-shot timers and a queue of work handed
 * over from other threads. Time moves only when a test calls update() with a step in seconds, and
 * queued work waits for runMainThreadQueue(). All tests use the one shared scheduler, so the
 * fixture resets it on both sides of each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/Object.h"
#include "engine/time/Scheduler.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Adds nothing to Object. The tests need just distinct addresses to schedule against.
struct Key : Object {};

class SchedulerTest : public ::testing::Test {
  protected:
    void SetUp() override { scheduler.reset(); }
    // Callbacks capture the fixture and test locals by reference, so none may stay registered once
    // the test ends.
    void TearDown() override { scheduler.reset(); }

    Scheduler& scheduler = Scheduler::shared();
    Key a, b, c;
    Log log;
};

// The timer is registered first and still runs last. Updates come before timers, and among updates
// the order of registration counts, not the target.
TEST_F(SchedulerTest, UpdatesRunInScheduledOrderBeforeTimers) {
    scheduler.after(&a, "t", 0, [&](float) { log.push_back("timer a"); });
    scheduler.startUpdates(&b, [&](float dt) { log.push_back("b " + std::to_string(int(dt * 1000))); });
    scheduler.startUpdates(&a, [&](float dt) { log.push_back("a " + std::to_string(int(dt * 1000))); });
    // 0.25 and 0.5 are exact in binary, so the cast to whole milliseconds loses nothing.
    scheduler.update(0.25f);
    EXPECT_EQ(log, (Log{"b 250", "a 250", "timer a"}));
    log.clear();
    scheduler.update(0.5f);
    EXPECT_EQ(log, (Log{"b 500", "a 500"}));
}

TEST_F(SchedulerTest, TimerFiresOnTheFrameThatReachesItsDelay) {
    struct Case {
        float delay;
        std::vector<float> frames;  // fires on the last
        // The callback receives the time that really passed, not the delay: two frames of 0.3
        // against a delay of 0.5 report 0.6.
        float elapsed;
    };
    // Several rows add up rounded fractions, such as sixty frames of 1/60, whose sum may miss the
    // delay by a hair but must still fire on that frame. A zero delay waits for the next update,
    // and one long frame of 5 seconds fires a 2-second timer once.
    const Case cases[] = {
        {0.5f, {0.3f, 0.3f}, 0.6f},
        {0.5f, {0.25f, 0.25f}, 0.5f},
        {0.5f, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, 0.5f},
        {0.1f, {0.1f / 3, 0.1f / 3, 0.1f / 3}, 0.1f},
        {1.0f, std::vector<float>(60, 1.0f / 60), 1.0f},
        {0.0f, {0.016f}, 0.016f},
        {2.0f, {5.0f}, 5.0f},
    };
    for (const Case& c : cases) {
        int fired = 0;
        float elapsed = 0;
        scheduler.after(&a, "t", c.delay, [&](float e) {
            ++fired;
            elapsed = e;
        });
        // Plays every frame but the last. Rows with a single frame skip the loop.
        for (std::size_t i = 0; i + 1 < c.frames.size(); ++i)
            scheduler.update(c.frames[i]);
        EXPECT_EQ(fired, 0) << "delay " << c.delay;
        scheduler.update(c.frames.back());
        EXPECT_EQ(fired, 1) << "delay " << c.delay;
        EXPECT_NEAR(elapsed, c.elapsed, 1e-5);
        // A step longer than any delay in the table would expose a timer that had rearmed itself.
        scheduler.update(10);
        EXPECT_EQ(fired, 1) << "a timer fires once";
        EXPECT_FALSE(scheduler.isScheduled(&a, "t"));
    }
}

TEST_F(SchedulerTest, SameKeyReplacesAndOtherKeysAreIndependent) {
    scheduler.after(&a, "x", 0.1f, [&](float) { log.push_back("old x"); });
    // Takes the place of the first timer with this target and name, so "old x" is not logged at
    // 0.1 and the new delay of 0.2 applies.
    scheduler.after(&a, "x", 0.2f, [&](float) { log.push_back("new x"); });
    scheduler.after(&a, "y", 0.1f, [&](float) { log.push_back("y"); });
    scheduler.after(&b, "x", 0.1f, [&](float) { log.push_back("b x"); });
    scheduler.update(0.1f);
    EXPECT_EQ(log, (Log{"y", "b x"}));
    scheduler.update(0.1f);
    EXPECT_EQ(log, (Log{"y", "b x", "new x"}));
}

TEST_F(SchedulerTest, TimerWithAnEmptyKeyIsNotAPerFrameUpdate) {
    int timer = 0, update = 0;
    scheduler.startUpdates(&a, [&](float) { ++update; });
    scheduler.after(&a, "", 0.1f, [&](float) { ++timer; });
    for (int i = 0; i < 3; ++i)
        scheduler.update(0.1f);
    EXPECT_EQ(timer, 1);
    EXPECT_EQ(update, 3);
    // The timer already fired in the first frame, so there is none left to cancel, and the
    // per-frame update on the same target has to survive the call.
    scheduler.cancelTimer(&a, "");
    scheduler.update(0.1f);
    EXPECT_EQ(update, 4) << "cancelling a timer leaves the update";
}

// Time that passes during a pause doesn't count: 0.2 before it, then 0.05 and 0.05 after it reach
// 0.3, and the paused second is ignored.
TEST_F(SchedulerTest, PausedTargetsKeepTheirTimeStill) {
    int fired = 0;
    scheduler.after(&a, "t", 0.3f, [&](float) { ++fired; });
    scheduler.update(0.2f);
    scheduler.pauseTarget(&a);
    scheduler.update(1.0f);
    EXPECT_EQ(fired, 0);
    scheduler.resumeTarget(&a);
    scheduler.update(0.05f);
    EXPECT_EQ(fired, 0);
    scheduler.update(0.05f);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, ChangesDuringAnUpdateTakeEffectSafely) {
    // One callback removes an update still due in this frame, adds another and removes itself. The
    // removed one no longer runs, and the added one starts with the next frame.
    scheduler.startUpdates(&a, [&](float) {
        log.push_back("a");
        scheduler.stopUpdates(&b);
        // This callback captures just the fixture pointer, so it stays valid after the outer
        // callback is removed.
        scheduler.startUpdates(&c, [&](float) { log.push_back("c"); });
        scheduler.stopUpdates(&a);
    });
    scheduler.startUpdates(&b, [&](float) { log.push_back("b"); });
    scheduler.update(0.1f);
    EXPECT_EQ(log, (Log{"a"}));
    scheduler.update(0.1f);
    EXPECT_EQ(log, (Log{"a", "c"}));
    scheduler.cancelAll(&c);
    scheduler.update(0.1f);
    EXPECT_EQ(log, (Log{"a", "c"}));
}

// Work from one thread keeps its order. Nothing is promised about how the threads interleave, so
// each thread's numbers are checked on their own.
TEST_F(SchedulerTest, MainThreadQueueRunsEverythingInPerThreadOrderOnTheNextRun) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 2000;
    // One list per thread, filled by the queued tasks and so touched only while the main thread
    // runs the queue. No lock is needed.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is copied, because the loop variable changes while the threads are
        // running.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                scheduler.performOnMainThread([&, t, i] { seen[t].push_back(i); });
        });
    }
    for (std::thread& th : threads)
        th.join();
    for (const auto& s : seen)
        EXPECT_TRUE(s.empty()) << "nothing runs before the main thread asks";
    scheduler.runMainThreadQueue();
    for (int t = 0; t < kThreads; ++t) {
        // Fatal, since the loop below would index past the end of a shorter list.
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i)
            ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

// A run handles what was queued when it started. Without this rule, a task that queues itself
// again would keep the run from ending.
TEST_F(SchedulerTest, WorkQueuedWhileTheQueueRunsWaitsForTheNextRun) {
    scheduler.performOnMainThread([&] {
        log.push_back("first");
        scheduler.performOnMainThread([&] { log.push_back("queued by first"); });
    });
    scheduler.runMainThreadQueue();
    EXPECT_EQ(log, (Log{"first"}));
    scheduler.runMainThreadQueue();
    EXPECT_EQ(log, (Log{"first", "queued by first"}));
}

}  // namespace
}  // namespace engine
