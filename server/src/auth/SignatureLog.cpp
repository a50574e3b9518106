#include "SignatureLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "SqliteDatabase.h"

namespace tolvar::server {
namespace {

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

bool writeWhole(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// A rename or a new file lasts through a power loss once its folder is synced.
void syncFolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool isSignature(const std::string& text) {
    if (text.empty() || text.size() > 128) return false;
    for (const char ch : text)
        if (ch <= ' ' || ch > '~') return false;
    return true;
}

}  // namespace

SignatureLog::SignatureLog(std::string path, std::int64_t keepSeconds, std::int64_t now, bool discard)
    : path_(std::move(path)), previous_(path_ + ".old"), keepSeconds_(keepSeconds) {
    namespace fs = std::filesystem;
    foundAtStart_ = fs::exists(path_) || fs::exists(previous_);
    if (!discard) {
        readBack(previous_, now);
        readBack(path_, now);
    }
    writeFresh(now);
}

SignatureLog::~SignatureLog() {
    std::unique_lock lock(mutex_);
    written_.wait(lock, [&] { return !writing_; });
    if (!waiting_.empty() && fd_ >= 0) writeWhole(fd_, waiting_);
    if (fd_ >= 0) ::close(fd_);
}

void SignatureLog::readBack(const std::string& file, std::int64_t now) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    const std::string damaged = "the replay guard's file " + file + " is damaged";
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.rfind("SQLite format 3", 0) == 0) {
        // The guard's file before it became a log: its rows are read once, then it is replaced.
        in.close();
        auto db = SqliteDatabase::open(file);
        auto rows = db->prepare("SELECT signature, expires_at FROM seen_requests WHERE expires_at >= ?");
        rows.bind(1, now);
        while (rows.step())
            loaded_.push_back({rows.text(0), rows.integer(1)});
        for (const char* companion : {"-wal", "-shm"})
            std::filesystem::remove(file + companion);
        return;
    }
    std::size_t start = 0, number = 0;
    // A last line without its line feed was cut by a crash in the middle of its write.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        ++number;
        const std::string line = text.substr(start, end - start);
        const auto space = line.find(' ');
        if (space == std::string::npos || space == 0 || space > 19)
            throw std::runtime_error(damaged + " (line " + std::to_string(number) + ")");
        std::int64_t expiresAt = 0;
        for (std::size_t i = 0; i < space; ++i) {
            if (line[i] < '0' || line[i] > '9')
                throw std::runtime_error(damaged + " (line " + std::to_string(number) + ")");
            expiresAt = expiresAt * 10 + (line[i] - '0');
        }
        std::string signature = line.substr(space + 1);
        if (!isSignature(signature))
            throw std::runtime_error(damaged + " (line " + std::to_string(number) + ")");
        if (expiresAt >= now) loaded_.push_back({std::move(signature), expiresAt});
    }
}

// What is still within its time goes to a new file that replaces both, so that the log starts without
// a cut line and its next file starts a whole period from now.
void SignatureLog::writeFresh(std::int64_t now) {
    std::string text;
    for (const Entry& entry : loaded_)
        text += std::to_string(entry.expiresAt) + ' ' + entry.signature + '\n';
    const std::string fresh = path_ + ".new";
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error(systemError("cannot write " + fresh));
    const bool written = writeWhole(fd, text) && ::fdatasync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(fresh.c_str(), path_.c_str()) != 0)
        throw std::runtime_error(systemError("cannot write " + path_));
    std::filesystem::remove(previous_);
    syncFolderOf(path_);
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd_ < 0) throw std::runtime_error(systemError("cannot open " + path_));
    nextFileAt_ = now + keepSeconds_;
}

std::vector<SignatureLog::Entry> SignatureLog::takeLoaded() {
    return std::exchange(loaded_, {});
}

std::optional<std::string> SignatureLog::failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

void SignatureLog::append(const std::string& signature, std::int64_t expiresAt, std::int64_t now,
                          bool durable) {
    std::unique_lock lock(mutex_);
    // While the disk refuses writes, lines of reads are dropped beyond a bound; a replayed read changes
    // nothing.
    if (!durable && waiting_.size() > kMostWaitingBytes) return;
    waiting_ += std::to_string(expiresAt) + ' ' + signature + '\n';
    const std::uint64_t line = ++queued_;
    if (!writing_) writeWaiting(lock, now);
    if (!durable) return;
    written_.wait(lock, [&] { return writtenUpTo_ >= line || (!writing_ && failure_); });
    if (writtenUpTo_ < line) throw DatabaseError("replay guard: " + *failure_);
    syncUpTo(lock, line);
}

// Writes what waits, and what arrives meanwhile, until nothing waits or the disk refuses.
void SignatureLog::writeWaiting(std::unique_lock<std::mutex>& lock, std::int64_t now) {
    writing_ = true;
    while (!waiting_.empty()) {
        if (now >= nextFileAt_) {
            lock.unlock();
            startNextFile(now);
            lock.lock();
        }
        std::string lines = std::exchange(waiting_, {});
        const std::uint64_t upTo = queued_;
        lock.unlock();
        const bool written = writeWhole(fd_, lines);
        const std::string error = written ? "" : systemError("cannot write " + path_);
        lock.lock();
        if (!written) {
            failure_ = error;
            waiting_.insert(0, lines);
            break;
        }
        writtenUpTo_ = upTo;
        failure_.reset();
    }
    writing_ = false;
    written_.notify_all();
}

// Every line of the file was written within the last period: it becomes the previous file, and the
// one before it, all out of its time, goes.
void SignatureLog::startNextFile(std::int64_t now) {
    std::lock_guard syncing(syncMutex_);
    ::fdatasync(fd_);
    const int next =
        ::open((path_ + ".new").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    if (next < 0) return;
    if (::rename(path_.c_str(), previous_.c_str()) != 0 ||
        ::rename((path_ + ".new").c_str(), path_.c_str()) != 0) {
        ::close(next);
        return;
    }
    syncFolderOf(path_);
    std::lock_guard lock(mutex_);
    ::close(fd_);
    fd_ = next;
    syncedUpTo_ = writtenUpTo_;
    nextFileAt_ = now + keepSeconds_;
}

// Requests that wait for the disk together share one fdatasync.
void SignatureLog::syncUpTo(std::unique_lock<std::mutex>& lock, std::uint64_t line) {
    if (syncedUpTo_ >= line) return;
    lock.unlock();
    std::lock_guard syncing(syncMutex_);
    lock.lock();
    if (syncedUpTo_ >= line) return;
    const std::uint64_t upTo = writtenUpTo_;
    const int fd = fd_;
    lock.unlock();
    const bool synced = ::fdatasync(fd) == 0;
    const std::string error = synced ? "" : systemError("cannot sync " + path_);
    lock.lock();
    if (!synced) {
        failure_ = error;
        throw DatabaseError("replay guard: " + error);
    }
    syncedUpTo_ = std::max(syncedUpTo_, upTo);
}

}  // namespace tolvar::server
