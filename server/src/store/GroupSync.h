#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace tolvar::server {

// Makes what was written to a file so far survive a power loss. Callers that ask while a sync is under
// way share the next one, so that many commits cost one fdatasync and none waits under a lock.
class GroupSync {
  public:
    explicit GroupSync(std::string path) : path_(std::move(path)) {}

    // Returns once everything written to the file before the call is on the disk; a file that is not
    // there has nothing to sync. Throws DatabaseError when the disk refuses.
    void sync();

  private:
    const std::string path_;
    std::mutex mutex_;
    std::uint64_t asked_ = 0;
    std::uint64_t synced_ = 0;
    std::mutex syncing_;  // one fdatasync at a time
};

}  // namespace tolvar::server
