/*
 * Forks a child that starts a service and exits without running destructors, then checks from the
 * parent that the service goes away by itself within five seconds.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "ServerProcess.h"

namespace tolvar::testing {
namespace {

// A test process that dies without its clean-up (a crash, an abort, a time-out) takes its service
// with it.
TEST(ServerLifetimeTest, TheServiceEndsWhenTheProcessThatStartedItDies) {
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t test = ::fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
        ::close(channel[0]);
        pid_t service = -1;
        try {
            // release() drops ownership, so no destructor stops the service and its end must come
            // from --exit-with-parent, which was given this child's pid.
            service = ServerProcess::start().release()->pid();
        } catch (...) {
        }
        (void)!::write(channel[1], &service, sizeof service);
        ::_exit(0);
    }
    ::close(channel[1]);
    pid_t service = -1;
    // A child that failed to start the service still writes -1, so this read gets a full pid_t
    // either way.
    ASSERT_EQ(::read(channel[0], &service, sizeof service), static_cast<ssize_t>(sizeof service));
    ::close(channel[0]);
    ::waitpid(test, nullptr, 0);
    ASSERT_GT(service, 0) << "the service did not start";

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (::kill(service, 0) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const bool gone = ::kill(service, 0) != 0;
    if (!gone) ::kill(service, SIGKILL);
    EXPECT_TRUE(gone) << "service " << service << " outlived the test that started it";
}

}  // namespace
}  // namespace tolvar::testing
