/*
 * Runs CurlTransport behind a real HttpClient against HTTP and TLS servers on the loopback
 * interface. A Sender starts transfers and then pumps frames until enough completions have run,
 * because outcomes are delivered on the main thread and not by the transfer itself. On the other
 * side, the server's handlers note arrivals and overlap under the fixture's mutex, which lets
 * tests tell serial sending from parallel sending. Routes are registered before a server starts,
 * and each test compares what the client reported with what the handlers saw or sent.
 */
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/ReleasePool.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "net_loopback.h"
#include "store_temp_folder.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackServer;
using testing::pumpFramesUntil;

// One completion's result, copied out of the response. Transfers that end without a usable answer
// are expected to show status 0, an empty body and a non-empty error.
struct Outcome {
    std::string tag;
    int status = 0;
    std::string body;
    bool succeeded = false;
    std::string error;
    bool onMainThread = false;
};

// Sends requests through a client of its own and collects the outcomes in completion order.
class Sender {
  public:
    // Each Sender gets a new transport, so settings and open connections are not carried from one
    // Sender to the next.
    explicit Sender(CurlSettings settings = {}) {
        client.setTransport(std::make_shared<CurlTransport>(settings));
    }

    void send(const std::string& url, const std::string& tag, HttpSendMode mode) {
        // Taken when sending, on the thread that also pumps the frames, so the completion can
        // compare its own thread with it.
        const std::thread::id mainThread = std::this_thread::get_id();
        HttpRequest* request =
            HttpRequest::create(url, tag, [this, mainThread](HttpClient&, HttpResponse& r) {
                outcomes.push_back({r.request()->tag(), r.statusCode(), r.body(), r.succeeded(),
                                    r.errorText(), std::this_thread::get_id() == mainThread});
            });
        mode == HttpSendMode::Queued ? client.send(request) : client.sendImmediate(request);
    }
    // Returns false if the outcomes do not arrive in time, so callers assert on it before they
    // index into outcomes.
    bool waitFor(std::size_t count) {
        return pumpFramesUntil([&] { return outcomes.size() >= count; });
    }

    HttpClient client;
    std::vector<Outcome> outcomes;
};

// A loopback port held bound and never listened on, so connecting to it is refused and no other
// program can take it while the test runs.
class RefusingPort {
  public:
    // The port in the zeroed address is 0, which makes bind pick a free one; getsockname then
    // reads back which port that was. If either call fails, port_ stays 0.
    RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~RefusingPort() { ::close(fd_); }
    // A copy would close the same descriptor a second time, so copying is ruled out.
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int port() const { return port_; }

  private:
    int fd_;
    int port_ = 0;
};

// 65536 bytes, far above the small caps used below and also used as a cap itself to test the exact
// limit.
constexpr std::size_t kBigBody = 64 * 1024;

class CurlLoopbackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Scheduler::shared().reset();
        auto& routes = server.routes();
        routes.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        routes.Get("/chinese", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"statusMessage\":\"登录成功\"}", "application/json; charset=utf-8");
        });
        routes.Get("/json500", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content(R"({"code":101,"cVal":"","body":{}})", "application/json");
        });
        // The delay is longer than the 300 ms time-outs set in the tests, and long enough for a
        // queued request to overtake this one.
        routes.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(1500ms);
            res.set_content("late", "text/plain");
        });
        routes.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kBigBody, 'b'), "text/plain");
        });
        // The provider is called again and again with the number of bytes sent so far: 16 chunks
        // of 4096 make 65536, and the next call ends the body. A chunked answer announces no total
        // length, so a size cap can only be applied while data arrives. With a cap of 10000, two
        // chunks (8192 bytes) still fit and the third (12288) goes over.
        routes.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= kBigBody) {
                    sink.done();
                    return true;
                }
                const std::string chunk(4096, 'c');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        routes.Get("/redirect/same",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        // The port is read when a request comes in, not when the route is registered, since the
        // server has not been started at that point.
        routes.Get("/redirect/ftp", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1:" + std::to_string(server.port()) + "/ok");
        });
        // Answers with the client's own port number. Two requests that get the same number came
        // over the same connection.
        routes.Get("/port", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::to_string(req.remote_port), "text/plain");
        });
        routes.Get("/record", [this](const httplib::Request& req, httplib::Response& res) {
            enter(req.get_param_value("n"));
            // Keeps the request active for a while, so that a second one sent too early would
            // overlap it and raise maxActive above 1.
            std::this_thread::sleep_for(40ms);
            leave();
            res.set_content(req.get_param_value("n"), "text/plain");
        });
        routes.Get("/gather", [this](const httplib::Request& req, httplib::Response& res) {
            enter(req.get_param_value("n"));
            {
                // Holds every request until three are in at once, which only parallel senders achieve.
                std::unique_lock lock(mutex);
                // Waiting releases the mutex, which lets the other requests enter. The condition
                // tests maxActive and not active, because active falls again as soon as the first
                // handler leaves, and a handler waking later would then miss the moment. After 3
                // seconds the wait gives up, so serial sending ends in a failed check and not in a
                // hang.
                changed.wait_for(lock, 3s, [this] { return maxActive >= 3; });
            }
            leave();
            res.set_content("gathered", "text/plain");
        });
        ASSERT_TRUE(server.start());
    }
    void TearDown() override { Scheduler::shared().reset(); }

    // Raises the current count and its peak in one step under the lock, then wakes the handlers of
    // /gather that wait for the peak to reach three.
    void enter(const std::string& name) {
        std::lock_guard lock(mutex);
        arrivals.push_back(name);
        maxActive = std::max(maxActive, ++active);
        changed.notify_all();
    }
    // Lowers only the current count. The peak stays, so a test can read it after all requests have
    // finished.
    void leave() {
        std::lock_guard lock(mutex);
        --active;
    }
    // What the handlers have seen so far, copied under their lock: they run on the server's threads.
    struct Record {
        std::vector<std::string> arrivals;
        int maxActive = 0;
    };
    Record recorded() {
        std::lock_guard lock(mutex);
        return {arrivals, maxActive};
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> arrivals;
    int active = 0;
    int maxActive = 0;
    // Last, so it stops, with its handlers, before what they write is gone.
    LoopbackServer server;
};

