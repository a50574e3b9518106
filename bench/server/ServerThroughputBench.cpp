// Signed requests per second against the real service on loopback, keep-alive connections from
// several client threads. The service runs on two CPUs, the clients on others.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ServerProcess.h"
#include "TestAccounts.h"

namespace {

using tolvar::ParamMap;
using tolvar::testing::ServerProcess;
using tolvar::testing::ServiceClient;

// State the benchmark threads share. main fills server and user before any benchmark runs, and the
// threads then read them without a lock; the mutex guards latenciesMs alone.
struct Shared {
    std::unique_ptr<ServerProcess> server;
    tolvar::testing::TestUser user;
    std::mutex mutex;
    std::map<std::string, std::vector<double>> latenciesMs;
};

Shared& shared() {
    static Shared instance;
    return instance;
}

// Pid 0 means the calling thread, and threads started later inherit its mask, so this must run
// before the benchmark threads exist. With 8 CPUs the clients get 2 to 7; with two or fewer none
// would be left, so nothing is pinned.
void keepClientsOffServerCpus() {
    const unsigned cpus = std::thread::hardware_concurrency();
    if (cpus <= 2) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (unsigned cpu = 2; cpu < cpus; ++cpu)
        CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
}

void runRequests(benchmark::State& state, const std::string& name, const ParamMap& params) {
    ServiceClient client(*shared().server);
    std::vector<double> latencies;
    // Reserved ahead so that the first 100000 samples cause no reallocation inside the timed loop.
    latencies.reserve(100000);
    std::int64_t collisions = 0;
    for (auto _ : state) {
        // The clock starts before the first attempt, so a request's latency includes its replayed
        // tries.
        const auto start = std::chrono::steady_clock::now();
        auto answer = client.get(params);
        // Independent clients sometimes draw the same rn in the same second; the service then refuses
        // the later request as a replay (code 204), as the protocol demands, and it is signed again.
        while (answer.code == 204) {
            ++collisions;
            answer = client.get(params);
        }
        latencies.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (answer.code != 101) {
            state.SkipWithError(("service refused: " + answer.raw).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["rn_collisions"] = static_cast<double>(collisions);
    // Samples stay in the thread's own vector until the loop ends, so the lock never slows a
    // measured request.
    std::lock_guard lock(shared().mutex);
    // The library may call the function several times while it looks for an iteration count that
    // fills MinTime. Samples of all those calls gather under one key, such as
    // "ProductList/threads:4".
    auto& all = shared().latenciesMs[name + "/threads:" + std::to_string(state.threads())];
    all.insert(all.end(), latencies.begin(), latencies.end());
}

void ProductList(benchmark::State& state) {
    runRequests(state, "ProductList",
                {{"baseUrl", "/dyh/invest_money.bl"}, {"userName", ""}, {"mobileNo", ""}});
}

void AccountInfo(benchmark::State& state) {
    runRequests(state, "AccountInfo", tolvar::testing::sessionParams(shared().user, "/user/accountInfo.bl"));
}

BENCHMARK(ProductList)->Threads(4)->Threads(8)->UseRealTime()->MinTime(3.0);
BENCHMARK(AccountInfo)->Threads(4)->Threads(8)->UseRealTime()->MinTime(3.0);

void printLatencies() {
    for (auto& [name, values] : shared().latenciesMs) {
        if (values.empty()) continue;
        std::sort(values.begin(), values.end());
        // With 10 sorted values, 0.5 picks index 5 and 0.99 gives 9.9, cut to index 9. The min
        // keeps a q of 1 inside the vector.
        const auto at = [&](double q) {
            return values[std::min(values.size() - 1, static_cast<std::size_t>(q * values.size()))];
        };
        std::printf("latency %-24s median %.3f ms  p99 %.3f ms  (%zu requests)\n", name.c_str(), at(0.5),
                    at(0.99), values.size());
    }
}

}  // namespace

int main(int argc, char** argv) {
    ServerProcess::Options options;
    options.cpuList = "0-1";
    shared().server = ServerProcess::start(options);
    keepClientsOffServerCpus();
    {
        // The block closes the setup connection before measuring starts.
        ServiceClient setup(*shared().server);
        shared().user = tolvar::testing::registerUser(setup, "13912345678");
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printLatencies();
    shared().server.reset();
    return 0;
}
