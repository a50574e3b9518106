#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tolvar::server {

// The signatures a service on SQLite accepted, one line each ("EXPIRES SIGNATURE"), appended to a file
// beside the database (PATH-seen) and read back at start. No thread of its own: a request that finds
// no write under way writes every line waiting, its own among them, and the others go on at once.
// The file starts again (the previous one kept as PATH-seen.old) once every line in it is older than
// `keepSeconds`, so that the two together hold every signature still within its time.
class SignatureLog {
  public:
    struct Entry {
        std::string signature;
        std::int64_t expiresAt;
    };

    // Reads back the entries of both files still within their time, and writes them to a fresh file.
    // `discard`: starts empty, whatever the files hold. Throws std::runtime_error when a file is
    // damaged or cannot be written.
    SignatureLog(std::string path, std::int64_t keepSeconds, std::int64_t now, bool discard);
    ~SignatureLog();
    SignatureLog(const SignatureLog&) = delete;
    SignatureLog& operator=(const SignatureLog&) = delete;

    // The entries read back at start (once).
    std::vector<Entry> takeLoaded();
    // False when neither file was there at start.
    bool foundAtStart() const { return foundAtStart_; }

    // Adds the line. With `durable` it returns once the line is on the disk and throws DatabaseError
    // when it cannot be; otherwise it may return before the line is written.
    void append(const std::string& signature, std::int64_t expiresAt, std::int64_t now, bool durable);

    // Why the last write failed, or nullopt once one succeeded again.
    std::optional<std::string> failure() const;

  private:
    void readBack(const std::string& file, std::int64_t now);
    void writeFresh(std::int64_t now);
    void writeWaiting(std::unique_lock<std::mutex>& lock, std::int64_t now);
    void startNextFile(std::int64_t now);
    void syncUpTo(std::unique_lock<std::mutex>& lock, std::uint64_t line);

    static constexpr std::size_t kMostWaitingBytes = 4 << 20;

    const std::string path_;
    const std::string previous_;
    const std::int64_t keepSeconds_;
    bool foundAtStart_ = false;
    std::vector<Entry> loaded_;

    mutable std::mutex mutex_;
    std::condition_variable written_;
    std::string waiting_;
    std::uint64_t queued_ = 0;  // lines handed in
    std::uint64_t writtenUpTo_ = 0;
    std::uint64_t syncedUpTo_ = 0;
    bool writing_ = false;
    int fd_ = -1;
    std::int64_t nextFileAt_ = 0;
    std::optional<std::string> failure_;
    // One fdatasync at a time, and none while the file changes.
    std::mutex syncMutex_;
};

}  // namespace tolvar::server
