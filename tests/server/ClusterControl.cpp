/*
 * Lets tests stop, restart and watch the server instances of a local cluster that stands behind
 * HAProxy. The environment names the cluster's directory, where each instance has a numbered
 * subdirectory with its pid, ports, log and start script; these files are read anew on each call.
 * Stopping an instance means sending a signal and then polling until the process and its ports are
 * gone. Pool state is read and set through HAProxy's admin socket, separately from the processes
 * themselves.
 */
#include "ClusterControl.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace tolvar::testing {
namespace {

// An unset variable and an empty one look the same to callers, which test for empty().
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A file that cannot be opened reads as empty. For a pid or port file, the number conversion in
// the caller then throws.
std::string readWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// Inside single quotes the shell treats everything literally except the quote itself, so each one
// closes the text, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Gone, or a zombie no one has reaped yet: either way it serves nothing.
bool processGone(pid_t pid) {
    // Signal 0 delivers nothing; it only asks whether the process can be signalled.
    if (::kill(pid, 0) != 0) return true;
    const std::string stat = readWhole("/proc/" + std::to_string(pid) + "/stat");
    // The state letter follows the command name, which stands in parentheses and may itself
    // contain ")" or spaces. Searching from the end finds the real closing one: in "42 (a) b) Z 1"
    // the letter is two places after it. If the process vanished in between, the text is empty and
    // the next poll settles it.
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

// A killed process's threads end one by one, and its sockets close with the last: until then its
// listening socket still takes connections that no one will answer.
bool portRefuses(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The kernel completes connections on a listening socket by itself, so a successful connect
    // means only that the socket still exists, not that anyone serves it.
    const bool refused = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0;
    ::close(fd);
    return refused;
}

void waitUntilGone(pid_t pid, const std::vector<int>& ports) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The process is checked first and the ports only once it is gone; both have to hold in the
    // same round.
    const auto gone = [&] {
        if (!processGone(pid)) return false;
        for (const int port : ports)
            if (!portRefuses(port)) return false;
        return true;
    };
    while (!gone()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("instance " + std::to_string(pid) + " did not end");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// One command to HAProxy's admin socket, and its answer.
std::string haproxyCommand(const std::string& socketPath, const std::string& command) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return "";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the field holds, so the zeroed structure keeps its
    // terminator.
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string line = command + "\n";
        if (::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size())) {
            char buffer[65536];
            // HAProxy closes the connection after answering, so reading to the end collects the
            // whole answer, even one larger than the buffer.
            for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
                answer.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return answer;
}

}  // namespace

// Tests the same variable as the constructor, which throws where this is false.
bool ClusterControl::available() {
    return !variable("TOLVAR_CLUSTER_DIR").empty();
}

ClusterControl::ClusterControl()
    : dir_(variable("TOLVAR_CLUSTER_DIR")),
      apiBase_(variable("TOLVAR_API_BASE")),
      webBase_(variable("TOLVAR_WEB_BASE")),
      caFile_(variable("TOLVAR_CA_FILE")),
      signingKey_(variable("TOLVAR_SIGNING_KEY")) {
    if (dir_.empty()) throw std::runtime_error("not under tools/with-cluster");
    // A client whose instance dies may write to a connection that is gone: an error, not the end.
    ::signal(SIGPIPE, SIG_IGN);
    // Counts up while the next numbered directory exists, so the numbering must have no gaps.
    while (std::filesystem::exists(dir_ + "/instance-" + std::to_string(instances_ + 1)))
        ++instances_;
}

// The API port comes first and the web port second; instanceApiBase() relies on that order.
std::vector<int> ClusterControl::ports(int k) const {
    const std::string dir = dir_ + "/instance-" + std::to_string(k);
    return {std::stoi(readWhole(dir + "/api-port")), std::stoi(readWhole(dir + "/web-port"))};
}

// Leads straight to the one instance on the loopback address, past HAProxy.
std::string ClusterControl::instanceApiBase(int k) const {
    return "https://127.0.0.1:" + std::to_string(ports(k).front());
}

std::string ClusterControl::providerKeyFile() const {
    return dir_ + "/instance-1/data/provider.key";
}

pid_t ClusterControl::pid(int k) const {
    return static_cast<pid_t>(std::stol(readWhole(dir_ + "/instance-" + std::to_string(k) + "/pid")));
}

// SIGKILL gives the instance no chance to clean up. The pid is taken before the signal, so the
// wait is for the process that was hit, and on return its ports are free of the old listener.
void ClusterControl::kill(int k) const {
    const pid_t process = pid(k);
    ::kill(process, SIGKILL);
    waitUntilGone(process, ports(k));
}

// The time covers the closing of the ports as well as the end of the process, in polling steps of
// about 10 ms.
std::chrono::milliseconds ClusterControl::terminate(int k) const {
    const pid_t process = pid(k);
    const auto start = std::chrono::steady_clock::now();
    ::kill(process, SIGTERM);
    waitUntilGone(process, ports(k));
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

// Builds a line such as TOLVAR_SERVER_BINARY='/x/server' '/dir/instance-2/start' 'arg'. The
// assignment has to stand before the command to apply to it, and is left out when no binary is
// given.
bool ClusterControl::tryStart(int k, const std::vector<std::string>& extraArgs,
                              const std::string& binary) const {
    std::string command = shellQuoted(dir_ + "/instance-" + std::to_string(k) + "/start");
    if (!binary.empty()) command = "TOLVAR_SERVER_BINARY=" + shellQuoted(binary) + " " + command;
    for (const auto& arg : extraArgs)
        command += " " + shellQuoted(arg);
    // The script's error output is dropped; success is an exit status of zero, and start() reports
    // the instance's log instead.
    return std::system((command + " 2>/dev/null").c_str()) == 0;
}

void ClusterControl::start(int k, const std::vector<std::string>& extraArgs,
                           const std::string& binary) const {
    if (!tryStart(k, extraArgs, binary))
        throw std::runtime_error("instance " + std::to_string(k) + " did not start again: " + log(k));
}

bool ClusterControl::waitForPoolState(int k, bool up, std::chrono::milliseconds limit) const {
    const std::string names[] = {"api" + std::to_string(k), "web" + std::to_string(k)};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Starts from zero in each round, so both servers must be in the wanted state within one
        // snapshot.
        int matching = 0;
        // "show stat": CSV, one line per proxy and server.
        std::istringstream lines(haproxyCommand(dir_ + "/haproxy.sock", "show stat"));
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> fields;
            std::istringstream row(line);
            for (std::string field; std::getline(row, field, ',');)
                fields.push_back(field);
            // Field 1 is the server's name and field 17 its status, so a shorter line, such as the
            // blank one at the end, is skipped.
            if (fields.size() < 18 || (fields[1] != names[0] && fields[1] != names[1])) continue;
            // The prefix makes "UP 1/3" count as up. Waiting for down accepts every other status,
            // "MAINT" as well as "DOWN".
            if ((fields[17].rfind("UP", 0) == 0) == up) ++matching;
        }
        if (matching == 2) return true;
        // Checked after the query, so even a limit of zero looks once. An unanswered socket
        // matches nothing in either direction and ends in false here.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The state is changed before the connections are closed; the other way round, clients could
// reconnect to the instance in between.
void ClusterControl::setInPool(int k, bool inPool) const {
    const std::string state = inPool ? " state ready" : " state maint";
    for (const char* pool : {"tolvar_api/api", "tolvar_web/web"})
        haproxyCommand(dir_ + "/haproxy.sock", "set server " + std::string(pool) + std::to_string(k) + state);
    // Passed-through connections stay with their instance until closed.
    if (!inPool) closeConnections(k);
}

// Ends the sessions at HAProxy and leaves the instance running; its place in the pool does not
// change.
void ClusterControl::closeConnections(int k) const {
    for (const char* pool : {"tolvar_api/api", "tolvar_web/web"})
        haproxyCommand(dir_ + "/haproxy.sock",
                       "shutdown sessions server " + std::string(pool) + std::to_string(k));
}

std::string ClusterControl::log(int k) const {
    return readWhole(dir_ + "/instance-" + std::to_string(k) + "/log");
}

}  // namespace tolvar::testing
