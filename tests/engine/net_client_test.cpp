/*
 * Exercises HttpClient without a network by giving it an InProcessTransport, which holds sent
 * requests until a test answers or fails them. An answer does not run the completion by itself:
 * that waits in the scheduler's main-thread queue until nextFrame() runs the queue and then drains
 * the release pool. The usual order is therefore send, answer, nextFrame, then a look at what the
 * completion stored in seen. Scheduler and release pool are shared between tests, so the fixture
 * resets the first around each test and drains the second afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/ReleasePool.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/InProcessTransport.h"
#include "engine/time/Scheduler.h"

namespace engine {
namespace {

// Values copied out of the response inside the completion, so a test can still check them after
// the frame has drained the pool.
struct Seen {
    std::string tag;
    int status = 0;
    std::string body;
    bool succeeded = false;
    std::string error;
    std::thread::id thread;
};

// Counts its live instances, which lets a test tell from outside when an object attached to a
// request has been let go.
struct Tracker : Object {
    static int alive;
    Tracker() { ++alive; }
    ~Tracker() override { --alive; }
    bool init() { return true; }
};
int Tracker::alive = 0;

class InProcessClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Scheduler::shared().reset();
        client.setTransport(transport);
    }
    void TearDown() override {
        Scheduler::shared().reset();
        ReleasePool::shared().drain();
    }

    // The completion writes to seen through this, so entries appear in the order completions run,
    // which need not be the order of sending.
    HttpRequest* request(const std::string& url, const std::string& tag) {
        return HttpRequest::create(url, tag, [this](HttpClient&, HttpResponse& r) {
            seen.push_back({r.request()->tag(), r.statusCode(), r.body(), r.succeeded(), r.errorText(),
                            std::this_thread::get_id()});
        });
    }
    void nextFrame() {
        Scheduler::shared().runMainThreadQueue();
        ReleasePool::shared().drain();
    }

    std::shared_ptr<InProcessTransport> transport = std::make_shared<InProcessTransport>();
    HttpClient client;
    std::vector<Seen> seen;
};

TEST_F(InProcessClientTest, RecordsEveryRequestAsItIsSent) {
    client.sendImmediate(request("https://api.test/user/login.bl?loginId=1", "/user/login.bl"));
    client.send(request("https://api.test/invest/list.bl", "/invest/list.bl"));
    client.send(request("https://api.test/user/info.bl", "/user/info.bl"));
    // No frame has run and nothing is answered, so the sends themselves must have reached the
    // transport, the second queued one included.
    const auto pending = transport->pending();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].url, "https://api.test/user/login.bl?loginId=1");
    EXPECT_EQ(pending[0].tag, "/user/login.bl");
    EXPECT_EQ(pending[0].mode, HttpSendMode::Immediate);
    EXPECT_EQ(pending[1].tag, "/invest/list.bl");
    EXPECT_EQ(pending[1].mode, HttpSendMode::Queued);
    EXPECT_EQ(pending[2].tag, "/user/info.bl");
    EXPECT_EQ(transport->history().size(), 3u);
}

TEST_F(InProcessClientTest, OutcomesArriveOnTheNextFrameOnTheMainThread) {
    struct Case {
        const char* name;
        bool fail;
        int status;
        std::string bodyOrError;
        bool succeeded;
        std::string error;
    };
    // Success follows the HTTP status, not the body: 201 with an empty body succeeds, while 500
    // fails with the same body as the 200 case. A transport failure has status 0 and passes its
    // own text on as the error.
    const Case cases[] = {
        {"ok", false, 200, R"({"code":101})", true, ""},
        {"created", false, 201, "", true, ""},
        {"server error", false, 500, R"({"code":101})", false, "HTTP status 500"},
        {"not found", false, 404, "", false, "HTTP status 404"},
        {"refused", true, 0, "Connection refused", false, "Connection refused"},
    };
    for (const Case& c : cases) {
        seen.clear();
        client.sendImmediate(request("https://api.test/x", c.name));
        ASSERT_TRUE(c.fail ? transport->fail(0, c.bodyOrError)
                           : transport->answer(0, c.status, c.bodyOrError));
        // An answered request leaves the pending list at once, before its completion runs, so
        // place 0 is right again for the next case.
        EXPECT_TRUE(transport->pending().empty());
        EXPECT_TRUE(seen.empty()) << c.name << ": completion ran before the frame";
        nextFrame();
        ASSERT_EQ(seen.size(), 1u) << c.name;
        EXPECT_EQ(seen[0].tag, c.name);
        EXPECT_EQ(seen[0].status, c.status) << c.name;
        EXPECT_EQ(seen[0].succeeded, c.succeeded) << c.name;
        EXPECT_EQ(seen[0].error, c.error) << c.name;
        if (!c.fail) {
            EXPECT_EQ(seen[0].body, c.bodyOrError) << c.name;
        }
        EXPECT_EQ(seen[0].thread, std::this_thread::get_id());
    }
}

TEST_F(InProcessClientTest, AnswersPickRequestsByPlaceOrUrl) {
    client.sendImmediate(request("https://api.test/a.bl?n=1", "a"));
    client.send(request("https://api.test/b.bl?n=2", "b"));
    client.send(request("https://api.test/a.bl?n=3", "a2"));

    // Places count from 0, so 3 is one past the last of the three requests. A miss returns false
    // and uses up no request.
    EXPECT_FALSE(transport->answer(3, 200, ""));
    EXPECT_FALSE(transport->answer("/missing.bl", 200, ""));
    EXPECT_FALSE(transport->fail("/missing.bl", "x"));
    // Two URLs contain this text and the earlier request is taken. That leaves b at place 0 and a2
    // at place 1, so fail(1) below hits a2.
    ASSERT_TRUE(transport->answer("/a.bl", 200, "first a"));
    ASSERT_TRUE(transport->fail(1, "gone"));
    ASSERT_TRUE(transport->answer("b.bl", 200, "b"));
    EXPECT_TRUE(transport->pending().empty());
    nextFrame();

    // Completions run in the order of the answers: a2 comes before b although b was sent first.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].tag, "a");
    EXPECT_EQ(seen[0].body, "first a");
    EXPECT_EQ(seen[1].tag, "a2");
    EXPECT_EQ(seen[1].error, "gone");
    EXPECT_EQ(seen[2].tag, "b");
}

TEST_F(InProcessClientTest, ClientKeepsTheRequestAndItsDataUntilTheCompletion) {
    int marker = 0;
    HttpRequest* sent = request("https://api.test/slow.bl", "/slow.bl");
    sent->setUserData(&marker);
    sent->setUserObject(createInitialized<Tracker>());
    void* dataSeen = nullptr;
    int trackersDuringCompletion = 0;
    // Replaces the completion set by request(), so this test reports through its locals and not
    // through seen.
    sent->setCompletion([&](HttpClient& from, HttpResponse& r) {
        EXPECT_EQ(&from, &client);
        dataSeen = r.request()->userData();
        trackersDuringCompletion = Tracker::alive;
    });
    client.send(sent);
    ReleasePool::shared().drain();  // the creator's reference and the tracker's autorelease are gone
    EXPECT_EQ(Tracker::alive, 1);

    ASSERT_TRUE(transport->answer(0, 200, "{}"));
    nextFrame();
    EXPECT_EQ(dataSeen, &marker);
    EXPECT_EQ(trackersDuringCompletion, 1);
    EXPECT_EQ(Tracker::alive, 0);
}

TEST_F(InProcessClientTest, CancelledOwnersAreNeverCalledBack) {
    int ownerA = 0;
    int ownerB = 0;
    auto captured = std::make_shared<int>(0);
    HttpRequest* forA = request("https://api.test/a", "a");
    forA->setOwner(&ownerA);
    forA->setCompletion([captured, this](HttpClient&, HttpResponse&) {
        Seen a;
        a.tag = "a";
        seen.push_back(a);
    });
    HttpRequest* forB = request("https://api.test/b", "b");
    forB->setOwner(&ownerB);
    client.sendImmediate(forA);
    client.send(forB);
    ReleasePool::shared().drain();
    // With captured reset, the copy inside the completion is the last owner, so watch expires
    // exactly when the client drops that completion.
    std::weak_ptr<int> watch = captured;
    captured.reset();

    client.cancelAll(&ownerA);
    EXPECT_TRUE(watch.expired()) << "the cancelled completion still holds what it captured";
    // Cancelling does not take the request off the transport's list, so a late answer still finds
    // it and must lead to no call.
    ASSERT_TRUE(transport->answer("/a", 200, "late"));
    ASSERT_TRUE(transport->answer("/b", 200, "b"));
    nextFrame();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].tag, "b");
}

TEST_F(InProcessClientTest, AnswersAfterTheClientIsGoneAreHarmless) {
    bool called = false;
    {
        HttpClient shortLived;
        shortLived.setTransport(transport);
        shortLived.sendImmediate(HttpRequest::create("https://api.test/x", "x",
                                                     [&](HttpClient&, HttpResponse&) { called = true; }));
        ReleasePool::shared().drain();
    }
    // The fixture shares ownership of the transport, so the request is still listed there after
    // its client has been destroyed.
    ASSERT_TRUE(transport->answer(0, 200, "late"));
    nextFrame();
    EXPECT_FALSE(called);
}

TEST_F(InProcessClientTest, CompletionsMaySendFurtherRequests) {
    client.sendImmediate(HttpRequest::create(
        "https://api.test/first", "first",
        [this](HttpClient& c, HttpResponse&) { c.send(request("https://api.test/second", "second")); }));
    ASSERT_TRUE(transport->answer(0, 200, ""));
    nextFrame();
    // The second request was sent from inside the frame that completed the first, and it needs an
    // answer and a frame of its own.
    ASSERT_EQ(transport->pending().size(), 1u);
    EXPECT_EQ(transport->pending()[0].tag, "second");
    ASSERT_TRUE(transport->answer(0, 200, "done"));
    nextFrame();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].body, "done");
}

}  // namespace
}  // namespace engine
