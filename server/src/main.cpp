#include <httplib.h>
#include <signal.h>

#include <cctype>
#include <filesystem>
#include <iostream>
#include <thread>

#include "ApiRoutes.h"
#include "Endpoints.h"
#include "Migrations.h"
#include "Secrets.h"
#include "Seed.h"
#include "ServerOptions.h"
#include "WebRoutes.h"
#include "app/AppSettings.h"

namespace {

using namespace tolvar::server;

bool isSigningKey(const std::string& key) {
    if (key.size() != 30) return false;
    for (const char ch : key)
        if (!std::isalnum(static_cast<unsigned char>(ch))) return false;
    return true;
}

std::string signingKeyFrom(const ServerOptions& options) {
    std::string error;
    const auto settings = tolvar::AppSettings::load(options.settingsFile, &error);
    const std::string key =
        settings ? settings->get("signing_key") : tolvar::AppSettings::fromText("").get("signing_key");
    if (!settings && key.empty()) throw std::runtime_error(error);
    if (!isSigningKey(key)) throw std::runtime_error("signing_key must be 30 letters and digits");
    // The key committed with the app is public. The listeners are bound to loopback only, so a
    // developer's run may use it when it says it is one.
    const auto shipped = tolvar::AppSettings::load(options.shippedSettingsFile);
    if (shipped && key == shipped->written("signing_key") && !options.development)
        throw std::runtime_error(
            "signing_key is the public one of the repository: give the service a key of its own "
            "(TOLVAR_SIGNING_KEY or --settings), or pass --development for a run on loopback");
    return key;
}

void prepareDataDir(const ServerOptions& options) {
    namespace fs = std::filesystem;
    fs::create_directories(options.dataDir);
    fs::permissions(options.dataDir, fs::perms::owner_all, fs::perm_options::replace);
    if (options.reset)
        for (const char* name : {"tolvar.db", "tolvar.db-wal", "tolvar.db-shm", "code.key", "provider.key"})
            fs::remove(fs::path(options.dataDir) / name);
}

int bindListener(httplib::Server& server, int port) {
    if (port == 0) return server.bind_to_any_port("127.0.0.1");
    return server.bind_to_port("127.0.0.1", port) ? port : -1;
}

std::function<httplib::TaskQueue*()> workerPool() {
    return [] { return new httplib::ThreadPool(std::max(32u, 4 * std::thread::hardware_concurrency())); };
}

int run(const ServerOptions& options) {
    // A client that goes away mid-answer must not end the service.
    signal(SIGPIPE, SIG_IGN);
    const std::string signingKey = signingKeyFrom(options);
    prepareDataDir(options);
    const std::string codeKey = loadOrCreateSecret(options.dataDir + "/code.key");
    const std::string providerKey = loadOrCreateSecret(options.dataDir + "/provider.key");
    {
        auto db = Database::open(options.dataDir + "/tolvar.db");
        migrate(*db);
        seedIfEmpty(*db);
    }
    std::string error;
    const auto site = WebSite::load(options.webRoot, error);
    if (!site) throw std::runtime_error(error);

    httplib::SSLServer api(options.certFile.c_str(), options.keyFile.c_str());
    if (!api.is_valid()) throw std::runtime_error("cannot use certificate " + options.certFile);
    httplib::Server web;
    // Socket options must be set before binding: accepted connections inherit them.
    for (httplib::Server* server : {static_cast<httplib::Server*>(&api), &web}) {
        server->new_task_queue = workerPool();
        server->set_keep_alive_max_count(100000);
        server->set_keep_alive_timeout(30);
        server->set_tcp_nodelay(true);
        server->set_payload_max_length(64 * 1024);
    }
    const int apiPort = bindListener(api, options.apiPort);
    const int webPort = bindListener(web, options.webPort);
    if (apiPort <= 0 || webPort <= 0) throw std::runtime_error("cannot listen on the requested ports");

    ServerConfig config;
    config.dataDir = options.dataDir;
    config.signingKey = signingKey;
    config.publicApiBase = "https://127.0.0.1:" + std::to_string(apiPort);
    config.publicWebBase = "http://127.0.0.1:" + std::to_string(webPort);
    config.latestVersion = options.latestVersion;
    config.exposeCodes = options.exposeCodes;
    ServerContext context(std::move(config), codeKey, providerKey);

    Router router;
    for (auto area :
         {smsEndpoints, userEndpoints, identityEndpoints, tradePasswordEndpoints, productEndpoints,
          wealthEndpoints, rechargeEndpoints, withdrawalEndpoints, infoEndpoints})
        router.add(area());

    installApiRoutes(api, context, router);
    installWebRoutes(web, context, *site);

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::thread apiThread([&] { api.listen_after_bind(); });
    std::thread webThread([&] { web.listen_after_bind(); });
    context.log().line("tolvar-server ready api=" + context.config().publicApiBase + " web=" +
                       context.config().publicWebBase + (options.exposeCodes ? " test-hooks=on" : ""));
    int received = 0;
    sigwait(&stopSignals, &received);
    context.log().line("tolvar-server stopping");
    api.stop();
    web.stop();
    apiThread.join();
    webThread.join();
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
    try {
        return run(*options);
    } catch (const std::exception& failure) {
        std::cerr << "tolvar-server: " << failure.what() << "\n";
        return 1;
    }
}
