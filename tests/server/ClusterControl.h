#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace tolvar::testing {

// The cluster tools/with-cluster started for this process: the front's addresses and each instance's
// process, stopped and started again as an operator or a crash would.
class ClusterControl {
  public:
    // False when this process does not run under tools/with-cluster.
    static bool available();
    ClusterControl();

    const std::string& apiBase() const { return apiBase_; }  // HAProxy's
    const std::string& webBase() const { return webBase_; }
    const std::string& caFile() const { return caFile_; }
    const std::string& signingKey() const { return signingKey_; }
    int instances() const { return instances_; }
    // Instance `k` (from 1) directly, bypassing the balancer (its own test hooks live there).
    std::string instanceApiBase(int k) const;
    std::string providerKeyFile() const;
    pid_t pid(int k) const;
    // Its API and web ports.
    std::vector<int> ports(int k) const;

    // SIGKILL, and waits until the process is gone and its ports refuse connections.
    void kill(int k) const;
    // SIGTERM, and waits until the process is gone and its ports refuse connections; returns how long
    // it took.
    std::chrono::milliseconds terminate(int k) const;
    // Starts it again on its ports (extra arguments go to the service; `binary`, when given, is
    // another build, as an upgrade brings) and waits until it is ready; false when it ends instead.
    bool tryStart(int k, const std::vector<std::string>& extraArgs = {},
                  const std::string& binary = "") const;
    // The same, throwing when it does not come up.
    void start(int k, const std::vector<std::string>& extraArgs = {}, const std::string& binary = "") const;
    // Waits until HAProxy counts instance k's API and web servers as up (true) or down (false) in its
    // pool; false when that does not happen within `limit`.
    bool waitForPoolState(int k, bool up, std::chrono::milliseconds limit) const;
    // Puts instance k into HAProxy's pools or takes it out (maintenance, its connections closed), as an
    // operator does.
    void setInPool(int k, bool inPool) const;
    // Closes the clients' connections through HAProxy to instance k.
    void closeConnections(int k) const;
    // The lines instance k's service wrote.
    std::string log(int k) const;

  private:
    std::string dir_;
    std::string apiBase_, webBase_, caFile_, signingKey_;
    int instances_ = 0;
};

}  // namespace tolvar::testing
