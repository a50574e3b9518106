// Signed reads per second against the real service, side by side with a bare HTTPS hello server on
// the service's own HTTP layer and TLS settings that this benchmark starts itself. The bare server and the
// service run on the same two CPUs, one after the other; keep-alive clients run on other CPUs.
// Each read's benchmark is named after the endpoint and the store (`AccountInfo/sqlite`,
// `AccountInfo/postgres`, `AccountInfo/postgres_2_instances`: two instances on one database, the
// second on two CPUs of its own) and carries `vs_bare`, its rate over the bare server's rate with the
// same number of clients in this run; two instances also carry `vs_one_instance`.
// Purchases (a trade password check, then the purchase it pays for) carry `vs_pbkdf2`: their rate over
// the password derivations per second that the service's two CPUs manage (`Pbkdf2Ceiling`), since
// each purchase costs one. `ReadsDuringPurchases` reads while buyers keep the derivations busy and
// reports the reads' `p99_ms`.
// Runs itself under tools/with-postgres when no cluster is named; TOLVAR_SERVER_BINARY names another
// build of the service (figures before and after a change).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BenchProcess.h"
#include "Crypto.h"
#include "FigureReporter.h"
#include "HttpServer.h"
#include "ServerProcess.h"
#include "SignedReads.h"
#include "TestAccounts.h"
#include "TestDatabase.h"
#include "WorkPool.h"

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
constexpr int kBuyers = 8;
constexpr int kPurchasesPerBuyer = 30;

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
        tolvar::server::HttpServer server(tolvar::server::HttpLimits{}, tolvar::server::usableCpus());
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
    // Buyers of each purchase benchmark, a fresh set for each, as every buyer's money lasts for one.
    std::vector<std::vector<TestUser>> buyerSets;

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

// Signed reads of one instance of the store (tolvar::bench::readSigned).
void read(benchmark::State& state, Store& store, const ParamMap& params) {
    const ServerProcess& server = store.instanceFor(state.thread_index());
    ServiceClient client(server);
    const std::int64_t collisions = tolvar::bench::readSigned(state, client, params, server.signingKey());
    state.counters["rn_collisions"] = static_cast<double>(collisions);
}

// One derivation per iteration on each of the service's CPUs, the bound of purchases per second.
void Pbkdf2Ceiling(benchmark::State& state) {
    cpu_set_t previous;
    sched_getaffinity(0, sizeof previous, &previous);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(kServiceCpus[state.thread_index() % 2], &one);
    sched_setaffinity(0, sizeof one, &one);
    const std::string stored = tolvar::server::hashPassword("369369");
    for (auto _ : state)
        benchmark::DoNotOptimize(tolvar::server::verifyPassword("369369", stored));
    sched_setaffinity(0, sizeof previous, &previous);
    state.SetItemsProcessed(state.iterations());
}

double pbkdf2PerSecond = 0;

// A trade password check and the purchase it pays for; false with the answers in `refusal`.
bool purchase(ServiceClient& client, const TestUser& buyer, std::string& refusal) {
    auto check = tolvar::testing::sessionParams(buyer, "/user/check_trade_pw.bl");
    check["tradePw"] = buyer.tradePassword;
    auto buy = tolvar::testing::sessionParams(buyer, "/dyh/invest.bl");
    buy["pid"] = "P090";  // one product everybody buys: its row is where purchases meet
    buy["originAmt"] = "1000";
    buy["useRed"] = "N";
    const auto signedAgain = [&](const ParamMap& params) {
        auto answer = client.get(params);
        while (answer.code == 204)
            answer = client.get(params);
        return answer;
    };
    const auto checked = signedAgain(check);
    const auto bought = signedAgain(buy);
    if (checked.text("statusCode") == "pw_success" && bought.text("errorMsg").empty()) return true;
    refusal = checked.raw + " " + bought.raw;
    return false;
}

void Purchases(benchmark::State& state, Store& store, std::size_t set) {
    const TestUser& buyer = store.buyerSets[set][static_cast<std::size_t>(state.thread_index())];
    ServiceClient client(store.instanceFor(state.thread_index()));
    std::string refusal;
    for (auto _ : state)
        if (!purchase(client, buyer, refusal)) {
            state.SkipWithError(("purchase refused: " + refusal).c_str());
            break;
        }
    state.SetItemsProcessed(state.iterations());
}

