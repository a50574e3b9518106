#include <signal.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <thread>

#include "ApiRoutes.h"
#include "AppPackage.h"
#include "DatabaseAddress.h"
#include "Endpoints.h"
#include "HttpServer.h"
#include "Migrations.h"
#include "Secrets.h"
#include "Seed.h"
#include "ServerOptions.h"
#include "SqliteDatabase.h"
#include "WebRoutes.h"
#include "app/AppSettings.h"

namespace {

using namespace tolvar::server;

constexpr std::size_t kPostgresConnections = 16;

bool isSigningKey(const std::string& key) {
    if (key.size() != 30) return false;
    for (const char ch : key)
        if (!std::isalnum(static_cast<unsigned char>(ch))) return false;
    return true;
}

// The settings file, or the environment alone when there is none.
tolvar::AppSettings loadSettings(const ServerOptions& options, std::string& error) {
    auto settings = tolvar::AppSettings::load(options.settingsFile, &error);
    return settings ? *settings : tolvar::AppSettings::fromText("");
}

std::string signingKeyFrom(const ServerOptions& options, const tolvar::AppSettings& settings,
                           const std::string& settingsError) {
    const std::string key = settings.get("signing_key");
    if (key.empty() && !settingsError.empty()) throw std::runtime_error(settingsError);
    if (!isSigningKey(key)) throw std::runtime_error("signing_key must be 30 letters and digits");
    // The key committed with the app is public. A development start listens on loopback only, so it
    // may use it.
    const auto shipped = tolvar::AppSettings::load(options.shippedSettingsFile);
    if (shipped && key == shipped->written("signing_key") && !options.development)
        throw std::runtime_error(
            "signing_key is the public one of the repository: give the service a key of its own "
            "(TOLVAR_SIGNING_KEY or --settings), or pass --development for a run on loopback");
    return key;
}

// A setting in seconds (fractions allowed), above 0 and at most an hour.
std::chrono::milliseconds secondsSetting(const tolvar::AppSettings& settings, const std::string& name,
                                         std::chrono::milliseconds fallback) {
    const std::string text = settings.get(name);
    if (text.empty()) return fallback;
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !(seconds > 0 && seconds <= 3600))
        throw std::runtime_error(name + " must be a number of seconds above 0 and at most 3600");
    return std::chrono::milliseconds(std::lround(seconds * 1000));
}

// --database, else the `database` setting, else the SQLite file in the data folder; with the
// deadlines of the `store_*_timeout` settings.
DatabaseAddress databaseFrom(const ServerOptions& options, const tolvar::AppSettings& settings) {
    const std::string text = !options.database.empty() ? options.database : settings.get("database");
    auto address = text.empty() ? DatabaseAddress::sqliteFile(options.dataDir + "/tolvar.db")
                                : DatabaseAddress::parse(text);
    if (!address) throw std::runtime_error("the database must be sqlite:PATH or postgresql://...");
    const StoreDeadlines defaults;
    address->deadlines = {secondsSetting(settings, "store_connect_timeout", defaults.connect),
                          secondsSetting(settings, "store_statement_timeout", defaults.statement),
                          secondsSetting(settings, "store_wait_timeout", defaults.leaseWait)};
    return *address;
}

void prepareDataDir(const ServerOptions& options) {
    namespace fs = std::filesystem;
    fs::create_directories(options.dataDir);
    fs::permissions(options.dataDir, fs::perms::owner_all, fs::perm_options::replace);
    if (options.reset)
        for (const char* name : {"code.key", "provider.key"})
            fs::remove(fs::path(options.dataDir) / name);
}

// A damaged file would start and then fail every request that reads the damaged part (the replay
// guard refuses a damaged file of its own as it reads it back).
void refuseADamagedFile(const DatabaseAddress& address) {
    if (address.store != DatabaseAddress::Store::Sqlite) return;
    const std::string damage = SqliteDatabase::damageReport(address.location);
    if (!damage.empty()) throw std::runtime_error(damage + "; restore it as server/README.md says");
}

