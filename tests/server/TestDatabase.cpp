/*
 * Gives each object its own database on the cluster named in the environment, through CREATE and
 * DROP statements sent over short-lived libpq connections. When the variable is unset or empty
 * nothing is created and both strings stay empty, which is also how the destructor knows there is
 * nothing to drop.
 */
#include "TestDatabase.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <stdexcept>

namespace tolvar::testing {
namespace {

std::string clusterAddress() {
    const char* url = std::getenv(TestDatabase::kClusterVariable);
    return url ? url : "";
}

// Runs one statement on the cluster's maintenance database.
void runOnCluster(const std::string& sql) {
    PGconn* connection = PQconnectdb(clusterAddress().c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        const std::string reason = PQerrorMessage(connection);
        PQfinish(connection);
        throw std::runtime_error("cannot reach the test cluster: " + reason);
    }
    PGresult* result = PQexec(connection, sql.c_str());
    const bool done = PQresultStatus(result) == PGRES_COMMAND_OK;
    // Copied before PQclear, which frees the text it points to.
    const std::string reason = PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(connection);
    if (!done) throw std::runtime_error(sql + ": " + reason);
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

}  // namespace tolvar::testing