// The first half of the threads buy; the others read the account overview until the buyers are done
// and report the 99th percentile of their reads' times.
void ReadsDuringPurchases(benchmark::State& state, Store& store, std::size_t set) {
    static std::atomic<int> buyersLeft, readersLeft;
    static std::mutex latenciesMutex;
    static std::vector<double> latencies;
    const int half = state.threads() / 2;
    const bool buying = state.thread_index() < half;
    if (state.thread_index() == 0) {
        buyersLeft = half;
        readersLeft = state.threads() - half;
        latencies.clear();
    }
    ServiceClient client(store.instanceFor(state.thread_index()));
    const auto overview = tolvar::testing::sessionParams(store.reader, "/user/accountInfo.bl");
    std::vector<double> mine;
    std::string refusal;
    for (auto _ : state) {
        if (buying) {
            const TestUser& buyer = store.buyerSets[set][static_cast<std::size_t>(state.thread_index())];
            for (int i = 0; i < kPurchasesPerBuyer && refusal.empty(); ++i)
                if (!purchase(client, buyer, refusal))
                    state.SkipWithError(("purchase refused: " + refusal).c_str());
            --buyersLeft;
        } else {
            while (buyersLeft.load() > 0) {
                const auto start = std::chrono::steady_clock::now();
                auto answer = client.get(overview);
                while (answer.code == 204)
                    answer = client.get(overview);
                if (answer.code != 101) {
                    state.SkipWithError("the overview was refused");
                    break;
                }
                mine.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count());
            }
            {
                std::lock_guard lock(latenciesMutex);
                latencies.insert(latencies.end(), mine.begin(), mine.end());
            }
            --readersLeft;
        }
    }
    if (state.thread_index() != 0) return;
    while (readersLeft.load() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::lock_guard lock(latenciesMutex);
    if (latencies.empty()) return;
    const auto p99 = latencies.begin() + static_cast<std::ptrdiff_t>(latencies.size() * 99 / 100);
    std::nth_element(latencies.begin(), p99, latencies.end());
    state.counters["p99_ms"] = *p99;
    state.counters["reads"] = static_cast<double>(latencies.size());
}

void registerPurchases(const char* storeName, Store& store) {
    const std::string suffix = std::string("/") + storeName;
    benchmark::RegisterBenchmark(("Purchases" + suffix).c_str(),
                                 [&store](benchmark::State& state) { Purchases(state, store, 0); })
        ->Threads(kBuyers)
        ->Iterations(kPurchasesPerBuyer)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("ReadsDuringPurchases" + suffix).c_str(),
                                 [&store](benchmark::State& state) { ReadsDuringPurchases(state, store, 1); })
        ->Threads(2 * kBuyers)
        ->Iterations(1)
        ->UseRealTime();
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
class RatioReporter : public tolvar::bench::FigureReporter {
  public:
    using FigureReporter::FigureReporter;

  protected:
    void addFigures(std::vector<Run>& rated) override {
        for (Run& run : rated) {
            const auto rate = run.counters.find("items_per_second");
            if (run.error_occurred || rate == run.counters.end()) continue;
            const std::string name = run.run_name.function_name;
            const double perSecond = rate->second.value;
            if (name == "Bare") {
                bareRates_[run.threads] = perSecond;
                continue;
            }
            if (name == "Pbkdf2Ceiling") {
                pbkdf2PerSecond = perSecond;
                continue;
            }
            if (name.rfind("Purchases/", 0) == 0) {
                if (pbkdf2PerSecond > 0) run.counters["vs_pbkdf2"] = perSecond / pbkdf2PerSecond;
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
    }

  private:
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

// Two sets of buyers with a trade password and money for every purchase of one benchmark.
void prepareBuyers(Store& store, int storeNumber) {
    ServiceClient setup(*store.instances.front());
    for (int set = 0; set < 2; ++set) {
        store.buyerSets.emplace_back();
        for (int b = 0; b < kBuyers; ++b) {
            const int serial = storeNumber * 100 + set * kBuyers + b;
            TestUser buyer = tolvar::testing::registerUser(
                setup, std::to_string(13600000000LL + (::getpid() % 1000) * 1000LL + serial));
            tolvar::testing::bindIdentity(setup, buyer, "压测",
                                          tolvar::testing::idCardNumber("19850505", serial));
            tolvar::testing::setTradePassword(setup, buyer, "369369");
            tolvar::testing::topUp(setup, *store.instances.front(), buyer, "40000.00");
            store.buyerSets.back().push_back(buyer);
        }
    }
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
    prepareBuyers(sqlite, 0);
    prepareBuyers(postgres, 1);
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
    benchmark::RegisterBenchmark("Pbkdf2Ceiling", Pbkdf2Ceiling)->Threads(2)->UseRealTime()->MinTime(2.0);
    registerPurchases("sqlite", sqlite);
    registerPurchases("postgres", postgres);
    RatioReporter display(benchmark::CreateDefaultDisplayReporter());
    RatioReporter file(new benchmark::JSONReporter);
    benchmark::RunSpecifiedBenchmarks(&display, toFile ? &file : nullptr);
    benchmark::Shutdown();
    std::fprintf(stderr, "load average at end: %s\n", loadAverage().c_str());
    return 0;
}
