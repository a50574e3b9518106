/*
 * Checks that a transport wrapped around the in-process network posts development notices for code
 * requests and the recharge form, while the app hears its own answers unchanged. A test sends a
 * request as the app would, settles it with an answer or a failure, then looks at what was heard,
 * which requests are still open, the notice board and the log. The board is shared, so posting is
 * judged by its revision against one taken beforehand. The last test needs no driver and checks
 * which flag and address count as a development service.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CapturedLog.h"
#include "DriverSettingsForTests.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Scene.h"
#include "host/desktop/DevelopmentNotices.h"
#include "host/desktop/NoticeBoard.h"

namespace host {
namespace {

constexpr const char* kApiBase = "https://127.0.0.1:8443";
constexpr const char* kSmsPath = "/sms/send_sms_verify.bl";
constexpr const char* kVoicePath = "/sms/send_voice_verify.bl";
constexpr const char* kRechargeForm = "/money/go_recharge.bl";
constexpr const char* kHook = "/test/sms_code";

// The notices between the in-process network and requests sent as the app sends them; the test
// answers both the app's requests and the hook's.
class DevelopmentNoticesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        driver = std::make_unique<testing_support::AppDriver>(testing_support::settingsForTest({540, 960}));
        ASSERT_TRUE(driver->show(engine::Scene::create({540, 960})));
        engine::HttpClient& client = engine::HttpClient::shared();
        // Wraps the transport the client holds at this point, so the driver has to exist first;
        // requests still reach it through the wrapper.
        client.setTransport(std::make_shared<DevelopmentNotices>(
            client.transport(), kApiBase, DevelopmentRequests{{kSmsPath, kVoicePath}, kRechargeForm}));
        // Baseline for posted(), taken last so that nothing done during set-up counts as a notice.
        before = NoticeBoard::shared().revision();
    }
    void TearDown() override {
        // Asked before the driver is dropped, since it reports the requests left unanswered.
        const auto finished = driver->finish();
        EXPECT_TRUE(finished.ok()) << finished.message();
        driver.reset();
    }

    // Sends a signed-looking GET to `path` and keeps what the app would hear.
    void send(const std::string& path, const std::string& query) {
        engine::HttpRequest* request = engine::HttpRequest::create(
            std::string(kApiBase) + path + "?" + query + "&rn=12345678&ts=20270104101010123&cVal=abc", path,
            [this](engine::HttpClient&, engine::HttpResponse& response) {
                // Kept as status, space, body, for example "200 {...}", so one string comparison
                // covers both.
                heard.push_back(std::to_string(response.statusCode()) + " " + response.body());
            });
        engine::HttpClient::shared().sendImmediate(request);
    }
    // Settles the open request whose URL contains `urlPart`, then pumps frames so that callbacks
    // and any follow-up request have happened when the test looks. A failed ASSERT here leaves
    // only this helper, and the calling test goes on.
    void answer(const std::string& urlPart, int status, const std::string& body) {
        const auto answered = driver->answer(urlPart, status, body);
        ASSERT_TRUE(answered.ok()) << answered.message();
        driver->pumpFrames(2);
    }
    // Holds open requests only: once answered or failed, a request is no longer listed.
    std::vector<std::string> urlsSent() const {
        std::vector<std::string> urls;
        for (const testing_support::SentRequest& request : driver->requests())
            urls.push_back(request.url);
        return urls;
    }
    bool posted() const { return NoticeBoard::shared().revision() != before; }
    // The newest notice is at the front. Call it only after posted() has held, as front() needs a
    // non-empty list.
    const std::string& latest() const { return NoticeBoard::shared().notices().front(); }

    // Declared before the driver, so capturing begins before SetUp builds it.
    testing_support::CapturedLog log;
    std::unique_ptr<testing_support::AppDriver> driver;
    std::uint64_t before = 0;
    std::vector<std::string> heard;
};

TEST_F(DevelopmentNoticesTest, ACodeTheServiceSentIsReadFromItsHookAndShownButNotLogged) {
    for (const auto& [path, code] : {std::pair{kSmsPath, "624180"}, std::pair{kVoicePath, "735291"}}) {
        SCOPED_TRACE(path);
        // The comparison below expects exactly one entry, so the first path's answer must not
        // linger.
        heard.clear();
        send(path, "mobileNo=13800138000&busiType=reg");
        answer(path, 200, R"({"code":101,"cVal":"x","body":{"statusCode":"send_success"}})");
        EXPECT_EQ(
            heard,
            std::vector<std::string>{R"(200 {"code":101,"cVal":"x","body":{"statusCode":"send_success"}})"})
            << "the app hears its answer unchanged";
        // The app's request is settled, leaving just the hook's. It carries over the mobile number
        // and business type but not rn, ts or cVal.
        EXPECT_EQ(urlsSent(), std::vector<std::string>{std::string(kApiBase) + kHook +
                                                       "?mobileNo=13800138000&busiType=reg"});
        answer(kHook, 200, std::string(R"({"code":")") + code + "\"}");
        ASSERT_TRUE(posted());
        EXPECT_EQ(latest(), std::string("验证码 ") + code + "（开发）");
        // The log gets the same notice with the six digits masked, and the loop below makes sure
        // the code is in no other line either.
        EXPECT_TRUE(log.contains("desktop host: 验证码 ******（开发）"));
        for (const std::string& line : log.lines())
            EXPECT_EQ(line.find(code), std::string::npos) << line;
        // A new baseline, so the voice round has to post a notice of its own.
        before = NoticeBoard::shared().revision();
    }
}

TEST_F(DevelopmentNoticesTest, NoCodeIsAskedForWhenTheRequestFailedAndNoneShownWhenTheHookHasNone) {
    send(kSmsPath, "mobileNo=13800138000&busiType=mod");
    const auto failed = driver->fail(kSmsPath, "connection refused");
    ASSERT_TRUE(failed.ok()) << failed.message();
    driver->pumpFrames(2);
    // A failed send leads to no hook request at all.
    EXPECT_TRUE(urlsSent().empty());

    send(kSmsPath, "mobileNo=13800138000&busiType=mod");
    answer(kSmsPath, 200, R"({"code":101,"cVal":"x","body":{}})");
    // Here the service accepted the request, so the hook is asked, but its 404 yields a log line
    // instead of a notice.
    answer(kHook, 404, "");
    EXPECT_FALSE(posted());
    EXPECT_TRUE(log.contains("desktop host: the development hook gave no code (HTTP 404)"));
    // One entry for the failure and one for the answer; the hook's 404 is not passed on to the
    // app.
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(DevelopmentNoticesTest, TheTestCardsAreListedWhenTheRechargeFormAsksForACard) {
    struct Case {
        const char* what;
        int status;
        std::string answer;
        bool listed;
    };
    // Status 0 marks a request that fails without any answer. The cards are expected then too, and
    // left out only when the form reports a bound card.
    const Case cases[] = {
        {"no card bound", 200, R"({"code":101,"cVal":"x","body":{"bindBankCardYn":"N","cardNo":""}})", true},
        {"the form failed, so it asks for a card", 0, "", true},
        {"a card bound", 200, R"({"code":101,"cVal":"x","body":{"bindBankCardYn":"Y","cardNo":"6222"}})",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        before = NoticeBoard::shared().revision();
        send(kRechargeForm, "userName=TVa1b2c3d4e5&mobileNo=13800138000");
        if (c.status == 0) {
            ASSERT_TRUE(driver->fail(kRechargeForm, "timed out").ok());
            driver->pumpFrames(2);
        } else {
            answer(kRechargeForm, c.status, c.answer);
        }
        // Unlike the codes, the card list is posted without asking the hook.
        EXPECT_TRUE(urlsSent().empty()) << "nothing else is asked";
        ASSERT_EQ(posted(), c.listed);
        if (c.listed) {
            // rfind with position 0 tests for a prefix: the heading, the first card and the start
            // of the second are pinned, the rest of the list is left open.
            EXPECT_EQ(latest().rfind("测试卡（开发）：\n工商银行 6222020012345678903\n农业银行 ", 0), 0u)
                << latest();
        }
    }
    EXPECT_EQ(heard.size(), 3u);
}

TEST(DevelopmentServiceTest, OnlyAFlaggedServiceOnLoopback) {
    struct Case {
        const char* flag;  // null: unset
        const char* apiBase;
        bool development;
    };
    // Both conditions must hold: the flag is "1" and the host is loopback. 127.0.0.1.example.com
    // shows that a matching beginning is not enough, and the last case that an address without a
    // scheme is refused.
    const Case cases[] = {
        {"1", "https://127.0.0.1:8443", true},         {"1", "https://localhost:8443", true},
        {"1", "https://[::1]:8443/api", true},         {"1", "https://api.example.com", false},
        {"1", "https://127.0.0.1.example.com", false}, {"0", "https://127.0.0.1:8443", false},
        {nullptr, "https://127.0.0.1:8443", false},    {"1", "127.0.0.1:8443", false},
    };
    for (const Case& c : cases) {
        // A std::string cannot be built from a null pointer, so the unset flag is given a name
        // here.
        SCOPED_TRACE(std::string(c.flag ? c.flag : "unset") + " " + c.apiBase);
        if (c.flag != nullptr) {
            setenv("TOLVAR_DEVELOPMENT", c.flag, 1);
        } else {
            unsetenv("TOLVAR_DEVELOPMENT");
        }
        EXPECT_EQ(isDevelopmentService(c.apiBase), c.development);
    }
    // The environment belongs to the whole process, so the last case's flag must not reach later
    // tests.
    unsetenv("TOLVAR_DEVELOPMENT");
}

}  // namespace
}  // namespace host
