#include "TestDatabase.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace tolvar::testing {
namespace {

std::string clusterAddress() {
    const char* url = std::getenv(TestDatabase::kClusterVariable);
    return url ? url : "";
}

// Runs one statement on the cluster's maintenance database (or on `database` of it).
void runOnCluster(const std::string& sql, const std::string& database = clusterAddress()) {
    PGconn* connection = PQconnectdb(database.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        const std::string reason = PQerrorMessage(connection);
        PQfinish(connection);
        throw std::runtime_error("cannot reach the test cluster: " + reason);
    }
    PGresult* result = PQexec(connection, sql.c_str());
    const bool done = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    const std::string reason = PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(connection);
    if (!done) throw std::runtime_error(sql + ": " + reason);
}

// The parent process of `pid`, from /proc, or 0.
int parentOf(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto end = line.rfind(')');
    if (end == std::string::npos) return 0;
    std::istringstream fields(line.substr(end + 2));
    char state = 0;
    int parent = 0;
    fields >> state >> parent;
    return parent;
}

// The cluster's postmaster: the parent of a backend serving a connection of ours, read while the
// backend still runs.
int postmasterPid() {
    PGconn* connection = PQconnectdb(clusterAddress().c_str());
    PGresult* result = PQexec(connection, "SELECT pg_backend_pid()");
    const int backend = PQresultStatus(result) == PGRES_TUPLES_OK ? std::atoi(PQgetvalue(result, 0, 0)) : 0;
    const int postmaster = backend > 1 ? parentOf(backend) : 0;
    PQclear(result);
    PQfinish(connection);
    // Never 0 or 1: a signal to those would reach this process's group or every process.
    if (postmaster <= 1) throw std::runtime_error("cannot find the test cluster's server process");
    return postmaster;
}

}  // namespace

bool TestDatabase::onPostgres() {
    return !clusterAddress().empty();
}

TestDatabase::TestDatabase() {
    if (!onPostgres()) return;
    static std::atomic<int> counter{0};
    // The process id keeps parallel test processes apart, the counter the objects within one. The
    // name goes into the SQL unquoted, so it must stay lower-case letters, digits and underscores.
    name_ = "tolvar_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + "_" +
            std::to_string(std::random_device{}() % 100000);
    runOnCluster("CREATE DATABASE " + name_);
    const std::string cluster = clusterAddress();
    // Keeps the cluster's URL through its last slash and puts the new name after it:
    // ".../postgres" becomes ".../tolvar_test_...".
    address_ = cluster.substr(0, cluster.rfind('/') + 1) + name_;
}

TestDatabase::~TestDatabase() {
    if (name_.empty()) return;
    try {
        runOnCluster("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception&) {
        // The cluster itself is thrown away at the end of the run.
    }
}

void TestDatabase::endConnections() const {
    runOnCluster("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + name_ + "'");
}

FrozenCluster::FrozenCluster() {
    const int postmaster = postmasterPid();
    // The postmaster first, so that it starts no backend that would escape.
    ::kill(postmaster, SIGSTOP);
    stopped_.push_back(postmaster);
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const int pid = std::stoi(name);
        if (parentOf(pid) == postmaster && ::kill(pid, SIGSTOP) == 0) stopped_.push_back(pid);
    }
}

FrozenCluster::~FrozenCluster() {
    for (auto pid = stopped_.rbegin(); pid != stopped_.rend(); ++pid)
        ::kill(*pid, SIGCONT);
}

}  // namespace tolvar::testing
