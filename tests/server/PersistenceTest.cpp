#include <gtest/gtest.h>

#include <filesystem>

#include "ServerProcess.h"
#include "TestAccounts.h"

namespace tolvar::testing {
namespace {

std::string registrationState(const ServerProcess::Options& options, const std::string& mobileNo,
                              bool registerFirst) {
    auto server = ServerProcess::start(options);
    ServiceClient client(*server);
    if (registerFirst) registerUser(client, mobileNo);
    return client.get({{"baseUrl", "/user/check_mobile_no.bl"}, {"mobileNo", mobileNo}}).text("statusCode");
}

TEST(Persistence, DataSurvivesARestartAndResetStartsOver) {
    char pattern[] = "/tmp/tolvar-persistence.XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const TestDatabase database;
    ServerProcess::Options options;
    options.dataDir = std::string(pattern) + "/data";
    options.database = database.address();
    EXPECT_EQ(registrationState(options, "13712345678", true), "mobileno_registered");
    EXPECT_EQ(registrationState(options, "13712345678", false), "mobileno_registered");
    options.reset = true;
    EXPECT_EQ(registrationState(options, "13712345678", false), "mobileno_unregistered");
    std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace tolvar::testing
