#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ServerProcess.h"

namespace tolvar::testing {

// The service one test suite shares. GoogleTest skips the tests of a suite whose SetUpTestSuite
// failed, and a skipped test passes the run; so a service that cannot start is remembered here and
// fails every test of the suite with the reason instead.
class SuiteServer {
  public:
    // Starts the service; a failure to start is kept for `started` to report.
    void start(const ServerProcess::Options& options = {});
    void stop() { server_.reset(); }
    // For each test's SetUp, as ASSERT_TRUE(server_.started()).
    ::testing::AssertionResult started() const;

    ServerProcess& operator*() const { return *server_; }
    ServerProcess* operator->() const { return server_.get(); }

  private:
    std::unique_ptr<ServerProcess> server_;
    std::string failure_;
};

// A suite of tests against one service, whose address, CA and key the app of each test reads.
class ServiceSuite : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        server_.start();
        if (server_.started()) server_->exportForApp();
    }
    static void TearDownTestSuite() { server_.stop(); }
    // Overrides call this first and return when it failed.
    void SetUp() override { ASSERT_TRUE(server_.started()); }

    static inline SuiteServer server_;
};

}  // namespace tolvar::testing