TEST_F(CurlLoopbackTest, OutcomesOfSingleRequests) {
    // errorPart is a piece of the expected error text, or empty when no error is expected.
    // configure changes the default settings for this one case.
    struct Case {
        const char* name;
        std::string url;
        std::function<void(CurlSettings&)> configure;
        int status;
        bool succeeded;
        std::string body;
        std::string errorPart;
    };
    const std::string big(kBigBody, 'b');
    const auto none = [](CurlSettings&) {};
    const RefusingPort refusing;
    // A 500 keeps its status and body, while a transfer that is cut off reports status 0 and no
    // partial body, even though the server had begun a normal answer. The cap is inclusive: 65536
    // bytes pass with a cap of 65536. The text "onnect" matches the word with either a capital or
    // a small first letter.
    const Case cases[] = {
        {"ok", server.url("/ok"), none, 200, true, "hello", ""},
        {"utf-8 body", server.url("/chinese"), none, 200, true, "{\"statusMessage\":\"登录成功\"}", ""},
        {"server error keeps its body", server.url("/json500"), none, 500, false,
         R"({"code":101,"cVal":"","body":{}})", "HTTP status 500"},
        {"not found", server.url("/nothing-here"), none, 404, false, "", "HTTP status 404"},
        {"redirect within the scheme", server.url("/redirect/same"), none, 200, true, "hello", ""},
        {"redirect to another scheme", server.url("/redirect/ftp"), none, 0, false, "", "ftp"},
        {"refused connection", "http://127.0.0.1:" + std::to_string(refusing.port()) + "/ok", none, 0, false,
         "", "onnect"},
        {"time-out", server.url("/slow"), [](CurlSettings& s) { s.totalTimeout = 300ms; }, 0, false, "",
         "timed out"},
        {"body over the cap", server.url("/big"), [](CurlSettings& s) { s.maxBodyBytes = 1024; }, 0, false,
         "", "answer larger than 1024 bytes"},
        {"chunked body over the cap", server.url("/big-chunked"),
         [](CurlSettings& s) { s.maxBodyBytes = 10000; }, 0, false, "", "answer larger than 10000 bytes"},
        {"body exactly at the cap", server.url("/big"), [](CurlSettings& s) { s.maxBodyBytes = kBigBody; },
         200, true, big, ""},
        {"ftp scheme", "ftp://127.0.0.1:" + std::to_string(server.port()) + "/ok", none, 0, false, "",
         "unsupported URL"},
        {"file scheme", "file:///etc/hostname", none, 0, false, "", "unsupported URL"},
        {"no scheme", "127.0.0.1/ok", none, 0, false, "", "unsupported URL"},
    };
    for (const Case& c : cases) {
        CurlSettings settings;
        c.configure(settings);
        Sender sender(settings);
        sender.send(c.url, c.name, HttpSendMode::Immediate);
        ASSERT_TRUE(sender.waitFor(1)) << c.name;
        const Outcome& got = sender.outcomes[0];
        EXPECT_EQ(got.tag, c.name);
        EXPECT_EQ(got.status, c.status) << c.name << ": " << got.error;
        EXPECT_EQ(got.succeeded, c.succeeded) << c.name;
        EXPECT_EQ(got.body, c.body) << c.name;
        // Checked separately because every string contains the empty string, so the substring
        // check below would accept an unexpected error in a success case.
        EXPECT_EQ(got.error.empty(), c.errorPart.empty()) << c.name << ": " << got.error;
        EXPECT_THAT(got.error, ::testing::HasSubstr(c.errorPart)) << c.name;
        EXPECT_TRUE(got.onMainThread) << c.name;
    }
}

