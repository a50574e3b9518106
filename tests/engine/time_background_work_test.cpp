/*
 * Follows background jobs from a worker thread back to the main thread: the work runs elsewhere,
 * its result waits in the scheduler's main-thread queue, and the callback runs when the test pumps
 * that queue. The tests therefore settle the work first, then run the queue, then read the log.
 * The work object and the scheduler are shared by all tests, so the fixture puts them back in
 * order around each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/time/BackgroundWork.h"
#include "engine/time/Scheduler.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

class BackgroundWorkTest : public ::testing::Test {
  protected:
    void SetUp() override { scheduler.reset(); }
    void TearDown() override {
        // Lifts a pause the test may have left on the shared object, then lets running work finish
        // before the scheduler is reset.
        work.resume();
        work.waitUntilSettled();
        scheduler.reset();
    }

    // Runs `label` off the main thread and logs it when its result reaches the main thread.
    BackgroundJob later(const std::string& label) {
        return work.run<std::string>([label] { return label; },
                                     [this](std::string result) { log.push_back(result); });
    }

    BackgroundWork& work = BackgroundWork::shared();
    Scheduler& scheduler = Scheduler::shared();
    Log log;
};

TEST_F(BackgroundWorkTest, WorkRunsOffTheMainThreadAndItsResultComesThroughTheMainThreadQueue) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id worker;
    std::thread::id delivered;
    BackgroundJob job = work.run<int>(
        [&worker] {
            worker = std::this_thread::get_id();
            return 42;
        },
        [&delivered, this](int result) {
            delivered = std::this_thread::get_id();
            log.push_back(std::to_string(result));
        });
    EXPECT_TRUE(job.isPending());
    work.waitUntilSettled();
    EXPECT_TRUE(log.empty()) << "results wait for the main thread";
    EXPECT_TRUE(job.isPending());
    scheduler.runMainThreadQueue();
    EXPECT_EQ(log, (Log{"42"}));
    EXPECT_NE(worker, mainThread);
    EXPECT_EQ(delivered, mainThread);
    EXPECT_FALSE(job.isPending());
}

TEST_F(BackgroundWorkTest, ACancelledOrDroppedJobNeverCallsBack) {
    BackgroundJob kept = later("kept");
    BackgroundJob cancelled = later("cancelled");
    // The returned handle dies at the end of this statement, and the job's callback with it.
    static_cast<void>(later("dropped"));
    BackgroundJob replaced = later("replaced");
    // Assigning over the handle drops the first job, so "replaced" is not logged.
    replaced = later("replacement");
    cancelled.cancel();
    EXPECT_FALSE(cancelled.isPending());
    work.waitUntilSettled();
    scheduler.runMainThreadQueue();
    EXPECT_EQ(log, (Log{"kept", "replacement"}));
}

TEST_F(BackgroundWorkTest, PausedWorkWaitsUnstartedAndRunsInOrderOnceResumed) {
    work.pause();
    // Keeps the handles alive, since a dropped handle loses its callback.
    std::vector<BackgroundJob> jobs;
    for (const char* label : {"a", "b", "c"})
        jobs.push_back(later(label));
    // Returns although three jobs are queued: paused, unstarted work does not hold it up.
    work.waitUntilSettled();
    scheduler.runMainThreadQueue();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(jobs.front().isPending());
    work.resume();
    work.waitUntilSettled();
    scheduler.runMainThreadQueue();
    EXPECT_EQ(log, (Log{"a", "b", "c"}));
}

}  // namespace
}  // namespace engine
