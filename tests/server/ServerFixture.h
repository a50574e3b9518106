#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "SuiteServer.h"
#include "TestAccounts.h"

namespace tolvar::testing {

// One service per test suite; tests use distinct mobile numbers, so they do not disturb each other.
class ServerFixture : public ServiceSuite {
  protected:
    static ServerProcess& server() { return *server_; }
    ServiceClient& client() {
        if (!client_) client_ = std::make_unique<ServiceClient>(*server_);
        return *client_;
    }
    static std::string freshMobile() {
        static std::atomic<long long> next{13800000000LL +
                                           (static_cast<long long>(::getpid()) % 1000) * 10000};
        return std::to_string(next++);
    }

  private:
    std::unique_ptr<ServiceClient> client_;
};

}  // namespace tolvar::testing
