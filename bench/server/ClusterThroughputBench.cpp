// Signed reads per second through HAProxy with one, two and three service instances in its pool, side
// by side in one run: the capacity a deployment gains per instance and per CPU. Runs itself under
// tools/with-cluster 3 when no cluster is there, each instance on two CPUs of its own (0-1, 2-3, 4-5),
// HAProxy on 6-7, PostgreSQL on 8-11 and the keep-alive clients on 12 and up. Each benchmark
// (`AccountInfoThroughHaproxy/N_instances`) carries `per_instance`, `per_cpu` (its rate over N and
// 2N) and `vs_one_instance`.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchProcess.h"
#include "ClusterControl.h"
#include "FigureReporter.h"
#include "ServerProcess.h"
#include "SignedReads.h"
#include "TestAccounts.h"

namespace {

using tolvar::testing::ClusterControl;
using tolvar::testing::ServiceClient;
using tolvar::testing::TestUser;

constexpr int kInstances = 3;
constexpr unsigned kFirstClientCpu = 12;
constexpr int kClients = 32;

std::unique_ptr<ClusterControl> cluster;
TestUser reader;

// Signed reads through HAProxy with the first `inPool` instances in its pool.
void ThroughHaproxy(benchmark::State& state, int inPool) {
    if (state.thread_index() == 0)
        for (int k = 1; k <= kInstances; ++k)
            cluster->setInPool(k, k <= inPool);
    ServiceClient client(cluster->apiBase(), cluster->caFile(), cluster->signingKey());
    tolvar::bench::readSigned(state, client, tolvar::testing::sessionParams(reader, "/user/accountInfo.bl"),
                              cluster->signingKey());
    state.counters["instances"] = inPool;
}

// Adds the per-instance, per-CPU and scaling figures to each run before the usual reporter shows it.
class ScalingReporter : public tolvar::bench::FigureReporter {
  public:
    using FigureReporter::FigureReporter;

  protected:
    void addFigures(std::vector<Run>& rated) override {
        for (Run& run : rated) {
            const auto rate = run.counters.find("items_per_second");
            const auto instances = run.counters.find("instances");
            if (run.error_occurred || rate == run.counters.end() || instances == run.counters.end()) continue;
            const double perSecond = rate->second.value;
            const double count = instances->second.value / run.threads;  // counters add up over threads
            run.counters["instances"] = count;
            run.counters["per_instance"] = perSecond / count;
            run.counters["per_cpu"] = perSecond / (2 * count);
            if (count == 1) oneInstance_ = perSecond;
            if (oneInstance_ > 0) run.counters["vs_one_instance"] = perSecond / oneInstance_;
        }
    }

  private:
    double oneInstance_ = 0;
};

std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

}  // namespace

int main(int argc, char** argv) {
    if (!ClusterControl::available()) {
        setenv("TOLVAR_CLUSTER_CPUS", "0-1 2-3 4-5", 0);
        setenv("TOLVAR_HAPROXY_CPUS", "6-7", 0);
        setenv("TOLVAR_POSTGRES_CPUS", "8-11", 0);
        std::vector<char*> args = {const_cast<char*>(TOLVAR_BENCH_WITH_CLUSTER), const_cast<char*>("3")};
        for (char** arg = argv; *arg; ++arg)
            args.push_back(*arg);
        args.push_back(nullptr);
        execv(args.front(), args.data());
        std::perror("cannot run " TOLVAR_BENCH_WITH_CLUSTER);
        return 1;
    }
    cluster = std::make_unique<ClusterControl>();
    std::fprintf(stderr, "load average at start: %s\n", loadAverage().c_str());
    {
        ServiceClient direct(cluster->instanceApiBase(1), cluster->caFile(), cluster->signingKey());
        reader = tolvar::testing::registerUser(direct, std::to_string(13912300000LL + ::getpid() % 100000));
    }
    tolvar::bench::keepClientsFromCpu(kFirstClientCpu);

    bool toFile = false;
    for (int i = 1; i < argc; ++i)
        toFile = toFile || std::string(argv[i]).rfind("--benchmark_out=", 0) == 0;
    benchmark::Initialize(&argc, argv);
    for (int inPool = 1; inPool <= kInstances; ++inPool)
        benchmark::RegisterBenchmark(("AccountInfoThroughHaproxy/" + std::to_string(inPool) +
                                      (inPool == 1 ? "_instance" : "_instances"))
                                         .c_str(),
                                     [inPool](benchmark::State& state) { ThroughHaproxy(state, inPool); })
            ->Threads(kClients)
            ->UseRealTime()
            ->MinTime(3.0);
    ScalingReporter display(benchmark::CreateDefaultDisplayReporter());
    ScalingReporter file(new benchmark::JSONReporter);
    benchmark::RunSpecifiedBenchmarks(&display, toFile ? &file : nullptr);
    benchmark::Shutdown();
    std::fprintf(stderr, "load average at end: %s\n", loadAverage().c_str());
    return 0;
}
