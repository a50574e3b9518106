#pragma once

#include <string>
#include <vector>

namespace tolvar::testing {

// The store a test's service keeps its data in. Under tools/with-postgres (TOLVAR_POSTGRES_URL names
// a throw-away cluster) each object is a fresh PostgreSQL database, dropped when the object goes away;
// otherwise the service keeps its SQLite file in its data folder and the address is empty.
class TestDatabase {
  public:
    // The variable tools/with-postgres exports.
    static constexpr const char* kClusterVariable = "TOLVAR_POSTGRES_URL";
    static bool onPostgres();

    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // For --database; empty: the service's default SQLite file.
    const std::string& address() const { return address_; }
    // Ends every connection to this database, as a restart of the cluster does.
    void endConnections() const;

  private:
    std::string name_;
    std::string address_;
};

// The whole test cluster stopped (SIGSTOP, its postmaster and every backend) for as long as the
// object lives, as a hung host or a network black hole looks to the service: connections are
// accepted by the kernel and nothing ever answers.
class FrozenCluster {
  public:
    FrozenCluster();
    ~FrozenCluster();
    FrozenCluster(const FrozenCluster&) = delete;
    FrozenCluster& operator=(const FrozenCluster&) = delete;

  private:
    std::vector<int> stopped_;
};

}  // namespace tolvar::testing
