/*
 * Measures HTTP requests against a small server in the same process, first through CurlTransport
 * on the calling thread and then through HttpClient with its callback. BenchServer listens on its
 * own thread and is ready for requests once its constructor returns. Both benchmarks are reported
 * in real time, because much of a request is spent waiting and not on this thread's CPU.
 */
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/base/ReleasePool.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/time/Scheduler.h"

namespace {

// A keep-alive HTTP server on 127.0.0.1 answering every GET with a small JSON envelope.
class BenchServer {
  public:
    BenchServer() {
        // The high limit keeps the server from closing the connection after a few requests, which
        // would put reconnects into the timings.
        server_.set_keep_alive_max_count(1'000'000);
        server_.set_tcp_nodelay(true);
        server_.Get("/ping", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"code":101,"cVal":"","body":{"ok":true}})", "application/json");
        });
        // The system picks a free port. Binding before the thread starts means port_ is set by the
        // time url() is called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~BenchServer() {
        // stop() makes the listening call return; without it join() would wait forever.
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/ping"; }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// One request on the calling thread through the transport; the pooled handle keeps the connection.
void BM_CurlTransportLoopbackRequest(benchmark::State& state) {
    BenchServer server;
    engine::CurlTransport transport(engine::CurlSettings{});
    const std::string url = server.url();
    for (auto _ : state) {
        engine::HttpResult result = transport.perform(url);
        if (result.statusCode != 200) state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result.body.data());
    }
}
BENCHMARK(BM_CurlTransportLoopbackRequest)->UseRealTime();

// The whole trip a caller sees: send, worker transfer, completion on the next main-thread frame.
void BM_HttpClientLoopbackRoundTrip(benchmark::State& state) {
    BenchServer server;
    engine::HttpClient client;
    client.setTransport(std::make_shared<engine::CurlTransport>(engine::CurlSettings{}));
    const std::string url = server.url();
    const auto mode = static_cast<engine::HttpSendMode>(state.range(0));
    for (auto _ : state) {
        bool done = false;
        engine::HttpRequest* request = engine::HttpRequest::create(
            url, "/ping", [&done](engine::HttpClient&, engine::HttpResponse&) { done = true; });
        mode == engine::HttpSendMode::Queued ? client.send(request) : client.sendImmediate(request);
        // No frame loop runs here to empty the pool, so each pass drains it and released objects
        // do not pile up.
        engine::ReleasePool::shared().drain();
        // The callback writes to the local done through a reference, so the pass must not end
        // before it has run. Polling without a sleep adds no pause to the measured time.
        while (!done)
            engine::Scheduler::shared().runMainThreadQueue();
    }
}
BENCHMARK(BM_HttpClientLoopbackRoundTrip)
    ->Arg(static_cast<int>(engine::HttpSendMode::Immediate))
    ->Arg(static_cast<int>(engine::HttpSendMode::Queued))
    ->UseRealTime();

}  // namespace