// Several instances may start together on one database: one migrates and seeds, the others wait.
// True when the database is new or emptied: nothing was answered on it before.
bool prepareDatabase(const DatabaseAddress& address, bool reset) {
    refuseADamagedFile(address);
    auto db = connect(address);
    StartupLock lock(*db);
    if (reset) db->eraseAll();
    const bool fresh = reset || db->schemaVersion() == 0;
    // Running instances' transactions may conflict with these (PostgreSQL, serialisable).
    retryOnConflict([&] { migrate(*db); });
    retryOnConflict([&] { seedIfEmpty(*db); });
    return fresh;
}

// Threads per listener and for password checks: one per CPU, so that a listener's threads do not take
// turns on a CPU, waking each other for every completion.
std::size_t threadsFrom(const ServerOptions& options, const tolvar::AppSettings& settings) {
    if (options.threads != 0) return options.threads;
    const std::string text = settings.get("threads");
    std::size_t threads = 0;
    if (text.empty()) return usableCpus();
    if (!parseThreadCount(text, threads)) throw std::runtime_error("the threads setting must be 1 to 256");
    return threads;
}

// Behind a proxy every client comes from the proxy's address, so the cap of one address must let
// in every connection the proxy may open (and the proxy limit each client).
HttpLimits httpLimitsFrom(const tolvar::AppSettings& settings) {
    HttpLimits limits;
    const std::string text = settings.get("connections_per_address");
    if (text.empty()) return limits;
    char* end = nullptr;
    const long cap = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || cap < 1 || cap > static_cast<long>(limits.connections))
        throw std::runtime_error("the connections_per_address setting must be 1 to " +
                                 std::to_string(limits.connections));
    limits.connectionsPerAddress = static_cast<std::size_t>(cap);
    return limits;
}

// The share code is typed on the registration's last screen, so only a new account takes one.
std::int64_t shareCodeWindowFrom(const tolvar::AppSettings& settings) {
    const std::string text = settings.get("share_code_window_minutes");
    if (text.empty()) return 30 * 60;
    char* end = nullptr;
    const long minutes = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || minutes < 1 || minutes > 7 * 24 * 60)
        throw std::runtime_error("the share_code_window_minutes setting must be 1 to 10080");
    return minutes * 60;
}

std::string hostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return "localhost";
    return name;
}

// Leaves a balancer's pool before stopping: /healthz says 503 and every answer closes its connection,
// so clients reconnect to other instances, while requests are still served. A second signal ends the
// wait early.
void drain(ServerContext& context, std::initializer_list<HttpServer*> listeners, const sigset_t& stopSignals,
           int seconds) {
    context.log().line("tolvar-server draining for " + std::to_string(seconds) + " s");
    context.startDraining();
    for (HttpServer* listener : listeners)
        listener->closeAfterEachAnswer();
    const timespec wait{seconds, 0};
    sigtimedwait(&stopSignals, nullptr, &wait);
}

// Ends the process once a stop has taken `bound`, whatever still waits (a store that does not
// answer, a client that does not read): a transaction cut short has no effect. It writes with a
// log of its own, as the service's may be gone by then.
void endAfter(std::chrono::milliseconds bound) {
    std::thread([bound] {
        std::this_thread::sleep_for(bound);
        ServiceLog().line("tolvar-server stopped: not done within " + describeSeconds(bound) + ", ended");
        std::_Exit(1);
    }).detach();
}