TEST_F(CurlLoopbackTest, CompletionWaitsForTheNextFrame) {
    Sender sender;
    sender.send(server.url("/record?n=only"), "only", HttpSendMode::Immediate);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // The transfer has ended once its completion waits in the main-thread queue; only the frame is missing.
    while (!Scheduler::shared().hasMainThreadWork() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(Scheduler::shared().hasMainThreadWork());
    EXPECT_TRUE(sender.outcomes.empty());
    // Runs the queue directly, without pumping, to show that this single step is what delivers the
    // outcome.
    Scheduler::shared().runMainThreadQueue();
    ASSERT_EQ(sender.outcomes.size(), 1u);
    EXPECT_EQ(sender.outcomes[0].body, "only");
    // No frame ran, so the request is still in the frame's release pool.
    ReleasePool::shared().drain();
}

TEST_F(CurlLoopbackTest, QueuedRequestsRunOneAtATimeInOrder) {
    Sender sender;
    const std::vector<std::string> names{"0", "1", "2", "3", "4", "5"};
    for (const std::string& n : names)
        sender.send(server.url("/record?n=" + n), n, HttpSendMode::Queued);
    ASSERT_TRUE(sender.waitFor(names.size()));
    // The two checks need each other: the arrival order alone would not rule out overlap, and a
    // peak of 1 alone would not prove the order.
    const Record record = recorded();
    EXPECT_EQ(record.arrivals, names);
    EXPECT_EQ(record.maxActive, 1);
    std::vector<std::string> completed;
    // The body is the number echoed by the server, so this also shows that each completion
    // received the answer to its own request.
    for (const Outcome& o : sender.outcomes)
        completed.push_back(o.body);
    EXPECT_EQ(completed, names);
}

TEST_F(CurlLoopbackTest, ImmediateRequestsRunSideBySide) {
    Sender sender;
    for (const char* n : {"a", "b", "c"})
        sender.send(server.url(std::string("/gather?n=") + n), n, HttpSendMode::Immediate);
    ASSERT_TRUE(sender.waitFor(3));
    // Sent one after another, the requests would reach a peak of only 1, each leaving /gather
    // after its 3 second limit.
    EXPECT_EQ(recorded().maxActive, 3);
    for (const Outcome& o : sender.outcomes)
        EXPECT_EQ(o.body, "gathered") << o.tag;
}

TEST_F(CurlLoopbackTest, QueuedRequestsDoNotWaitForImmediateOnes) {
    Sender sender;
    // Sent first but held for 1500 ms by its handler, while the queued request needs about 40 ms.
    // The queued one can finish first only if it does not wait behind this one.
    sender.send(server.url("/slow"), "slow", HttpSendMode::Immediate);
    sender.send(server.url("/record?n=q"), "queued", HttpSendMode::Queued);
    ASSERT_TRUE(sender.waitFor(2));
    EXPECT_EQ(sender.outcomes[0].tag, "queued");
    EXPECT_EQ(sender.outcomes[1].tag, "slow");
}

TEST_F(CurlLoopbackTest, FollowingRequestsReuseTheConnection) {
    for (HttpSendMode mode : {HttpSendMode::Immediate, HttpSendMode::Queued}) {
        Sender sender;
        for (std::size_t i = 0; i < 3; ++i) {
            sender.send(server.url("/port"), "port", mode);
            // Waiting for each outcome before the next send leaves the earlier connection idle and
            // free to be used again.
            ASSERT_TRUE(sender.waitFor(i + 1));
        }
        // Failed transfers have empty bodies, which would compare equal below and pass as reuse.
        ASSERT_TRUE(sender.outcomes[0].succeeded);
        EXPECT_EQ(sender.outcomes[1].body, sender.outcomes[0].body);
        EXPECT_EQ(sender.outcomes[2].body, sender.outcomes[0].body);
    }
}

TEST_F(CurlLoopbackTest, ClientGoneWithTransfersUnderWayIsHarmless) {
    bool called = false;
    {
        HttpClient client;
        CurlSettings settings;
        // With /slow answering only after 1500 ms, this limit cuts a transfer off before an answer
        // can arrive.
        settings.totalTimeout = 300ms;
        client.setTransport(std::make_shared<CurlTransport>(settings));
        // Covers different stages at the moment the client goes away: the second queued request
        // has to wait for the first, so it cannot have been answered or even started while that
        // one runs.
        for (HttpSendMode mode : {HttpSendMode::Immediate, HttpSendMode::Queued, HttpSendMode::Queued}) {
            HttpRequest* request = HttpRequest::create(server.url("/slow"), "slow",
                                                       [&](HttpClient&, HttpResponse&) { called = true; });
            mode == HttpSendMode::Queued ? client.send(request) : client.sendImmediate(request);
        }
        // Lets go of the pool's references, so the requests are no longer kept alive from the
        // test's side when the client is destroyed.
        ReleasePool::shared().drain();
    }
    // The condition never holds, so this simply runs frames for 200 ms and gives a stray
    // completion the chance to show itself.
    pumpFramesUntil([] { return false; }, 200ms);
    EXPECT_FALSE(called);
}

class CurlTlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Scheduler::shared().reset();
        ASSERT_TRUE(
            testing::makeSelfSignedCertificate(folder.path(), "loopback", "IP:127.0.0.1", loopbackCert));
        ASSERT_TRUE(
            testing::makeSelfSignedCertificate(folder.path(), "elsewhere", "DNS:elsewhere.test", otherCert));
        // The servers are built here and not as plain members because their certificate files must
        // be written first.
        loopback.emplace(loopbackCert.certPath, loopbackCert.keyPath);
        elsewhere.emplace(otherCert.certPath, otherCert.keyPath);
        for (LoopbackServer* s : {&*loopback, &*elsewhere}) {
            s->routes().Get("/ok", [](const httplib::Request&, httplib::Response& res) {
                res.set_content("secure", "text/plain");
            });
            ASSERT_TRUE(s->start());
        }
    }
    void TearDown() override { Scheduler::shared().reset(); }

    // Declared before the servers and therefore destroyed after them, so the certificate files
    // stay in place as long as a server exists.
    testing::TempFolder folder;
    testing::TestCertificate loopbackCert;
    testing::TestCertificate otherCert;
    std::optional<LoopbackServer> loopback;
    std::optional<LoopbackServer> elsewhere;
};

