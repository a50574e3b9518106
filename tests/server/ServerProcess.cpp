/*
 * Launches a real service process for a test, waits for it to announce its ports and talks to it
 * over HTTPS with signed requests. start() prepares a temporary folder with certificates, settings
 * and log, spawns the binary and polls the log until the ready line gives the ports that clients
 * need. From then on pid_ tells whether there is a process to end: kill(), stop() and waitForEnd()
 * reap it and set pid_ to -1, so the destructor does not signal it again. A ServiceClient takes
 * address, CA file and key from the started object, and the test-hook helpers send unsigned
 * requests over its connection.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "WireSigning.h"

extern char** environ;

namespace tolvar::testing {
namespace {

namespace fs = std::filesystem;

std::string readWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

std::string randomKey() {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    // sizeof counts the terminating zero too: 62 characters make 63, so the last valid index is
    // 61, which is sizeof minus 2.
    std::uniform_int_distribution<int> pick(0, sizeof kAlphabet - 2);
    std::string key;
    for (int i = 0; i < 30; ++i)
        key += kAlphabet[pick(device)];
    return key;
}

void runOrThrow(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("command failed: " + command);
}

}  // namespace

std::string builtServerBinary() {
    // A variable that is set but empty counts as unset, and the path compiled into the build is
    // used.
    const char* chosen = std::getenv("TOLVAR_SERVER_BINARY");
    return chosen != nullptr && *chosen != '\0' ? chosen : TOLVAR_SERVER_BINARY;
}

std::unique_ptr<ServerProcess> ServerProcess::start(const Options& options) {
    // The object exists before the steps that can fail, so a throw below runs its destructor,
    // which ends a spawned process and removes the folder.
    std::unique_ptr<ServerProcess> server(new ServerProcess());
    char pattern[] = "/tmp/tolvar-server-test.XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot create a temporary folder");
    server->root_ = pattern;
    // Clean-up removes root_ alone, so a fresh data folder inside it goes too, while one passed in
    // by the caller stays.
    server->dataDir_ = options.dataDir.empty() ? server->root_ + "/data" : options.dataDir;
    server->logFile_ = server->root_ + "/server.log";
    const std::string certDir = server->root_ + "/certs";
    runOrThrow("'" TOLVAR_TEST_SERVER_SOURCE_DIR "/tools/setup.d/certs' '" + certDir + "' >/dev/null");
    server->caFile_ = certDir + "/ca.pem";
    server->signingKey_ = options.signingKey.empty() ? randomKey() : options.signingKey;
    const std::string settings = server->root_ + "/settings.conf";
    std::ofstream(settings) << "signing_key = " << server->signingKey_ << "\n" << options.extraSettings;

    std::vector<std::string> args;
    // taskset replaces itself with the command that follows, so the pid from posix_spawn is still
    // the service's own. It has to come first because args.front() is what gets spawned.
    if (!options.cpuList.empty()) args = {"/usr/bin/taskset", "-c", options.cpuList};
    // Port 0 lets the system pick free ports, so several services can run side by side; the
    // numbers chosen come back in the ready line.
    const std::vector<std::string> serverArgs = {options.binary,
                                                 "--data",
                                                 server->dataDir_,
                                                 "--api-port",
                                                 "0",
                                                 "--web-port",
                                                 "0",
                                                 "--cert",
                                                 certDir + "/server.pem",
                                                 "--key",
                                                 certDir + "/server.key",
                                                 "--settings",
                                                 settings,
                                                 "--latest-version",
                                                 options.latestVersion,
                                                 "--exit-with-parent",
                                                 std::to_string(::getpid())};
    args.insert(args.end(), serverArgs.begin(), serverArgs.end());
    if (options.development) args.push_back("--development");
    if (options.reset) args.push_back("--reset");
    args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
    std::string database = options.database;
    if (database.empty() && !options.onSqlite && TestDatabase::onPostgres()) {
        // The object owns the database so that it outlives the process: the destructor's body ends
        // the service before the members are destroyed.
        server->ownDatabase_ = std::make_unique<TestDatabase>();
        database = server->ownDatabase_->address();
    }
    if (!database.empty()) args.insert(args.end(), {"--database", database});
    // These pointers lead into the strings of args, which must not grow or change until the spawn
    // is done.
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    // The key comes from the settings file written above and the store from the arguments, not from
    // inherited variables.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (variable.rfind("TOLVAR_SIGNING_KEY=", 0) != 0 && variable.rfind("TOLVAR_DATABASE=", 0) != 0)
            environment.push_back(variable);
    }
    std::vector<char*> envp;
    for (auto& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, server->logFile_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int spawned =
        posix_spawn(&server->pid_, args.front().c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + options.binary);

    const std::regex ready(R"(ready api=https://127\.0\.0\.1:(\d+) web=http://127\.0\.0\.1:(\d+))");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        std::smatch match;
        const std::string log = readWhole(server->logFile_);
        if (std::regex_search(log, match, ready)) {
            server->apiPort_ = std::stoi(match[1]);
            server->webPort_ = std::stoi(match[2]);
            server->apiBase_ = "https://127.0.0.1:" + std::to_string(server->apiPort_);
            server->webBase_ = "http://127.0.0.1:" + std::to_string(server->webPort_);
            return server;
        }
        int status = 0;
        // With WNOHANG, 0 means still running; getting the pid back means it has ended and been
        // reaped. pid_ is then cleared, since the system may give that number to another process.
        if (waitpid(server->pid_, &status, WNOHANG) == server->pid_) {
            server->pid_ = -1;
            throw std::runtime_error("tolvar-server exited: " + log);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error("tolvar-server did not become ready: " + readWhole(server->logFile_));
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // It ended on its own while the test ran: what it said is what explains the failures.
            std::fprintf(stderr, "tolvar-server ended during the test (wait status %d); its log:\n%s\n",
                         status, readWhole(logFile_).c_str());
        } else {
            ::kill(pid_, SIGTERM);
            // Blocks until the service is gone, so that it no longer writes into the folder
            // removed below.
            waitpid(pid_, &status, 0);
        }
    }
    // The error code form reports a failed removal without throwing, which would end the program
    // from a destructor.
    std::error_code ignored;
    if (!root_.empty()) fs::remove_all(root_, ignored);
}

void ServerProcess::kill() {
    if (pid_ <= 0) return;
    // Clients still writing to it get EPIPE rather than ending the test.
    signal(SIGPIPE, SIG_IGN);
    ::kill(pid_, SIGKILL);
    int status = 0;
    // Waiting right away leaves no zombie and means the process is gone when this returns, so a
    // test can start another on the same data folder.
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

int ServerProcess::stop() {
    if (pid_ <= 0) return -1;
    signal(SIGPIPE, SIG_IGN);
    ::kill(pid_, SIGTERM);
    return waitForEnd();
}

int ServerProcess::waitForEnd() {
    // -1 is returned both when there is nothing left to wait for and when a signal ended the
    // process; a real exit status lies between 0 and 255.
    if (pid_ <= 0) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ServerProcess::log() const {
    // The service writes its access lines 50 ms after the first of them at the latest.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return readWhole(logFile_);
}

void ServerProcess::exportForApp() const {
    setenv("TOLVAR_API_BASE", apiBase_.c_str(), 1);
    setenv("TOLVAR_WEB_BASE", webBase_.c_str(), 1);
    setenv("TOLVAR_CA_FILE", caFile_.c_str(), 1);
    setenv("TOLVAR_SIGNING_KEY", signingKey_.c_str(), 1);
}

std::string ServiceClient::Answer::text(const char* member) const {
    // FindMember must not be called on a value that is not an object, so a null body is caught
    // first.
    if (!body.IsObject()) return "";
    const auto found = body.FindMember(member);
    if (found == body.MemberEnd() || !found->value.IsString()) return "";
    return found->value.GetString();
}

ServiceClient::ServiceClient(const ServerProcess& server)
    : ServiceClient(server.apiBase(), server.caFile(), server.signingKey()) {}

ServiceClient::ServiceClient(const std::string& apiBase, const std::string& caFile,
                             const std::string& signingKey)
    : signingKey_(signingKey), client_(apiBase), random_(std::random_device{}()) {
    client_.set_ca_cert_path(caFile.c_str());
    client_.enable_server_certificate_verification(true);
    client_.set_keep_alive(true);
    client_.set_tcp_nodelay(true);
    client_.set_read_timeout(std::chrono::seconds(30));
    // A service that never finishes the handshake fails the test in seconds, not at ctest's limit.
    client_.set_connection_timeout(std::chrono::seconds(20));
}

ServiceClient::Answer ServiceClient::get(const ParamMap& params) {
    // A random rn lets two equal requests within one second differ; the same target sent twice
    // would look like a replay.
    std::uniform_int_distribution<long long> draw(0, 2147483647);
    return getSigned(params, std::to_string(draw(random_)), wire::timestamp(std::time(nullptr)));
}

ServiceClient::Answer ServiceClient::getSigned(const ParamMap& params, const std::string& rn,
                                               const std::string& ts) {
    return getRaw(wire::requestTarget(params, rn, ts, signingKey_));
}

ServiceClient::Answer ServiceClient::getRaw(const std::string& target) {
    Answer answer;
    answer.body.SetNull();
    const auto result = client_.Get(target.c_str());
    // No answer at all leaves httpStatus at 0 and the body null, which tells a failed connection
    // or handshake from a reply with an error status.
    if (!result) return answer;
    answer.httpStatus = result->status;
    answer.raw = result->body;
    rapidjson::Document envelope;
    envelope.Parse(answer.raw.c_str(), answer.raw.size());
    // A reply that is not a JSON object, such as a plain error page, keeps its status and raw text
    // for the test to inspect, with code at 0.
    if (envelope.HasParseError() || !envelope.IsObject()) return answer;
    if (envelope.HasMember("code") && envelope["code"].IsInt()) answer.code = envelope["code"].GetInt();
    if (envelope.HasMember("cVal") && envelope["cVal"].IsString()) answer.cVal = envelope["cVal"].GetString();
    if (envelope.HasMember("body")) {
        // A deep copy is needed: the values in envelope live in its own allocator, which goes away
        // when this function returns.
        answer.body.CopyFrom(envelope["body"], answer.body.GetAllocator());
        answer.checkValueMatches =
            wire::keyedDigest(wire::checkText(answer.body), signingKey_) == answer.cVal;
    }
    return answer;
}

std::string latestSmsCode(ServiceClient& client, const std::string& mobileNo, const std::string& busiType) {
    const auto result =
        client.http().Get(("/test/sms_code?mobileNo=" + mobileNo + "&busiType=" + busiType).c_str());
    // A failed request, another status or a reply without a code gives an empty string, so a test
    // sees a missing code rather than an exception.
    if (!result || result->status != 200) return "";
    rapidjson::Document document;
    document.Parse(result->body.c_str());
    return document.IsObject() && document.HasMember("code") ? document["code"].GetString() : "";
}

void advanceBusinessClock(ServiceClient& client, long long seconds) {
    const auto result = client.http().Get(("/test/advance_clock?seconds=" + std::to_string(seconds)).c_str());
    // Throws rather than returning a flag, because a test that went on with an unmoved clock would
    // check the wrong days.
    if (!result || result->status != 200) throw std::runtime_error("cannot move the service clock");
}

void fixBusinessClock(ServiceClient& client, long long instant) {
    const auto result = client.http().Get(("/test/fix_clock?at=" + std::to_string(instant)).c_str());
    if (!result || result->status != 200) throw std::runtime_error("cannot fix the service clock");
}

long long localNoonToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = 12;
    local.tm_min = 0;
    local.tm_sec = 0;
    // -1 makes mktime work out whether daylight saving applies at noon, which may differ from the
    // present hour on the day the clocks change.
    local.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&local));
}

}  // namespace tolvar::testing
