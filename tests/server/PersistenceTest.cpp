#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ServerProcess.h"
#include "TestAccounts.h"
#include "WireSigning.h"

namespace tolvar::testing {
namespace {

std::string registrationState(const ServerProcess::Options& options, const std::string& mobileNo,
                              bool registerFirst) {
    auto server = ServerProcess::start(options);
    ServiceClient client(*server);
    if (registerFirst) registerUser(client, mobileNo);
    return client.get({{"baseUrl", "/user/check_mobile_no.bl"}, {"mobileNo", mobileNo}}).text("statusCode");
}

// Services started one after the other on the data folder in `folder` and on one store.
ServerProcess::Options servicesTakingTurns(const std::string& folder, const TestDatabase& database) {
    ServerProcess::Options options;
    options.dataDir = folder + "/data";
    options.database = database.address();
    return options;
}

TEST(Persistence, DataSurvivesARestartAndResetStartsOver) {
    char pattern[] = "/tmp/tolvar-persistence.XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const TestDatabase database;
    ServerProcess::Options options = servicesTakingTurns(pattern, database);
    EXPECT_EQ(registrationState(options, "13712345678", true), "mobileno_registered");
    EXPECT_EQ(registrationState(options, "13712345678", false), "mobileno_registered");
    options.reset = true;
    EXPECT_EQ(registrationState(options, "13712345678", false), "mobileno_unregistered");
    std::filesystem::remove_all(pattern);
}

// Overwrites one page in the middle of the file, as a failing disk or a stray write would.
void damageOnePage(const std::string& file) {
    constexpr std::uintmax_t kPage = 4096;
    const std::uintmax_t pages = std::filesystem::file_size(file) / kPage;
    ASSERT_GT(pages, 4u);
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    bytes.seekp(static_cast<std::streamoff>(pages / 2 * kPage));
    const std::string garbage(kPage, '\x5a');
    bytes.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

// The service refuses to start on a damaged SQLite file and says which file, instead of starting
// "ready" and failing what reads the damaged part.
TEST(Persistence, ADamagedDatabaseFileIsRefusedAtStart) {
    char pattern[] = "/tmp/tolvar-damaged.XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::string file = std::string(pattern) + "/tolvar.db";
    ServerProcess::Options options;
    options.dataDir = std::string(pattern) + "/data";
    options.database = "sqlite:" + file;
    {
        const auto server = ServerProcess::start(options);
        ServiceClient client(*server);
        for (int user = 0; user < 20; ++user)
            registerUser(client, "1371234" + std::to_string(5000 + user));
    }
    damageOnePage(file);
    try {
        ServerProcess::start(options);
        ADD_FAILURE() << "started on a damaged file";
    } catch (const std::runtime_error& refused) {
        EXPECT_NE(std::string(refused.what()).find("the database file " + file + " is damaged"),
                  std::string::npos)
            << refused.what();
    }
    std::filesystem::remove_all(pattern);
}

// A restore brings back the database file alone, from before a password change: the replay guard
// starts without its log, so it refuses every request stamped before its start, the captured change
// among them, and takes new ones.
TEST(Persistence, AGuardStartedWithoutItsLogRefusesTheRequestsStampedBeforeItsStart) {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/tolvar-restore.XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::string file = std::string(pattern) + "/tolvar.db";
    ServerProcess::Options options;
    options.dataDir = std::string(pattern) + "/data";
    options.database = "sqlite:" + file;
    TestUser owner;
    {
        auto server = ServerProcess::start(options);
        options.signingKey = server->signingKey();
        ServiceClient client(*server);
        owner = registerUser(client, "13712345690", "123456");
    }
    fs::copy_file(file, file + ".backup");
    std::string captured;
    {
        auto server = ServerProcess::start(options);
        ServiceClient client(*server);
        captured = wire::requestTarget({{"baseUrl", "/user/mod_user_passwd.bl"},
                                        {"mobileNo", owner.mobileNo},
                                        {"oldPw", "123456"},
                                        {"newPw", "Secret-77x"}},
                                       "5150", wire::timestamp(std::time(nullptr)), options.signingKey);
        ASSERT_EQ(client.getRaw(captured).text("statusCode"), "mod_success");
    }
    for (const char* companion : {"-wal", "-shm", "-seen", "-seen.old"})
        fs::remove(file + companion);
    fs::copy_file(file + ".backup", file, fs::copy_options::overwrite_existing);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the start is a second later
    auto server = ServerProcess::start(options);
    ServiceClient client(*server);
    EXPECT_EQ(client.getRaw(captured).code, 204);
    EXPECT_EQ(client.get({{"baseUrl", "/user/login.bl"}, {"loginId", owner.mobileNo}, {"userPw", "123456"}})
                  .text("statusCode"),
              "login_success");
    server.reset();
    fs::remove_all(pattern);
}

// A crash right after the answers: the top-up it acknowledged is kept, and the request it answered is
// refused as a replay by the service started again, while its time is still accepted.
TEST(Persistence, ACrashKeepsWhatWasAnsweredAndTheRequestsItSaw) {
    char pattern[] = "/tmp/tolvar-crash.XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const TestDatabase database;
    ServerProcess::Options options = servicesTakingTurns(pattern, database);
    const ParamMap check = {{"baseUrl", "/user/check_mobile_no.bl"}, {"mobileNo", "13712345670"}};
    const std::string ts = wire::timestamp(std::time(nullptr));
    TestUser user;
    {
        auto server = ServerProcess::start(options);
        options.signingKey = server->signingKey();
        ServiceClient client(*server);
        user = registerUser(client, "13712345671");
        bindIdentity(client, user, "崩溃", idCardNumber("19870707", 7));
        topUp(client, *server, user, "1234.00");
        ASSERT_EQ(client.getSigned(check, "4711", ts).code, 101);
        server->kill();
    }
    auto server = ServerProcess::start(options);
    ServiceClient client(*server);
    EXPECT_EQ(client.getSigned(check, "4711", ts).code, 204);
    EXPECT_EQ(client.getSigned(check, "4712", ts).code, 101);
    EXPECT_EQ(client.get(sessionParams(user, "/user/userAccountAvlAmt.bl")).text("avlAmt"), "1234.00");
    server.reset();
    std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace tolvar::testing
