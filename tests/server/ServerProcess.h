#pragma once

#include <httplib.h>
#include <rapidjson/document.h>
#include <sys/types.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "TestDatabase.h"
#include "net/RequestSigning.h"

namespace tolvar::testing {

std::string builtServerBinary();

// A running tolvar-server on free loopback ports with its own data folder, certificate and signing
// key, stopped (and its folder removed) when the object goes away. Usable by any test: the app's
// end-to-end tests point TOLVAR_API_BASE, TOLVAR_WEB_BASE, TOLVAR_CA_FILE and TOLVAR_SIGNING_KEY at it.
class ServerProcess {
  public:
    struct Options {
        // TOLVAR_SERVER_BINARY from the environment, else the one this build made.
        std::string binary = builtServerBinary();
        bool development = true;  // --development: the test hooks and the simulated payment provider
        std::string latestVersion = "1.2.0";
        std::string cpuList;  // e.g. "0-1": run the service on these CPUs only (through taskset)
        std::string dataDir;  // an existing data folder to reuse (kept afterwards); empty: a fresh one
        bool reset = false;
        // --database; empty: a TestDatabase of the service's own (PostgreSQL under with-postgres).
        std::string database;
        // The service's default SQLite file in its data folder, also under with-postgres.
        bool onSqlite = false;
        std::string signingKey;              // empty: a fresh random one
        std::vector<std::string> extraArgs;  // further options of the service, e.g. {"--instance", "a"}
        std::string extraSettings;           // further lines of its settings file, e.g. "threads = 2\n"
    };

    // Throws std::runtime_error when the server does not come up within ten seconds.
    static std::unique_ptr<ServerProcess> start(const Options& options);
    static std::unique_ptr<ServerProcess> start() { return start(Options{}); }
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    const std::string& apiBase() const { return apiBase_; }
    const std::string& webBase() const { return webBase_; }
    int apiPort() const { return apiPort_; }
    int webPort() const { return webPort_; }
    const std::string& caFile() const { return caFile_; }
    const std::string& signingKey() const { return signingKey_; }
    const std::string& dataDir() const { return dataDir_; }
    pid_t pid() const { return pid_; }
    // Everything the server wrote to standard output and error so far, access lines of the requests
    // answered until now included.
    std::string log() const;
    // Sets the four TOLVAR_* variables of the app's settings for this process.
    void exportForApp() const;
    // Ends the service at once, as a crash or a pulled plug would (SIGKILL).
    void kill();
    // Asks the service to stop (SIGTERM), as an operator or a process manager does, and waits for it
    // to end; returns its exit status, or -1 when it ended by a signal.
    int stop();
    // Waits for the service to end (a stop was asked for by other means); returns as stop() does.
    int waitForEnd();

  private:
    ServerProcess() = default;

    std::unique_ptr<TestDatabase> ownDatabase_;
    pid_t pid_ = -1;
    std::string root_;
    std::string dataDir_;
    std::string logFile_;
    std::string caFile_;
    std::string signingKey_;
    std::string apiBase_;
    std::string webBase_;
    int apiPort_ = 0;
    int webPort_ = 0;
};

// Talks to the service as the app does: signed GET requests, answers checked against the key.
class ServiceClient {
  public:
    struct Answer {
        int httpStatus = 0;
        int code = 0;  // envelope code, 0 when absent
        std::string cVal;
        bool checkValueMatches = false;  // cVal recomputed from the parsed body
        rapidjson::Document body;        // null when absent
        std::string raw;

        std::string text(const char* member) const;  // a string member of an object body, or ""
    };

    explicit ServiceClient(const ServerProcess& server);
    ServiceClient(const std::string& apiBase, const std::string& caFile, const std::string& signingKey);

    // Signs with a fresh rn and the current time.
    Answer get(const ParamMap& params);
    // Signs with the given rn and ts.
    Answer getSigned(const ParamMap& params, const std::string& rn, const std::string& ts);
    // Sends a request target exactly as given (no signing).
    Answer getRaw(const std::string& target);
    httplib::Client& http() { return client_; }

  private:
    std::string signingKey_;
    httplib::Client client_;
    std::mt19937 random_;
};

// The test hooks of a server started with development.
std::string latestSmsCode(ServiceClient& client, const std::string& mobileNo, const std::string& busiType);
void advanceBusinessClock(ServiceClient& client, long long seconds);
// Stops the business clock at `instant` (epoch seconds), so day counts do not depend on when tests run.
void fixBusinessClock(ServiceClient& client, long long instant);
// Noon of the current local day: a day a test's whole run stays within.
long long localNoonToday();

}  // namespace tolvar::testing
