#include "SuiteServer.h"

#include <stdexcept>

namespace tolvar::testing {

void SuiteServer::start(const ServerProcess::Options& options) {
    failure_.clear();
    try {
        server_ = ServerProcess::start(options);
    } catch (const std::exception& error) {
        server_.reset();
        failure_ = error.what();
    }
}

::testing::AssertionResult SuiteServer::started() const {
    if (server_) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the suite's service did not start: " << failure_;
}

}  // namespace tolvar::testing