int run(const ServerOptions& options) {
    // A client that goes away mid-answer must not end the service, nor a file-size limit reached.
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
    // With TZ unset the C library forgets and reloads the zone on every mktime, which the workers call
    // for each request; naming the system's zone keeps the one loaded here, before the workers start.
    setenv("TZ", ":/etc/localtime", 0);
    tzset();
    std::string settingsError;
    const tolvar::AppSettings settings = loadSettings(options, settingsError);
    const std::string signingKey = signingKeyFrom(options, settings, settingsError);
    const DatabaseAddress database = databaseFrom(options, settings);
    prepareDataDir(options);
    const std::string codeKey = loadOrCreateSecret(options.dataDir + "/code.key");
    const std::string providerKey = loadOrCreateSecret(options.dataDir + "/provider.key");
    const bool freshStore = prepareDatabase(database, options.reset);
    std::string error;
    const auto site = WebSite::load(options.webRoot, error);
    if (!site) throw std::runtime_error(error);
    AppPackage package = options.appPackage.empty()
                             ? buildAppPackage(options.latestVersion)
                             : loadAppPackage(options.appPackage, options.latestVersion);

    const std::size_t threads = threadsFrom(options, settings);
    const HttpLimits limits = httpLimitsFrom(settings);
    HttpServer api(limits, threads);
    if (!api.useCertificate(options.certFile, options.keyFile))
        throw std::runtime_error("cannot use certificate " + options.certFile);
    HttpServer web(limits, threads);
    const int apiPort = api.bind(options.listenAddress, options.apiPort);
    const int webPort = web.bind(options.listenAddress, options.webPort);
    if (apiPort <= 0 || webPort <= 0)
        throw std::runtime_error("cannot listen on " + options.listenAddress + " at the requested ports");

    ServerConfig config;
    config.dataDir = options.dataDir;
    config.database = database;
    config.freshStore = freshStore;
    // A PostgreSQL server serves a bounded number of connections, shared by every instance: the
    // store's pool takes those the password checks leave, enough to keep several round trips under way.
    const bool remote = database.store == DatabaseAddress::Store::Postgres;
    config.passwordThreads = std::min<std::size_t>(threads, 8);
    config.storeThreads =
        remote ? std::max<std::size_t>(4, kPostgresConnections - config.passwordThreads) : 2 * threads;
    config.connectionLimit = remote ? config.passwordThreads + config.storeThreads
                                    : 2 * threads + config.passwordThreads + config.storeThreads;
    config.signingKey = signingKey;
    const std::string apiAddress = "https://" + options.listenAddress + ":" + std::to_string(apiPort);
    const std::string webAddress = "http://" + options.listenAddress + ":" + std::to_string(webPort);
    config.publicApiBase = options.publicApiBase.empty() ? apiAddress : options.publicApiBase;
    config.publicWebBase = options.publicWebBase.empty() ? webAddress : options.publicWebBase;
    config.latestVersion = options.latestVersion;
    config.development = options.development;
    config.shareCodeWindowSeconds = shareCodeWindowFrom(settings);
    config.instance =
        options.instance.empty() ? hostName() + ":" + std::to_string(apiPort) : options.instance;
    config.openMetrics = options.openMetrics;
    config.healthDeadline = secondsSetting(settings, "health_timeout", config.healthDeadline);
    const auto stopBound = secondsSetting(settings, "stop_timeout", std::chrono::seconds(15));
    ServerContext context(std::move(config), codeKey, providerKey);

    Router router;
    router.add(allEndpoints());

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // A service started by a test ends with it, even when the test dies before its clean-up.
    if (options.parentPid != 0) {
        std::thread([parent = options.parentPid] {
            while (::getppid() == parent)
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::kill(::getpid(), SIGTERM);
        }).detach();
    }
    const auto logLine = [&context](const std::string& line) { context.log().line(line); };
    context.health().start();
    api.start(apiRoutes(context, router), logLine);
    web.start(webRoutes(context, *site, std::move(package)), logLine);
    if (options.development)
        context.log().line(
            "development start, never for real money: the test hooks and the simulated "
            "payment provider are on");
    context.log().line("tolvar-server ready api=" + apiAddress + " web=" + webAddress +
                       " database=" + database.display() + " threads=" + std::to_string(threads) +
                       (options.development ? " development=on" : ""));
    int received = 0;
    sigwait(&stopSignals, &received);
    if (options.drainSeconds > 0) drain(context, {&api, &web}, stopSignals, options.drainSeconds);
    // Stop accepting; the requests under way are finished and answered before the store closes.
    context.log().line("tolvar-server stopping: " + std::to_string(context.requestsUnderWay().load()) +
                       " requests under way");
    endAfter(stopBound);
    api.stop();
    web.stop();
    context.connections().closeAll();
    context.log().line("tolvar-server stopped");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = parseOptions(argc, argv, error);
    if (!options) {
        std::cerr << "tolvar-server: " << error << "\n" << usage();
        return 2;
    }
    if (options->help) {
        std::cout << usage();
        return 0;
    }
    try {
        return run(*options);
    } catch (const std::exception& failure) {
        std::cerr << "tolvar-server: " << failure.what() << "\n";
        return 1;
    }
}
