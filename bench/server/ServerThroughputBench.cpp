// Signed reads per second against the real service, side by side with a bare HTTPS hello server on
// the service's own HTTP layer and TLS settings that this benchmark starts itself. The bare server and the
// service run on the same two CPUs, one after the other; keep-alive clients run on other CPUs.
// Each read's benchmark is named after the endpoint and the store (`AccountInfo/sqlite`,
// `AccountInfo/postgres`, `AccountInfo/postgres_2_instances`: two instances on one database, the
// second on two CPUs of its own) and carries `vs_bare`, its rate over the bare server's rate with the
// same number of clients in this run; two instances also carry `vs_one_instance`.
// Runs itself under tools/with-postgres when no cluster is named; TOLVAR_SERVER_BINARY names another
// build of the service (figures before and after a change).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BenchProcess.h"
#include "HttpServer.h"
#include "ServerProcess.h"
#include "TestAccounts.h"
#include "TestDatabase.h"
#include "WireSigning.h"

namespace {

using tolvar::ParamMap;
using tolvar::testing::ServerProcess;
using tolvar::testing::ServiceClient;
using tolvar::testing::TestDatabase;
using tolvar::testing::TestUser;

constexpr int kServiceCpus[] = {0, 1};
constexpr const char* kServiceCpuList = "0-1";
constexpr const char* kSecondInstanceCpuList = "2-3";
constexpr const char* kPostgresServerCpus = "4-7";
constexpr unsigned kFirstClientCpu = 8;
constexpr int kFewClients = 8;
constexpr int kManyClients = 32;

// A bare HTTPS server answering "hello", in a child process on the service's CPUs.
class BareServer {
  public:
    BareServer(const std::string& certFile, const std::string& keyFile) {
        int channel[2];
        if (::pipe(channel) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            ::close(channel[0]);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            serve(certFile, keyFile, channel[1]);
            ::_exit(0);
        }
        ::close(channel[1]);
        if (::read(channel[0], &port_, sizeof port_) != static_cast<ssize_t>(sizeof port_) || port_ <= 0)
            throw std::runtime_error("the bare server did not start");
        ::close(channel[0]);
    }
    ~BareServer() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    std::string base() const { return "https://127.0.0.1:" + std::to_string(port_); }

  private:
    // The service's own HTTP layer and TLS settings, with one handler that does nothing.
    static void serve(const std::string& certFile, const std::string& keyFile, int channel) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (const int cpu : kServiceCpus)
            CPU_SET(cpu, &set);
        sched_setaffinity(0, sizeof set, &set);
        signal(SIGPIPE, SIG_IGN);
        tolvar::server::HttpServer server(tolvar::server::HttpLimits{}, tolvar::server::listenerThreads());
        if (!server.useCertificate(certFile, keyFile)) ::_exit(1);
        int port = server.bind("127.0.0.1", 0);
        tolvar::server::HttpRoutes routes;
        routes.get = [](const tolvar::server::HttpRequest&, tolvar::server::HttpResponse& response) {
            response.setContent("hello", "text/plain");
        };
        server.start(std::move(routes));
        (void)!::write(channel, &port, sizeof port);
        ::close(channel);
        ::pause();
    }

    pid_t pid_ = -1;
    int port_ = 0;
};

struct Store {
    std::unique_ptr<TestDatabase> database;
    std::vector<std::unique_ptr<ServerProcess>> instances;
    TestUser reader;

    ServerProcess& instanceFor(int thread) {
        return *instances[static_cast<std::size_t>(thread) % instances.size()];
    }
};

std::unique_ptr<BareServer> bare;
std::string caFile;
Store sqlite, postgres, postgresPair;

