/*
 * Checks a transport that passes requests on to the server but replaces a chosen answer with a
 * failure. Requests go from the client through the losing transport into the in-process one, where
 * they wait until answerAll replies. The outcomes then collect in seen as text, in the order their
 * callbacks run, and the tests compare that list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/ReleasePool.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/InProcessTransport.h"
#include "engine/net/LosingTransport.h"
#include "engine/time/Scheduler.h"

namespace engine {
namespace {

// The in-process transport stands for the server: what reaches it has been acted on.
class LosingTransportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Scheduler::shared().reset();
        client.setTransport(losing);
    }
    void TearDown() override {
        Scheduler::shared().reset();
        ReleasePool::shared().drain();
    }

    // The URL serves as both of the first two arguments of the request. A success is recorded as
    // its body and a failure as "failed: " plus the error text, so one list shows both.
    void send(const std::string& url) {
        client.sendImmediate(HttpRequest::create(url, url, [this](HttpClient&, HttpResponse& r) {
            seen.push_back(r.succeeded() ? r.body() : "failed: " + r.errorText());
        }));
    }
    // Answers the oldest request until none is left, then runs the main thread queue so that the
    // callbacks have filled seen before the caller looks.
    void answerAll() {
        while (!server->pending().empty())
            ASSERT_TRUE(server->answer(0, 200, "done " + server->pending().front().url));
        Scheduler::shared().runMainThreadQueue();
        ReleasePool::shared().drain();
    }

    std::shared_ptr<InProcessTransport> server = std::make_shared<InProcessTransport>();
    // Wraps the same server object the tests inspect, so pending shows what got through.
    std::shared_ptr<LosingTransport> losing = std::make_shared<LosingTransport>(server);
    HttpClient client;
    std::vector<std::string> seen;
};

TEST_F(LosingTransportTest, TheServerActsOnTheRequestWhoseAnswerIsLost) {
    // The path alone selects the request: the one with originAmt=1000 matches despite its query,
    // and accountInfo, sent earlier, is left alone.
    losing->loseNextAnswer("/dyh/invest.bl");
    send("https://api.test/user/accountInfo.bl");
    send("https://api.test/dyh/invest.bl?originAmt=1000");
    send("https://api.test/dyh/invest.bl?originAmt=2000");
    ASSERT_EQ(server->pending().size(), 3u) << "every request reaches the server";
    answerAll();
    const std::vector<std::string> expected = {"done https://api.test/user/accountInfo.bl",
                                               "failed: Timeout was reached",
                                               "done https://api.test/dyh/invest.bl?originAmt=2000"};
    EXPECT_EQ(seen, expected) << "one answer lost, the next one of the same path not";
    EXPECT_EQ(losing->lostAnswers(), 1u);
}

TEST_F(LosingTransportTest, ALostAnswerCanSayTheConnectionDropped) {
    // The second argument replaces the default error text, which the test above sees as "Timeout
    // was reached".
    losing->loseNextAnswer("/money/withdrawals.bl", "Connection died after the request was sent");
    send("https://api.test/money/withdrawals.bl");
    answerAll();
    EXPECT_EQ(seen, std::vector<std::string>{"failed: Connection died after the request was sent"});
}

}  // namespace
}  // namespace engine
