// How long a new client waits for one signed request while attackers hold idle connections (never a
// byte) and dripping ones (a TLS handshake, then their request head a byte a second), spread over
// loopback addresses as from machines of their own. Counters: what the attackers opened and what the
// service still held when the run ended, and the requests that failed (no answer within 5 s).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

#include "HostileConnections.h"
#include "ServerProcess.h"

namespace {

using tolvar::testing::HostileConnections;
using tolvar::testing::ServerProcess;
using tolvar::testing::ServiceClient;

constexpr int kPerSource = 200;

std::string source(int index) {
    return "127.0.0." + std::to_string(2 + index / kPerSource);
}

void OrdinaryClientAmongSlowClients(benchmark::State& state) {
    const int idleWanted = static_cast<int>(state.range(0));
    const int drippingWanted = static_cast<int>(state.range(1));
    const auto server = ServerProcess::start();
    HostileConnections attacker(server->apiPort());
    int idle = 0, dripping = 0;
    for (int i = 0; i < idleWanted; i += kPerSource)
        idle += attacker.openIdle(std::min(kPerSource, idleWanted - i), source(i));
    for (int i = 0; i < drippingWanted; i += kPerSource)
        dripping += attacker.openDripping(std::min(kPerSource, drippingWanted - i), source(idleWanted + i),
                                          std::chrono::seconds(1), std::chrono::seconds(2));
    int failed = 0;
    for (auto _ : state) {
        ServiceClient client(*server);
        client.http().set_connection_timeout(std::chrono::seconds(5));
        client.http().set_read_timeout(std::chrono::seconds(5));
        const auto start = std::chrono::steady_clock::now();
        const auto answer = client.get({{"baseUrl", "/checkVersion.bl"}, {"platform", "2"}});
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (answer.code != 101) ++failed;
    }
    state.counters["idle"] = idle;
    state.counters["dripping"] = dripping;
    state.counters["held"] = attacker.stillOpen();
    state.counters["failed"] = failed;
}
BENCHMARK(OrdinaryClientAmongSlowClients)
    ->ArgNames({"idle", "dripping"})
    ->Args({0, 0})
    ->Args({100, 60})
    ->Args({240, 0})
    ->Args({1000, 200})
    ->Args({3000, 0})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// How long a new client waits for a page of the web listener while a crowd holds it full: 110
// connections from each of 40 addresses dripping their request heads a byte a second. Counters: the
// drippers opened, those the service still held at the end, and the pages that failed.
void NewClientAmongADrippingCrowd(benchmark::State& state) {
    const int crowdSize = static_cast<int>(state.range(0));
    const auto server = ServerProcess::start();
    HostileConnections crowd(server->webPort());
    int dripping = 0;
    for (int i = 0; i < crowdSize; i += 110)
        dripping += crowd.openPlainDripping(
            std::min(110, crowdSize - i), "127.0.0." + std::to_string(2 + i / 110), std::chrono::seconds(1));
    // Every dripper has sent a part of its head, so none is idle.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    int failed = 0;
    for (auto _ : state) {
        httplib::Client client(server->webBase());
        client.set_connection_timeout(std::chrono::seconds(5));
        client.set_read_timeout(std::chrono::seconds(5));
        const auto start = std::chrono::steady_clock::now();
        const auto page = client.Get("/agreement/regist.html");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!page || page->status != 200) ++failed;
    }
    state.counters["dripping"] = dripping;
    state.counters["held"] = crowd.stillOpen();
    state.counters["failed"] = failed;
}
BENCHMARK(NewClientAmongADrippingCrowd)
    ->ArgNames({"crowd"})
    ->Arg(0)
    ->Arg(4400)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
