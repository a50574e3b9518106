/*
 * Starts a service for each scenario and checks what its operator sees: health check, metrics,
 * access log, served app package and thread count. The options are filled in before
 * ServerProcess::start, which takes the store address and the extra arguments from them. Requests
 * then go through ServiceClient to the API listener, or through plainGet, which fetches an
 * unsigned path from either listener. Since no test shares its service with another, counters and
 * log lines can be compared with exact values.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "ServerProcess.h"
#include "TestAccounts.h"
#include "WireSigning.h"

namespace tolvar::testing {
namespace {

std::string sha256Hex(const std::string& bytes) {
    unsigned char digest[32];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    // 64 digits for 32 bytes, plus the terminator. Each snprintf writes two digits and a NUL at 2
    // * i; the next one overwrites that NUL, and the last NUL lands at index 64.
    char hex[65] = {};
    for (unsigned int i = 0; i < length; ++i)
        std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return hex;
}

// The value of one sample of a Prometheus text, e.g. `tolvar_replay_refusals_total`, or -1.
double sample(const std::string& metrics, const std::string& series) {
    // The newline and the space pin the whole series name to the start of a line, so neither a
    // comment line nor a longer name with the same beginning matches. The caller must therefore
    // put a newline before the text, or a sample on its first line is missed.
    const auto at = metrics.find("\n" + series + " ");
    if (at == std::string::npos) return -1;
    // The + 2 skips the newline and the space around the name; stod stops by itself at the end of
    // the number, so the rest of the text may follow.
    return std::stod(metrics.substr(at + series.size() + 2));
}

// The CA file counts only for an https base, where the certificate is verified against it; for a
// plain http base it is ignored and may be empty. The result converts to false when no answer
// arrived.
httplib::Result plainGet(const std::string& base, const std::string& caFile, const char* path) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (base.rfind("https://", 0) == 0) {
        httplib::Client client(base);
        client.set_ca_cert_path(caFile.c_str());
        client.enable_server_certificate_verification(true);
        return client.Get(path);
    }
    httplib::Client client(base);
    return client.Get(path);
}

TEST(OperationsTest, HealthCheckOnBothListenersFollowsTheStore) {
    // Held by pointer so that the test can drop the database while the service still runs on it.
    auto database = std::make_unique<TestDatabase>();
    ServerProcess::Options options;
    options.database = database->address();
    const auto server = ServerProcess::start(options);
    for (const std::string& base : {server->apiBase(), server->webBase()}) {
        const auto health = plainGet(base, server->caFile(), "/healthz");
        ASSERT_TRUE(health) << base;
        EXPECT_EQ(health->status, 200) << base;
    }
    // Placed after the 200 checks, so those run on SQLite too and only the outage half is skipped.
    if (!TestDatabase::onPostgres()) GTEST_SKIP() << "a SQLite file cannot be taken away from its service";
    database.reset();  // dropped, its connections ended
    // The store is probed once a second; the check itself does not wait on it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // At one probe a second, the 1.5 s wait leaves room for a probe that finds the store gone.
    for (const std::string& base : {server->apiBase(), server->webBase()}) {
        const auto health = plainGet(base, server->caFile(), "/healthz");
        // An answer has to arrive at all: 503 comes from a service that is still running, unlike a
        // failed connection.
        ASSERT_TRUE(health) << base;
        EXPECT_EQ(health->status, 503) << base;
    }
}

TEST(OperationsTest, MetricsCountRequestsReplaysCodesAndLatency) {
    const auto server = ServerProcess::start();
    ServiceClient client(*server);
    const std::string mobile = "13612340001";
    const ParamMap check = {{"baseUrl", "/user/check_mobile_no.bl"}, {"mobileNo", mobile}};
    const std::string ts = wire::timestamp(std::time(nullptr));
    EXPECT_EQ(client.getSigned(check, "4711", ts).code, 101);
    // The same parameters, rn and timestamp make this the same signed request again, so it is
    // refused with 204 and counted as one replay.
    EXPECT_EQ(client.getSigned(check, "4711", ts).code, 204);
    EXPECT_EQ(client.get({{"baseUrl", "/sms/send_sms_verify.bl"}, {"mobileNo", mobile}, {"busiType", "reg"}})
                  .text("statusCode"),
              "send_sms_success");

    const auto answer = client.http().Get("/metrics");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->get_header_value("Content-Type").rfind("text/plain; version=0.0.4", 0), 0u);
    // Lets sample() find a series on the very first line too.
    const std::string metrics = "\n" + answer->body;
    // The expected values follow from the three requests above: one sample per status, one replay,
    // one code issued and three durations. Buckets are cumulative, so the +Inf one equals the
    // count.
    const struct {
        const char* series;
        double value;
    } cases[] = {
        {R"(tolvar_requests_total{listener="api",endpoint="/user/check_mobile_no.bl",status="mobileno_unregistered"})",
         1},
        {R"(tolvar_requests_total{listener="api",endpoint="/user/check_mobile_no.bl",status="auth_replayed"})",
         1},
        {R"(tolvar_requests_total{listener="api",endpoint="/sms/send_sms_verify.bl",status="send_sms_success"})",
         1},
        {"tolvar_replay_refusals_total", 1},
        {"tolvar_sms_codes_issued_total", 1},
        {"tolvar_store_errors_total", 0},
        {R"(tolvar_request_duration_seconds_count{listener="api"})", 3},
        {R"(tolvar_request_duration_seconds_bucket{listener="api",le="+Inf"})", 3},
    };
    // A series that is absent yields -1, so even the case that expects 0 fails if its line is
    // missing.
    for (const auto& c : cases)
        EXPECT_EQ(sample(metrics, c.series), c.value) << c.series << "\n" << metrics;
    // The sum depends on timing, so only its sign can be checked.
    EXPECT_GT(sample(metrics, R"(tolvar_request_duration_seconds_sum{listener="api"})"), 0);
    EXPECT_EQ(metrics.find(mobile), std::string::npos) << "no number in a label";
    // The web listener keeps to its pages.
    EXPECT_EQ(plainGet(server->webBase(), "", "/metrics")->status, 404);
}

// One line per request on either listener; the query, which carries passwords, codes, numbers and the
// session name, never appears.
TEST(OperationsTest, AccessLogHasMethodPathStatusTimeAndInstanceButNoParameters) {
    ServerProcess::Options options;
    options.extraArgs = {"--instance", "blue-7"};
    const auto server = ServerProcess::start(options);
    ServiceClient client(*server);
    // Registration passes through the SMS code check, which leaves the second log line expected
    // below.
    TestUser user = registerUser(client, "13612340002", "Pw-in-clear-9");
    const auto login =
        client.get({{"baseUrl", "/user/login.bl"}, {"loginId", user.mobileNo}, {"userPw", user.password}});
    ASSERT_EQ(login.text("statusCode"), "login_success");
    ASSERT_EQ(plainGet(server->webBase(), "", "/app.bl?shareCode=777001")->status, 200);

    const std::string log = server->log();
    // The duration varies, hence \d+us. A page has no status code of its own, so its line says
    // "page" in that place.
    for (const char* line :
         {R"(GET /user/login\.bl login_success 200 \d+us api instance=blue-7)",
          R"(GET /sms/check_sms_code\.bl check_smscode_success 200 \d+us api instance=blue-7)",
          R"(GET /app\.bl page 200 \d+us web instance=blue-7)"})
        EXPECT_TRUE(std::regex_search(log, std::regex(line))) << line << "\n" << log;
    // An empty value would be found at position 0 and fail, so an answer without userNm cannot
    // slip through.
    for (const std::string& secret :
         {user.mobileNo, user.password, user.userName, login.text("userNm"), std::string("777001")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

std::string writeFile(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // path is handed to a service.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(OperationsTest, TheOperatorsPackageIsServedUnderItsVersionWithSizeAndDigestInTheLog) {
    // The process id keeps runs that happen at the same time out of each other's folder.
    const std::string folder =
        std::filesystem::temp_directory_path() / ("tolvar-package-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Only the zip signature is real. That is enough for the service to start, while notes.txt
    // below, which lacks it, is refused.
    const std::string bytes = std::string("PK\x03\x04", 4) + "the operator's signed build";
    ServerProcess::Options options;
    // The version names the download: release.apk is served as tolvar-2.3.4.apk.
    options.latestVersion = "2.3.4";
    options.extraArgs = {"--app-package", writeFile(folder + "/release.apk", bytes)};
    const auto server = ServerProcess::start(options);
    ServiceClient client(*server);
    const std::string link =
        client.get({{"baseUrl", "/checkVersion.bl"}, {"platform", "2"}}).text("downLink");
    EXPECT_EQ(link, server->webBase() + "/download/tolvar-2.3.4.apk");
    const auto package = plainGet(server->webBase(), "", "/download/tolvar-2.3.4.apk");
    ASSERT_TRUE(package);
    EXPECT_EQ(package->status, 200);
    EXPECT_EQ(package->body, bytes);
    EXPECT_EQ(package->get_header_value("Content-Type"), "application/vnd.android.package-archive");
    // Size and digest are computed here from the bytes written, not taken from the service, so the
    // log line is checked independently.
    EXPECT_NE(server->log().find("app package /download/tolvar-2.3.4.apk " + std::to_string(bytes.size()) +
                                 " bytes sha256 " + sha256Hex(bytes) + " from " + folder + "/release.apk"),
              std::string::npos)
        << server->log();

    const struct {
        const char* name;
        std::string file;
        const char* message;
    } refused[] = {
        {"missing", folder + "/absent.apk", "cannot read the app package"},
        {"not a zip", writeFile(folder + "/notes.txt", "release notes"), "is not an APK"},
    };
    for (const auto& c : refused) {
        options.extraArgs = {"--app-package", c.file};
        try {
            // A refused start throws with the reason in its message. If it succeeds instead,
            // ADD_FAILURE records that and the loop goes on to the next case.
            ServerProcess::start(options);
            ADD_FAILURE() << c.name << ": the service started";
        } catch (const std::runtime_error& failure) {
            EXPECT_NE(std::string(failure.what()).find(c.message), std::string::npos) << failure.what();
        }
    }
    std::filesystem::remove_all(folder);
}

// A listener runs one thread per CPU the process may use, whatever the machine has; the operator may
// say otherwise.
TEST(OperationsTest, TheServiceRunsOneThreadPerCpuItMayUse) {
    // The last case allows one CPU but asks for three threads: the argument wins over the CPU
    // count.
    const struct {
        const char* cpus;
        std::vector<std::string> args;
        const char* threads;
    } cases[] = {
        {"0", {}, "threads=1"},
        {"0-1", {}, "threads=2"},
        {"0", {"--threads", "3"}, "threads=3"},
    };
    for (const auto& c : cases) {
        ServerProcess::Options options;
        options.cpuList = c.cpus;
        options.extraArgs = c.args;
        const auto server = ServerProcess::start(options);
        EXPECT_NE(server->log().find(std::string(" ") + c.threads), std::string::npos)
            << c.cpus << ": " << server->log();
        ServiceClient client(*server);
        // The log only states the number; this answer shows that a listener with so many threads
        // serves requests.
        EXPECT_EQ(client.get({{"baseUrl", "/dyh/invest_money.bl"}, {"userName", ""}, {"mobileNo", ""}}).code,
                  101);
    }
}

}  // namespace
}  // namespace tolvar::testing
