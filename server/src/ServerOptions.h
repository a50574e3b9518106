#pragma once

#include <optional>
#include <string>

namespace tolvar::server {

struct ServerOptions {
    std::string dataDir;
    std::string database;  // "sqlite:PATH" or "postgresql://..."; empty: the setting, else DIR/tolvar.db
    std::string listenAddress = "127.0.0.1";
    int apiPort = 8443;  // 0 picks a free port; the chosen one is printed on the ready line
    int webPort = 8080;
    std::string certFile;
    std::string keyFile;
    std::string settingsFile;
    // The settings committed with the app: their signing key is public.
    std::string shippedSettingsFile;
    std::string webRoot;
    std::string latestVersion = "1.0.0";
    // The package the version check points at; empty: a generated stand-in for development.
    std::string appPackage;
    // The name of this instance in the access log; empty: the host name and the API port.
    std::string instance;
    // The addresses handed out to clients; empty: the listeners' own loopback addresses. Behind a
    // balancer, the balancer's.
    std::string publicApiBase;
    std::string publicWebBase;
    // On SIGTERM, the seconds to answer /healthz 503 (so a balancer takes the instance out of its
    // pool) while still serving, before the stop; 0 stops at once.
    int drainSeconds = 0;
    // /metrics answers callers beyond loopback too.
    bool openMetrics = false;
    // Threads of each listener and of the password pool; 0: one per CPU the process may use.
    std::size_t threads = 0;
    bool reset = false;
    // A developer's or a test's run on loopback: the test hooks, the simulated payment provider and
    // the repository's public signing key.
    bool development = false;
    // The process whose end also ends the service (a test that started it); 0 for none.
    long parentPid = 0;
    // --help or -h: the usage alone, whatever else was given.
    bool help = false;
};

std::string usage();
// 1 to 256, for --threads and the `threads` setting.
bool parseThreadCount(const std::string& text, std::size_t& threads);
// Null with a message in `error` for unknown options, stray arguments and missing values.
std::optional<ServerOptions> parseOptions(int argc, char** argv, std::string& error);

}  // namespace tolvar::server