TEST_F(CurlTlsTest, OnlyTrustedMatchingCertificatesGetThrough) {
    struct Case {
        const char* name;
        bool toElsewhere;
        std::string caFile;
        std::vector<std::string> pins;
        bool succeeded;
    };
    // A pin is an extra condition and does not replace the CA check. An empty list adds no
    // condition, and with several pins one match is enough: {otherCert.pin, loopbackCert.pin}
    // passes, {otherCert.pin} alone fails although the CA file is right. The host name case gives
    // the matching CA file, so only the name can be the cause of its failure.
    const Case cases[] = {
        {"unknown issuer", false, "", {}, false},
        {"trusted through the CA file", false, loopbackCert.certPath, {}, true},
        {"trusted and pinned", false, loopbackCert.certPath, {loopbackCert.pin}, true},
        {"one of several pins", false, loopbackCert.certPath, {otherCert.pin, loopbackCert.pin}, true},
        {"trusted but another pin", false, loopbackCert.certPath, {otherCert.pin}, false},
        {"trusted but another host name", true, otherCert.certPath, {}, false},
        {"trusting the wrong certificate", false, otherCert.certPath, {}, false},
    };
    for (const Case& c : cases) {
        CurlSettings settings;
        settings.caFile = c.caFile;
        settings.pinnedPublicKeys = c.pins;
        Sender sender(settings);
        sender.send((c.toElsewhere ? *elsewhere : *loopback).url("/ok"), c.name, HttpSendMode::Immediate);
        ASSERT_TRUE(sender.waitFor(1)) << c.name;
        const Outcome& got = sender.outcomes[0];
        EXPECT_EQ(got.succeeded, c.succeeded) << c.name << ": " << got.error;
        // A rejected certificate ends the connection before any HTTP exchange, so there is no
        // status to report and "secure" must not appear in the body.
        EXPECT_EQ(got.status, c.succeeded ? 200 : 0) << c.name;
        EXPECT_EQ(got.body, c.succeeded ? "secure" : "") << c.name;
        EXPECT_EQ(got.error.empty(), c.succeeded) << c.name;
    }
}

}  // namespace
}  // namespace engine
