// Signed requests per second on keep-alive connections, side by side: one instance on SQLite, and
// two instances on one PostgreSQL database. Each service instance runs on two CPUs of its own, the
// PostgreSQL server on four, the clients on the rest. Two mixes: reads of a logged-in user's screens,
// and purchases (a trade password check, then the purchase it pays for).
// Runs itself under tools/with-postgres when no cluster is named.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "BenchProcess.h"
#include "ServerProcess.h"
#include "TestAccounts.h"
#include "TestDatabase.h"

namespace {

using tolvar::ParamMap;
using tolvar::testing::ServerProcess;
using tolvar::testing::ServiceClient;
using tolvar::testing::TestDatabase;
using tolvar::testing::TestUser;

constexpr int kClientThreads = 8;
constexpr int kPurchasesPerThread = 40;
constexpr const char* kSqliteCpus = "0-1";
constexpr std::array<const char*, 2> kPostgresInstanceCpus = {"2-3", "4-5"};
constexpr const char* kPostgresServerCpus = "6-9";
constexpr unsigned kFirstClientCpu = 10;

// One store with its instances and users: a reader, and one buyer per client thread.
struct Store {
    std::unique_ptr<TestDatabase> database;
    std::vector<std::unique_ptr<ServerProcess>> instances;
    TestUser reader;
    std::vector<TestUser> buyers;

    ServerProcess& instanceFor(int thread) {
        return *instances[static_cast<std::size_t>(thread) % instances.size()];
    }
};

Store sqlite, postgres;

std::string mobileFor(int store, int user) {
    return std::to_string(13500000000LL + store * 100000LL + (::getpid() % 100) * 1000LL + user);
}

void prepare(Store& store, int storeNumber) {
    ServiceClient setup(*store.instances.front());
    store.reader = tolvar::testing::registerUser(setup, mobileFor(storeNumber, 0));
    for (int t = 0; t < kClientThreads; ++t) {
        TestUser buyer = tolvar::testing::registerUser(setup, mobileFor(storeNumber, t + 1));
        tolvar::testing::bindIdentity(setup, buyer, "压测",
                                      tolvar::testing::idCardNumber("19850505", storeNumber * 100 + t));
        tolvar::testing::setTradePassword(setup, buyer, "369369");
        tolvar::testing::topUp(setup, *store.instances.front(), buyer, "50000.00");
        store.buyers.push_back(buyer);
    }
}

// Independent clients sometimes draw the same rn in the same second; the later one is refused as
// a replay (204), as the protocol demands, and signed again.
ServiceClient::Answer send(ServiceClient& client, const ParamMap& params, std::int64_t& collisions) {
    auto answer = client.get(params);
    while (answer.code == 204) {
        ++collisions;
        answer = client.get(params);
    }
    return answer;
}

void ReadMix(benchmark::State& state, Store* store) {
    ServiceClient client(store->instanceFor(state.thread_index()));
    auto trades = tolvar::testing::sessionParams(store->reader, "/user/accountTradeList.bl");
    trades["pageNo"] = "1";
    trades["pageSize"] = "10";
    const std::array<ParamMap, 4> reads = {
        tolvar::testing::sessionParams(store->reader, "/user/accountInfo.bl"),
        ParamMap{{"baseUrl", "/dyh/invest_money.bl"}, {"userName", ""}, {"mobileNo", ""}},
        tolvar::testing::sessionParams(store->reader, "/user/userAccountAvlAmt.bl"),
        trades,
    };
    std::int64_t collisions = 0;
    std::size_t next = static_cast<std::size_t>(state.thread_index());
    for (auto _ : state) {
        const auto answer = send(client, reads[next++ % reads.size()], collisions);
        if (answer.code != 101) {
            state.SkipWithError(("service refused: " + answer.raw).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["rn_collisions"] = static_cast<double>(collisions);
}

// Items are signed requests: two per purchase.
void PurchaseMix(benchmark::State& state, Store* store) {
    ServiceClient client(store->instanceFor(state.thread_index()));
    const TestUser& buyer = store->buyers[static_cast<std::size_t>(state.thread_index())];
    auto check = tolvar::testing::sessionParams(buyer, "/user/check_trade_pw.bl");
    check["tradePw"] = buyer.tradePassword;
    auto buy = tolvar::testing::sessionParams(buyer, "/dyh/invest.bl");
    buy["pid"] = "P090";  // one product everybody buys: its row is where purchases meet
    buy["originAmt"] = "1000";
    buy["useRed"] = "N";
    std::int64_t collisions = 0;
    for (auto _ : state) {
        const auto checked = send(client, check, collisions);
        const auto bought = send(client, buy, collisions);
        if (checked.text("statusCode") != "pw_success" || !bought.text("errorMsg").empty()) {
            state.SkipWithError(("purchase refused: " + checked.raw + " " + bought.raw).c_str());
            break;
        }
    }
    state.SetItemsProcessed(2 * state.iterations());
    state.counters["rn_collisions"] = static_cast<double>(collisions);
}

BENCHMARK_CAPTURE(ReadMix, sqlite_1_instance, &sqlite)->Threads(kClientThreads)->UseRealTime()->MinTime(3.0);
BENCHMARK_CAPTURE(ReadMix, postgres_2_instances, &postgres)
    ->Threads(kClientThreads)
    ->UseRealTime()
    ->MinTime(3.0);
BENCHMARK_CAPTURE(PurchaseMix, sqlite_1_instance, &sqlite)
    ->Threads(kClientThreads)
    ->Iterations(kPurchasesPerThread)
    ->UseRealTime();
BENCHMARK_CAPTURE(PurchaseMix, postgres_2_instances, &postgres)
    ->Threads(kClientThreads)
    ->Iterations(kPurchasesPerThread)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    tolvar::bench::runUnderAClusterIfNone(argv, kPostgresServerCpus);

    ServerProcess::Options options;
    options.cpuList = kSqliteCpus;
    options.onSqlite = true;
    sqlite.instances.push_back(ServerProcess::start(options));

    postgres.database = std::make_unique<TestDatabase>();
    options.database = postgres.database->address();
    options.signingKey = "BenchInstancesShareOneKey01234";
    options.dataDir = sqlite.instances.front()->dataDir() + "-postgres";  // one code and provider key
    for (const char* cpus : kPostgresInstanceCpus) {
        options.cpuList = cpus;
        postgres.instances.push_back(ServerProcess::start(options));
    }
    prepare(sqlite, 1);
    prepare(postgres, 2);
    tolvar::bench::keepClientsFromCpu(kFirstClientCpu);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    postgres.instances.clear();
    postgres.database.reset();
    sqlite.instances.clear();
    return 0;
}