void Bare(benchmark::State& state) {
    httplib::Client client(bare->base());
    client.set_ca_cert_path(caFile.c_str());
    client.enable_server_certificate_verification(true);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    for (auto _ : state) {
        const auto answer = client.Get("/hello");
        if (!answer || answer->status != 200) {
            state.SkipWithError("the bare server did not answer");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// The client does what the bare server's client does plus signing: the answer's code is read from
// its text, not parsed and checked, so that the clients' CPUs bound the service's figure no sooner
// than the bare server's. Independent clients sometimes draw the same rn in the same second; the
// later one is refused as a replay (204), as the protocol demands, and signed again.
void read(benchmark::State& state, Store& store, const ParamMap& params) {
    const ServerProcess& server = store.instanceFor(state.thread_index());
    ServiceClient client(server);
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long long> draw(0, 2147483647);
    const auto send = [&] {
        const std::string target = wire::requestTarget(
            params, std::to_string(draw(random)), wire::timestamp(std::time(nullptr)), server.signingKey());
        const auto answer = client.http().Get(target.c_str());
        return answer && answer->status == 200 ? answer->body : std::string();
    };
    std::int64_t collisions = 0;
    for (auto _ : state) {
        std::string answer = send();
        while (answer.rfind("{\"code\":204", 0) == 0) {
            ++collisions;
            answer = send();
        }
        if (answer.rfind("{\"code\":101", 0) != 0) {
            state.SkipWithError(("service refused: " + answer).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["rn_collisions"] = static_cast<double>(collisions);
}

void registerReads(const char* storeName, Store& store) {
    const std::string suffix = std::string("/") + storeName;
    benchmark::RegisterBenchmark(
        ("AccountInfo" + suffix).c_str(),
        [&store](benchmark::State& state) {
            read(state, store, tolvar::testing::sessionParams(store.reader, "/user/accountInfo.bl"));
        })
        ->Threads(kFewClients)
        ->Threads(kManyClients)
        ->UseRealTime()
        ->MinTime(3.0);
    benchmark::RegisterBenchmark(
        ("ProductList" + suffix).c_str(),
        [&store](benchmark::State& state) {
            read(state, store, {{"baseUrl", "/dyh/invest_money.bl"}, {"userName", ""}, {"mobileNo", ""}});
        })
        ->Threads(kFewClients)
        ->Threads(kManyClients)
        ->UseRealTime()
        ->MinTime(3.0);
}

// Adds the ratios to each run before the usual reporter shows it.
class RatioReporter : public benchmark::BenchmarkReporter {
  public:
    explicit RatioReporter(benchmark::BenchmarkReporter* inner) : inner_(inner) {}

    bool ReportContext(const Context& context) override {
        inner_->SetOutputStream(&GetOutputStream());
        inner_->SetErrorStream(&GetErrorStream());
        return inner_->ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> rated = runs;
        for (Run& run : rated) {
            const auto rate = run.counters.find("items_per_second");
            if (run.error_occurred || rate == run.counters.end()) continue;
            const std::string name = run.run_name.function_name;
            const double perSecond = rate->second.value;
            if (name == "Bare") {
                bareRates_[run.threads] = perSecond;
                continue;
            }
            ownRates_[name + "/" + std::to_string(run.threads)] = perSecond;
            if (const auto found = bareRates_.find(run.threads); found != bareRates_.end())
                run.counters["vs_bare"] = perSecond / found->second;
            const std::string pair = "_2_instances";
            if (name.size() > pair.size() &&
                name.compare(name.size() - pair.size(), pair.size(), pair) == 0) {
                const auto one = ownRates_.find(name.substr(0, name.size() - pair.size()) + "/" +
                                                std::to_string(run.threads));
                if (one != ownRates_.end()) run.counters["vs_one_instance"] = perSecond / one->second;
            }
        }
        inner_->ReportRuns(rated);
    }
    void Finalize() override { inner_->Finalize(); }

  private:
    std::unique_ptr<benchmark::BenchmarkReporter> inner_;
    std::map<std::int64_t, double> bareRates_;
    std::map<std::string, double> ownRates_;
};

std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

void startPostgres(Store& store, const std::vector<const char*>& cpuLists, int user) {
    store.database = std::make_unique<TestDatabase>();
    ServerProcess::Options options;
    options.database = store.database->address();
    options.signingKey = "BenchInstancesShareOneKey01234";
    for (const char* cpus : cpuLists) {
        options.cpuList = cpus;
        store.instances.push_back(ServerProcess::start(options));
        options.dataDir = store.instances.front()->dataDir();  // one code and provider key
    }
    ServiceClient setup(*store.instances.front());
    store.reader = tolvar::testing::registerUser(setup, "1391234567" + std::to_string(user));
}

}  // namespace

int main(int argc, char** argv) {
    tolvar::bench::runUnderAClusterIfNone(argv, kPostgresServerCpus);
    std::fprintf(stderr, "load average at start: %s\n", loadAverage().c_str());

    ServerProcess::Options options;
    options.cpuList = kServiceCpuList;
    options.onSqlite = true;
    sqlite.instances.push_back(ServerProcess::start(options));
    {
        ServiceClient setup(*sqlite.instances.front());
        sqlite.reader = tolvar::testing::registerUser(setup, "13912345670");
    }
    caFile = sqlite.instances.front()->caFile();
    const std::string certDir = caFile.substr(0, caFile.rfind('/'));
    bare = std::make_unique<BareServer>(certDir + "/server.pem", certDir + "/server.key");
    startPostgres(postgres, {kServiceCpuList}, 1);
    startPostgres(postgresPair, {kServiceCpuList, kSecondInstanceCpuList}, 2);
    tolvar::bench::keepClientsFromCpu(kFirstClientCpu);

    bool toFile = false;
    for (int i = 1; i < argc; ++i)
        toFile = toFile || std::string(argv[i]).rfind("--benchmark_out=", 0) == 0;
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("Bare", Bare)
        ->Threads(kFewClients)
        ->Threads(kManyClients)
        ->UseRealTime()
        ->MinTime(3.0);
    registerReads("sqlite", sqlite);
    registerReads("postgres", postgres);
    registerReads("postgres_2_instances", postgresPair);
    RatioReporter display(benchmark::CreateDefaultDisplayReporter());
    RatioReporter file(new benchmark::JSONReporter);
    benchmark::RunSpecifiedBenchmarks(&display, toFile ? &file : nullptr);
    benchmark::Shutdown();
    std::fprintf(stderr, "load average at end: %s\n", loadAverage().c_str());
    return 0;
}
