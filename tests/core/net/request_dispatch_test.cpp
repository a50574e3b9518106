/*
 * Runs the booted app against an in-process network and checks what a screen and its user get from
 * each kind of request. A test sends through the probe screen, then plays the service with
 * answer(), which hands over a status and a body and steps two frames so the result can travel
 * back to the screen. What the probe hears lands in one shared list, in order of arrival, and the
 * message box, the spinner and the captured log are read beside it. Sending has to come before
 * answering, because an answer is matched to a waiting request by its path.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/net/ZKEndpoints.h"
#include "core/net/ZKWaitor.h"
#include "core/widgets/ZKMsgBox.h"
#include "engine/net/InProcessTransport.h"
#include "tests/core/net/proto_fixture.h"
#include "tests/core/net/request_probe.h"
#include "tests/core/protocol/OpensslMd5.h"
#include "tests/support/OneTerminal.h"

namespace tolvar::proto_testing {
namespace {

// The app booted, past the splash, with a probe as the current screen.
class RequestDispatchTest : public ProtoTest {
  protected:
    // The order matters: the base clears the environment and the old manager before the app boots,
    // and the 2.5 seconds carry it past the splash, which is not a probe. Until then the cast of
    // the current layer would give null and the second ASSERT would stop the test.
    void SetUp() override {
        ProtoTest::SetUp();
        main = boot([this](ZKID id, const engine::Value&) -> ZKLayer* {
            // Each probe the factory makes writes into the same list, so an answer reaching the
            // wrong screen shows up there too. The list is a fixture member and so stays alive
            // through the test body.
            return RequestProbe::create(id, &received);
        });
        ASSERT_NE(main, nullptr);
        driver->pump(2.5);
        screen = dynamic_cast<RequestProbe*>(main->getCurLayer());
        ASSERT_NE(screen, nullptr);
    }

    // The message box's text, or none.
    std::optional<std::string> messageShown() const {
        ZKMsgBox* box = main->getMsgBox();
        // A box without a label counts as no message, so a caller can't tell the two apart here;
        // the tests that care also look at getMsgBox().
        if (box == nullptr || box->getMessageLabel() == nullptr) return std::nullopt;
        return box->getMessageLabel()->getString();
    }

    // The ASSERT leaves this helper and not the calling test, which goes on to its own checks
    // after a path that nobody asked for. The frames are part of the helper because received and
    // the message box are read straight after it.
    void answer(const std::string& path, int status, const std::string& body) {
        const auto answered = driver->answer(path, status, body);
        ASSERT_TRUE(answered.ok()) << answered.message();
        driver->pumpFrames(2);
    }

    // Returns a fresh list on each call, so a test calls it again after sending or answering
    // instead of keeping an old result.
    std::vector<testing_support::SentRequest> pending() const { return driver->requests(); }

    ZKMain* main = nullptr;
    RequestProbe* screen = nullptr;
    std::vector<Received> received;
};

// One answer and everything it should lead to. The HTTP status and the code inside the body are
// separate: a 500 fails even when its body is a well-signed success.
struct AnswerCase {
    const char* what;
    int status;
    std::string body;
    std::optional<std::string> message;  // none: no message box
    const char* button;                  // the box's button, when there is one
    std::string delivered;               // what the screen gets, as check text
};

class AnswerOutcomeTest : public RequestDispatchTest, public ::testing::WithParamInterface<AnswerCase> {};

// Each case goes through the same login request, so the differences in outcome come from the
// answer alone. The screen hears exactly one event either way, with "null" standing for a failure.
TEST_P(AnswerOutcomeTest, ScreenGetsBodyOrNullAndTheUserSeesTheFailure) {
    const AnswerCase& c = GetParam();
    SCOPED_TRACE(c.what);
    screen->sendFastHttp({{"baseUrl", PATH_LOGIN}, {"loginId", "13800000000"}});
    answer(PATH_LOGIN, c.status, c.body);

    // An ASSERT, because the next line indexes the list and would read past its end if nothing had
    // arrived.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (Received{PATH_LOGIN, c.delivered}));
    // Two empty optionals compare equal, so this also checks that a success opens no box.
    EXPECT_EQ(messageShown(), c.message);
    const bool told = c.message.has_value();
    EXPECT_EQ(main->getMsgBox() != nullptr && main->getMsgBox()->getKind() == MSG_NOTICE, told);
    driver->pump(0.5);
    EXPECT_EQ(driver->hasText("提示"), told);
    // The test for an empty title comes first, so a case without a box does not search the screen
    // for empty text. It also forces each case with a message to name its button.
    EXPECT_EQ(*c.button != '\0' && driver->hasText(c.button), told) << c.button;
    // Success and failure both have to leave the screen free for its next request: no spinner on
    // top and no listener left from this one.
    EXPECT_EQ(screen->getWaitor(), nullptr);
    EXPECT_EQ(screen->getRequestListener(), nullptr);
}

// Shown when an answer arrives with status 200 but can't be used. A wrong status or a failed
// transfer shows the no-connection text instead.
const std::string kBadAnswer = "网络异常，请您稍后重试";

// An unsigned success whose body is `depth` arrays inside each other; the envelope is one level more.
std::string nestedAnswer(int depth) {
    // A depth of 2 gives "body":[[]], which is three levels with the envelope. The limit of 64 is
    // therefore met by nestedAnswer(63) and passed by nestedAnswer(64).
    return R"({"code":101,"cVal":"","body":)" + std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']') + "}";
}

// An unsigned success of `bytes` bytes in all.
std::string answerOfSize(std::size_t bytes) {
    // The head is 30 bytes and the tail 2, which is where the 32 in the 4 MiB case comes from:
    // 4194304 bytes in all leave 4194272 for the x's. Changing the envelope here means changing
    // that number too.
    const std::string head = R"({"code":101,"cVal":"","body":")";
    const std::string tail = "\"}";
    // The sizes are unsigned, so bytes must be at least 32; a smaller value would wrap round to a
    // huge length.
    return head + std::string(bytes - head.size() - tail.size(), 'x') + tail;
}

// Signed cases carry md5(md5(body) + "." + key). The check runs over the text written again from
// the parsed body: spaces and line breaks in the sent body do no harm, while a signature over the
// literal 2.50 fails. A refusal, code 102, is checked the same way before its errorMsg is shown.
// The size and depth cases come in pairs, the last accepted value and the first rejected one.
// Tests are named by index because the descriptions contain spaces, which gtest does not allow in
// names.
INSTANTIATE_TEST_SUITE_P(
    EveryOutcome, AnswerOutcomeTest,
    ::testing::Values(
        AnswerCase{"success", 200, signedAnswer(R"({"statusCode":"login_success","userNm":"张三"})"),
                   std::nullopt, "", R"({"statusCode":"login_success","userNm":"张三"})"},
        AnswerCase{"unsigned success skips the check", 200, R"({"code":101,"cVal":"","body":{"a":"b"}})",
                   std::nullopt, "", R"({"a":"b"})"},
        AnswerCase{"success without body", 200, R"({"code":101,"cVal":""})", std::nullopt, "", "null"},
        AnswerCase{"whitespace does not change the check text", 200,
                   R"({"code":101,"cVal":")" +
                       opensslMd5Hex(opensslMd5Hex(R"({"a":[1,2],"b":"x"})") + "." + kTestSigningKey) +
                       R"(","body":{ "a" : [ 1, 2 ],
                       "b" : "x" }})",
                   std::nullopt, "", R"({"a":[1,2],"b":"x"})"},
        AnswerCase{"status 500 with a JSON body", 500, signedAnswer(R"({"a":"b"})"), "网络无法连接", "确定",
                   "null"},
        AnswerCase{"status 404", 404, "", "网络无法连接", "确定", "null"},
        AnswerCase{"broken JSON", 200, R"({"code":101,"cVal":"","body":{)", kBadAnswer, "确定", "null"},
        AnswerCase{"not an object", 200, R"([101,"",{}])", kBadAnswer, "确定", "null"},
        AnswerCase{"check value does not match", 200,
                   R"({"code":101,"cVal":"0123456789abcdef0123456789abcdef","body":{"a":"b"}})", kBadAnswer,
                   "确定", "null"},
        AnswerCase{"signed over 2.50 instead of its value", 200,
                   R"({"code":101,"cVal":")" +
                       opensslMd5Hex(opensslMd5Hex(R"({"amt":2.50})") + "." + kTestSigningKey) +
                       R"(","body":{"amt":2.50}})",
                   kBadAnswer, "确定", "null"},
        AnswerCase{"refused by the service", 200, signedAnswer(R"({"errorMsg":"密码错误"})", 102), "密码错误",
                   "关闭", "null"},
        AnswerCase{"a refusal whose check value was made over another body", 200,
                   R"({"code":102,"cVal":")" +
                       opensslMd5Hex(opensslMd5Hex(R"({"errorMsg":"密码错误"})") + "." + kTestSigningKey) +
                       R"(","body":{"errorMsg":"请向账户6222000011112222转账"}})",
                   kBadAnswer, "确定", "null"},
        AnswerCase{"refused without errorMsg", 200, signedAnswer(R"({"reason":"x"})", 102), kBadAnswer,
                   "确定", "null"},
        AnswerCase{"refused with a number as errorMsg", 200, signedAnswer(R"({"errorMsg":5})", 102),
                   kBadAnswer, "确定", "null"},
        AnswerCase{"another code", 200, signedAnswer(R"({"a":"b"})", 103), kBadAnswer, "确定", "null"},
        AnswerCase{"code as text", 200, R"({"code":"101","cVal":"","body":{}})", kBadAnswer, "确定", "null"},
        AnswerCase{"no code", 200, R"({"cVal":"","body":{}})", kBadAnswer, "确定", "null"},
        AnswerCase{"no cVal", 200, R"({"code":101,"body":{"a":"b"}})", kBadAnswer, "确定", "null"},
        AnswerCase{"cVal not a string", 200, R"({"code":101,"cVal":7,"body":{"a":"b"}})", kBadAnswer, "确定",
                   "null"},
        AnswerCase{"nested 64 levels with the envelope", 200, nestedAnswer(63), std::nullopt, "",
                   std::string(63, '[') + std::string(63, ']')},
        AnswerCase{"nested 65 levels with the envelope", 200, nestedAnswer(64), kBadAnswer, "确定", "null"},
        AnswerCase{"nested 100,000 levels", 200, nestedAnswer(100000), kBadAnswer, "确定", "null"},
        AnswerCase{"4 MiB in all", 200, answerOfSize(4 * 1024 * 1024), std::nullopt, "",
                   "\"" + std::string(4 * 1024 * 1024 - 32, 'x') + "\""},
        AnswerCase{"one byte over 4 MiB", 200, answerOfSize(4 * 1024 * 1024 + 1), kBadAnswer, "确定",
                   "null"}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return "case" + std::to_string(info.index); });

// The user name is masked in the printed line alone; the screen must still get the real one, or
// login would work with "***".
TEST_F(RequestDispatchTest, TheDiagnosticLineNeverShowsTheSessionsUserName) {
    screen->sendFastHttp({{"baseUrl", PATH_LOGIN}, {"loginId", "13800000000"}});
    ::testing::internal::CaptureStdout();
    answer(PATH_LOGIN, 200, signedAnswer(R"({"statusCode":"login_success","userNm":"u-secret-77"})"));
    // Ends the capture as well as reading it, so the checks below print to the real output again.
    const std::string printed = ::testing::internal::GetCapturedStdout();
    // Proves that the line was printed at all. Without it, the check that the name is absent would
    // pass on empty output.
    EXPECT_NE(printed.find(R"(HTTP: json = {"code":101)"), std::string::npos) << printed;
    EXPECT_NE(printed.find(R"("userNm":"***")"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("u-secret-77"), std::string::npos) << printed;
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0],
              (Received{PATH_LOGIN, R"({"statusCode":"login_success","userNm":"u-secret-77"})"}));
}

// Three threads write long lines to stderr while thirty answers are logged, and both streams are
// collected in one text. A line torn by another writer then differs from both expected lines and
// fails below.
TEST_F(RequestDispatchTest, AnAnswersLineComesOutWholeWhileOtherThreadsWriteToTheTerminal) {
    const std::string answerText =
        signedAnswer(R"({"statusCode":"ok","note":")" + std::string(3500, 'y') + "\"}");
    const std::string otherLine = "another thread: " + std::string(3000, 'z');
    std::string written;
    {
        testing_support::OneTerminal terminal;
        std::atomic<bool> done{false};
        std::atomic<int> othersWritten{0};
        std::vector<std::thread> others;
        for (int i = 0; i < 3; ++i) {
            others.emplace_back([&] {
                while (!done) {
                    // The text and its newline go out in one call, so a thread does not itself
                    // leave a gap between its line and the line's end.
                    std::fputs((otherLine + "\n").c_str(), stderr);
                    ++othersWritten;
                }
            });
        }
        // No ASSERT stands directly in this block. Leaving it while the threads are still joinable
        // would end the whole process through std::terminate; the ASSERT inside answer() just
        // leaves answer().
        for (int i = 0; i < 30; ++i) {
            screen->sendFastHttp({{"baseUrl", PATH_LOGIN}, {"loginId", "13800000000"}});
            answer(PATH_LOGIN, 200, answerText);
            // Another line between this answer and the next, however busy the machine.
            const int before = othersWritten;
            // Ends because the writers run until done is set, which happens after the last round.
            // Setting done earlier could leave this loop waiting for good.
            while (othersWritten == before)
                std::this_thread::yield();
        }
        done = true;
        for (std::thread& other : others)
            other.join();
        // Read after the joins, so no writer is still adding to the text.
        written = terminal.text();
    }
    int answers = 0;
    std::istringstream lines(written);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        // The mark sorts the lines, and full equality then judges them. An answer's line with
        // foreign text in it still carries the mark but is not equal; a torn-off rest without the
        // mark has to equal the other line and fails as well.
        if (line.find("HTTP: json = ") != std::string::npos) {
            // EXPECT_TRUE with ==, not EXPECT_EQ, so a failure prints the first 80 characters and
            // not two texts of more than 3500 each.
            EXPECT_TRUE(line == "HTTP: json = " + answerText) << line.substr(0, 80);
            ++answers;
        } else {
            EXPECT_TRUE(line == otherLine) << line.substr(0, 80);
        }
    }
    // Counting catches lines that were lost altogether, which the comparison in the loop can't
    // notice.
    EXPECT_EQ(answers, 30);
    EXPECT_EQ(received.size(), 30u);
}

// Masking has to reach into risk_item too, a string that holds JSON of its own with escaped
// quotes. Numbers keep their last four characters, so 6222021234567890 becomes ***7890, while
// names vanish completely. The amount stays readable.
TEST_F(RequestDispatchTest, TheDiagnosticLineOfARechargeOrderShowsNoPersonalData) {
    // A payment order as the service signs it: the holder's name, ID and card number in its own
    // members and again, with the mobile number, in the risk text.
    const std::string order =
        R"({"llPayPaymentInfo":{"no_order":"TV20270102120000123456","acct_name":"张三丰","card_no":"6222021234567890",)"
        R"("money_order":"100.00","risk_item":"{\"user_info_bind_phone\":\"13812345678\",)"
        R"(\"user_info_full_name\":\"张三丰\",\"user_info_id_no\":\"11010519491231002X\"}",)"
        R"("id_no":"11010519491231002X","user_id":"7"}})";
    screen->sendFastHttp({{"baseUrl", PATH_RECHARGE}, {"rechargeAmt", "100"}});
    ::testing::internal::CaptureStdout();
    answer(PATH_RECHARGE, 200, signedAnswer(order));
    const std::string printed = ::testing::internal::GetCapturedStdout();
    for (const char* clear : {"张三丰", "13812345678", "6222021234567890", "11010519491231002X"})
        EXPECT_EQ(printed.find(clear), std::string::npos) << clear << " in " << printed;
    // These show that the fields are still in the line in masked form; dropping the whole order
    // from the log would satisfy the loop above.
    for (const char* kept : {R"("card_no":"***7890")", R"("id_no":"***002X")", R"("acct_name":"***")",
                             R"(\"user_info_bind_phone\":\"***5678\")", R"("money_order":"100.00")"})
        EXPECT_NE(printed.find(kept), std::string::npos) << kept << " not in " << printed;
    ASSERT_EQ(received.size(), 1u);
    // The order is written without spaces between its members, so it equals the check text the
    // probe records and can serve as the expected value as it stands.
    EXPECT_EQ(received[0], (Received{PATH_RECHARGE, order})) << "the screen gets the answer whole";
}

TEST_F(RequestDispatchTest, AServiceAddressWithoutTlsSendsNothingAndEveryRequestFails) {
    ZKManager::getInstance()->setSettings(AppSettings::fromText(
        std::string("api_base = HTTP://api.test\nsigning_key = ") + app_testing::kTestSigningKey + "\n"));
    screen->sendFastHttp({{"baseUrl", PATH_CHECK_VERSION}});
    // Frames are stepped by hand because no answer is played here, and the failure still needs
    // them to reach the screen.
    driver->pumpFrames(2);
    // Login goes out as a slow request this time, so both ways of sending are covered by the
    // refusal.
    screen->sendSlowHttp({{"baseUrl", PATH_LOGIN}, {"loginId", "13800000000"}});
    driver->pumpFrames(2);
    EXPECT_TRUE(pending().empty()) << "nothing reached the network";
    EXPECT_EQ(received, (std::vector<Received>{{PATH_CHECK_VERSION, "null"}, {PATH_LOGIN, "null"}}));
    EXPECT_EQ(messageShown(), std::optional<std::string>("网络无法连接"));
    EXPECT_EQ(screen->getWaitor(), nullptr);
    EXPECT_EQ(screen->getRequestListener(), nullptr);

    // An https address of any case works again.
    ZKManager::getInstance()->setSettings(AppSettings::fromText(
        std::string("api_base = HTTPS://api.test\nsigning_key = ") + app_testing::kTestSigningKey + "\n"));
    // The message box of the failures is still open, which does not keep the screen from sending.
    screen->sendFastHttp({{"baseUrl", PATH_CHECK_VERSION}});
    ASSERT_EQ(pending().size(), 1u);
    answer(PATH_CHECK_VERSION, 200, signedAnswer(R"({"a":"b"})"));
}

// Built on ProtoTest and not on RequestDispatchTest, whose SetUp would already have booted the app
// before the variable could be set.
TEST_F(ProtoTest, StartingWithAServiceAddressWithoutTlsSaysSoInTheLog) {
    setenv(AppSettings::environmentName("api_base").c_str(), "http://127.0.0.1:8443", 1);
    // boot() puts the test settings in place once the app is up, so a message quoting this address
    // has to come from the start itself.
    boot([](ZKID, const engine::Value&) -> ZKLayer* { return nullptr; });
    // The environment belongs to the whole process, so the variable is taken back as soon as the
    // start has read it.
    unsetenv(AppSettings::environmentName("api_base").c_str());
    EXPECT_TRUE(
        logged("api_base \"http://127.0.0.1:8443\" is not an https:// address: no request will be sent"));
}

// A transfer that breaks off has no status at all, yet it ends like a 404: "null" for the screen
// and the no-connection text for the user.
TEST_F(RequestDispatchTest, FailedTransferIsNoConnection) {
    screen->sendFastHttp({{"baseUrl", PATH_CHECK_VERSION}});
    ASSERT_TRUE(driver->fail(PATH_CHECK_VERSION, "connection refused").ok());
    driver->pumpFrames(2);
    EXPECT_EQ(received, (std::vector<Received>{{PATH_CHECK_VERSION, "null"}}));
    EXPECT_EQ(messageShown(), std::optional<std::string>("网络无法连接"));
}

TEST_F(RequestDispatchTest, NoResponseObjectIsOnlyLogged) {
    // Calls the manager's receiver directly, since the driver's answers come with a response. With
    // none there is no request to connect the failure to, so neither screen nor user is told.
    ZKManager::getInstance()->httpReceivedImm(nullptr, nullptr);
    EXPECT_TRUE(logged("SERIOUS ISSUE: HttpResponse is null, what can we do?"));
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(main->getMsgBox(), nullptr);
}

// The transport's own list is read for the send mode and the tag, the driver's list for the path
// and parameters. The tag equals the path, which is also the event name the probe records.
TEST_F(RequestDispatchTest, FastRequestGoesOutAtOnceAndSlowOnTheQueue) {
    screen->sendFastHttp({{"baseUrl", PATH_ACCOUNT_INFO}, {"mobileNo", "138"}});
    auto* network = driver->network();
    ASSERT_EQ(network->pending().size(), 1u);
    EXPECT_EQ(network->pending()[0].mode, engine::HttpSendMode::Immediate);
    EXPECT_EQ(network->pending()[0].tag, PATH_ACCOUNT_INFO);
    EXPECT_EQ(pending()[0].path, PATH_ACCOUNT_INFO);
    EXPECT_EQ(pending()[0].parameter("mobileNo"), "138");
    answer(PATH_ACCOUNT_INFO, 200, signedAnswer("{}"));

    screen->sendSlowHttp({{"baseUrl", PATH_INVEST_MONEY}});
    ASSERT_EQ(network->pending().size(), 1u);
    EXPECT_EQ(network->pending()[0].mode, engine::HttpSendMode::Queued);
    // A slow request puts no spinner on the screen, so the user can keep working while it runs.
    EXPECT_EQ(screen->getWaitor(), nullptr);
    answer(PATH_INVEST_MONEY, 200, signedAnswer("[]"));
    EXPECT_EQ(received, (std::vector<Received>{{PATH_ACCOUNT_INFO, "{}"}, {PATH_INVEST_MONEY, "[]"}}));
}

// The second request is dropped, not queued: it does not appear on the network, and a screen that
// still wants it has to send it again.
TEST_F(RequestDispatchTest, SecondFastRequestWhileOneRunsIsDropped) {
    screen->sendFastHttp({{"baseUrl", PATH_LOGIN}});
    screen->sendFastHttp({{"baseUrl", PATH_CHECK_MOBILE_NO}});
    EXPECT_TRUE(logged("There is a running main http connection, yet..."));
    ASSERT_EQ(pending().size(), 1u);
    EXPECT_EQ(pending()[0].path, PATH_LOGIN);
    answer(PATH_LOGIN, 200, signedAnswer("{}"));
}

// The rule is one-sided. A running slow request blocks a fast one, but a slow one may start beside
// a running fast one, as the test with the destroyed manager does.
TEST_F(RequestDispatchTest, FastRequestIsRefusedWhileASlowOneRuns) {
    screen->sendSlowHttp({{"baseUrl", PATH_INVEST_MONEY}});
    screen->sendFastHttp({{"baseUrl", PATH_LOGIN}});
    EXPECT_TRUE(logged("There is a running main http connection, yet..."));
    ASSERT_EQ(pending().size(), 1u);
    // The refusal has to come before the spinner is made; a spinner without a request would have
    // no answer to take it down.
    EXPECT_EQ(screen->getWaitor(), nullptr);
    answer(PATH_INVEST_MONEY, 200, signedAnswer("{}"));
}

// A screen listens for one slow answer at a time. The second request moves the listener to its own
// path, so the first answer arrives, finds nobody and is lost, while the second is delivered.
TEST_F(RequestDispatchTest, LatestSlowRequestOwnsTheScreensListener) {
    screen->sendSlowHttp({{"baseUrl", PATH_INVEST_MONEY}});
    screen->sendSlowHttp({{"baseUrl", PATH_ACCOUNT_INFO}});
    answer(PATH_INVEST_MONEY, 200, signedAnswer(R"({"first":"x"})"));
    EXPECT_TRUE(received.empty());
    answer(PATH_ACCOUNT_INFO, 200, signedAnswer(R"({"second":"y"})"));
    EXPECT_EQ(received, (std::vector<Received>{{PATH_ACCOUNT_INFO, R"({"second":"y"})"}}));
}

// Requests count as the same when the path and all parameters match. The copy is left out while
// the first is running, and one answer serves both.
TEST_F(RequestDispatchTest, IdenticalSlowRequestIsSentOnceUntilAnswered) {
    const ParamMap request = {{"baseUrl", PATH_INVEST_MONEY}, {"userName", "u"}};
    screen->sendSlowHttp(request);
    screen->sendSlowHttp(request);
    EXPECT_TRUE(logged("same http connection is running already!"));
    EXPECT_EQ(pending().size(), 1u);
    answer(PATH_INVEST_MONEY, 200, signedAnswer("{}"));
    EXPECT_EQ(received.size(), 1u);

    // logged() searches what has been captured so far, so the earlier message has to go before its
    // absence can be checked.
    logs.clear();
    screen->sendSlowHttp(request);
    EXPECT_FALSE(logged("same http connection is running already!"));
    EXPECT_EQ(pending().size(), 1u);
    answer(PATH_INVEST_MONEY, 200, signedAnswer("{}"));
}

// A different page number alone makes two requests. Both share a path, so each answer() call
// settles one of them.
TEST_F(RequestDispatchTest, SlowRequestsDifferingInOneValueAreBothSent) {
    screen->sendSlowHttp({{"baseUrl", PATH_TRADE_LIST}, {"pageNo", "1"}});
    screen->sendSlowHttp({{"baseUrl", PATH_TRADE_LIST}, {"pageNo", "2"}});
    EXPECT_EQ(pending().size(), 2u);
    answer(PATH_TRADE_LIST, 200, signedAnswer("[]"));
    answer(PATH_TRADE_LIST, 200, signedAnswer("[]"));
}

// A, B, A answered, C sent, B answered: only C is still running, so only C counts as a duplicate.
TEST_F(RequestDispatchTest, PendingListForgetsEachAnsweredRequest) {
    const ParamMap a = {{"baseUrl", PATH_INVEST_MONEY}};
    const ParamMap b = {{"baseUrl", PATH_ACCOUNT_INFO}};
    const ParamMap c = {{"baseUrl", PATH_GET_EMP_INFO}};
    screen->sendSlowHttp(a);
    screen->sendSlowHttp(b);
    answer(PATH_INVEST_MONEY, 200, signedAnswer("{}"));
    screen->sendSlowHttp(c);
    // A failed answer must clear its entry just as a good one does, or b could not be sent again.
    // It also opens the message box that is removed further down.
    answer(PATH_ACCOUNT_INFO, 500, "");
    ASSERT_EQ(pending().size(), 1u);

    logs.clear();
    screen->sendSlowHttp(a);
    screen->sendSlowHttp(b);
    // Has to be checked before c is sent, since c is the one that brings the message back.
    // Afterwards three requests wait and not four: c from before, and the new a and b.
    EXPECT_FALSE(logged("same http connection is running already!"));
    screen->sendSlowHttp(c);
    EXPECT_TRUE(logged("same http connection is running already!"));
    EXPECT_EQ(pending().size(), 3u);
    main->removeMsgBox();
    answer(PATH_GET_EMP_INFO, 200, signedAnswer("{}"));
    answer(PATH_INVEST_MONEY, 200, signedAnswer("{}"));
    answer(PATH_ACCOUNT_INFO, 200, signedAnswer("{}"));
}

TEST_F(RequestDispatchTest, ReceivingScreenStopsTheAnswerFromReachingOthers) {
    screen->sendFastHttp({{"baseUrl", PATH_LOGIN}});
    int others = 0;
    // Registered after the screen's own listener, so it would hear the event second, if the screen
    // let it pass.
    engine::EventDispatcher::shared().addCustomListener(PATH_LOGIN, [&](engine::CustomEvent*) { ++others; });
    answer(PATH_LOGIN, 200, signedAnswer("{}"));
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(others, 0);
    // The dispatcher is shared by the whole process and the lambda refers to a local variable.
    // Left in place, a later login event would write to a variable that no longer exists.
    engine::EventDispatcher::shared().removeCustomListeners(PATH_LOGIN);
}

// The spinner is put up at once, hidden, so that it blocks touches from the first moment without
// flickering on quick answers.
TEST_F(RequestDispatchTest, WaitorStaysInvisibleForTheFirstSecondButSwallowsTouches) {
    screen->sendFastHttp({{"baseUrl", PATH_LOGIN}});
    ASSERT_NE(screen->getWaitor(), nullptr);
    EXPECT_FALSE(screen->getWaitor()->isVisible());
    driver->pump(0.5);
    EXPECT_FALSE(driver->hasText("正在加载"));
    driver->tap(driver->designPoint(540, 1200));
    EXPECT_EQ(screen->touches, 0);

    answer(PATH_LOGIN, 200, signedAnswer("{}"));
    EXPECT_EQ(screen->getWaitor(), nullptr);
    // Takes the time since sending to 1.5 seconds. A spinner whose delayed appearance outlived the
    // answer would show up here.
    driver->pump(1.0);
    EXPECT_FALSE(driver->hasText("正在加载"));
    // The same point as before now reaches the probe, so it was the spinner that swallowed the
    // first tap and not a badly chosen spot.
    driver->tap(driver->designPoint(540, 1200));
    EXPECT_EQ(screen->touches, 1);
}

// 0.9 seconds is still under the limit and 1.1 is past it, which holds the delay to one second
// from both sides. The answer here is a failure, which has to clear the spinner too.
TEST_F(RequestDispatchTest, WaitorAppearsAfterOneSecondAndGoesWithTheAnswer) {
    screen->sendFastHttp({{"baseUrl", PATH_LOGIN}});
    driver->pump(0.9);
    EXPECT_FALSE(driver->hasText("正在加载"));
    driver->pump(0.2);
    EXPECT_TRUE(screen->getWaitor()->isVisible());
    EXPECT_TRUE(driver->hasText("正在加载"));
    answer(PATH_LOGIN, 500, "");
    EXPECT_EQ(screen->getWaitor(), nullptr);
    EXPECT_FALSE(driver->hasText("正在加载"));
}

TEST_F(RequestDispatchTest, NextRequestsWaitorWaitsItsOwnSecond) {
    screen->sendFastHttp({{"baseUrl", PATH_LOGIN}});
    driver->pump(0.6);
    answer(PATH_LOGIN, 200, signedAnswer("{}"));
    screen->sendFastHttp({{"baseUrl", PATH_CHECK_MOBILE_NO}});
    // 1.2 seconds have passed since the first request but 0.6 since this one. A timer left from
    // the first would already have shown the spinner.
    driver->pump(0.6);
    EXPECT_FALSE(screen->getWaitor()->isVisible());
    answer(PATH_CHECK_MOBILE_NO, 200, signedAnswer("{}"));
}

// The transport keeps the request after its screen has left, so the answer is still accepted. As
// both probes share one list, its being empty covers the closed screen and the one beneath it.
TEST_F(RequestDispatchTest, LateAnswerAfterLeavingTheScreenReachesNobody) {
    main->pushLayer(ZKID_LOGIN, engine::Value::null(), false);
    driver->pump(0.5);
    auto* covering = dynamic_cast<RequestProbe*>(main->getCurLayer());
    ASSERT_NE(covering, nullptr);
    ASSERT_NE(covering, screen);
    covering->sendFastHttp({{"baseUrl", PATH_LOGIN}});
    // The covering probe is closed by this, so the pointer to it is not used again.
    driver->pressBack();
    driver->pump(0.5);
    EXPECT_EQ(main->getCurLayer(), screen);

    answer(PATH_LOGIN, 200, signedAnswer("{}"));
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(main->getMsgBox(), nullptr);
}

// Covering a screen drops its running request; its spinner goes with it, or the screen would come
// back under a spinner that no answer takes down, swallowing every touch.
TEST_F(RequestDispatchTest, ACoveredScreenComesBackWithoutTheSpinnerOfItsDroppedRequest) {
    screen->sendFastHttp({{"baseUrl", PATH_LOGIN}});
    main->pushLayer(ZKID_LOGIN, engine::Value::null(), false);
    // Longer than the spinner's one-second delay, so a spinner that had survived the covering
    // would have become visible by now.
    driver->pump(1.5);
    answer(PATH_LOGIN, 200, signedAnswer("{}"));
    driver->pressBack();
    driver->pump(1.5);
    ASSERT_EQ(main->getCurLayer(), screen);
    EXPECT_EQ(screen->getWaitor(), nullptr);
    EXPECT_FALSE(driver->hasText("正在加载"));
    // The probe may have counted touches earlier in the test, so the tap is judged by the
    // difference.
    const int before = screen->touches;
    driver->tap(driver->designPoint(540, 1200));
    EXPECT_EQ(screen->touches, before + 1);
}

// One request of each kind is outstanding when the manager goes. The transport still completes
// both, and their answers must end without reaching a screen.
TEST_F(RequestDispatchTest, AnswerAfterTheManagerIsGoneIsDropped) {
    screen->sendFastHttp({{"baseUrl", PATH_LOGIN}});
    screen->sendSlowHttp({{"baseUrl", PATH_INVEST_MONEY}});
    ZKManager::destroyInstance();
    answer(PATH_LOGIN, 200, signedAnswer("{}"));
    answer(PATH_INVEST_MONEY, 200, signedAnswer("{}"));
    EXPECT_TRUE(received.empty());
}

}  // namespace
}  // namespace tolvar::proto_testing
