/*
 * Writes a file by way of a temporary beside it, in a fixed order: create under an unused name,
 * write, sync, close, rename, sync the folder. The data is synced before the rename because the
 * new name must not reach the disk ahead of its bytes. The process id in the temporary's name
 * links writing to cleanup: removeStaleTemporaries reads it back and deletes only files whose
 * process is gone.
 */
#include "engine/store/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr int kTempNameAttempts = 64;

std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}

AtomicWriteInterruption& hookSlot() {
    static AtomicWriteInterruption hook;
    return hook;
}

// Gives a folder that can be opened as it is: "a/b.xml" yields "a", "b.xml" yields "." and
// "/b.xml" yields "/".
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

constexpr const char* kTempMark = ".tmp-";

// The process id in a temporary file's name ("<name>.tmp-<pid>-<n>"), or -1 when it is not one.
long tempOwner(const std::string& fileName, const std::string& baseName) {
    const std::string prefix = baseName + kTempMark;
    if (fileName.rfind(prefix, 0) != 0) return -1;
    const std::string rest = fileName.substr(prefix.size());
    // For the base name "settings.xml", the file "settings.xml.tmp-412-3" leaves "412-3" here and
    // yields 412; "412-" or "412-3a" yields -1, so a file that only looks similar is kept.
    const auto dash = rest.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == rest.size()) return -1;
    for (std::size_t i = 0; i < rest.size(); ++i)
        if (i != dash && (rest[i] < '0' || rest[i] > '9')) return -1;
    return std::stol(rest.substr(0, dash));
}

// Signal 0 only checks that the process exists; EPERM means it does but may not be signalled, so
// it still counts as running.
bool processRunning(long pid) {
    return pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::string tempPathFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + kTempMark + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The rename is durable only once the folder entry itself reaches the disk.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool interruptedBeforeRename(const std::string& tempPath) {
    std::lock_guard lock(hookMutex());
    // The hook runs with the mutex held, so it must not call setAtomicWriteInterruption, which
    // locks the same mutex.
    return hookSlot() && !hookSlot()(tempPath);
}

}  // namespace

void removeStaleTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string baseName = fs::path(path).filename().string();
    std::error_code error;
    for (fs::directory_iterator it(folderOf(path), error), end; !error && it != end; it.increment(error)) {
        const long owner = tempOwner(it->path().filename().string(), baseName);
        // Besides -1, this keeps a parsed 0 away from kill, where it would mean the caller's own
        // process group.
        if (owner <= 0 || processRunning(owner)) continue;
        std::error_code ignored;
        if (fs::remove(it->path(), ignored)) logLine("removed the stale %s", it->path().c_str());
    }
}

bool writeFileAtomically(const std::string& path, std::string_view data) {
    // A crashed earlier run (whose process id came back) may have left a temp file of the same name.
    std::string tempPath;
    int fd = -1;
    for (int attempt = 0; attempt < kTempNameAttempts && fd < 0; ++attempt) {
        tempPath = tempPathFor(path);
        // O_EXCL refuses an existing file, and the next attempt then takes the next counter value.
        // The file created here becomes `path`, so its 0600 mode does too.
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // Another name helps only against a clash; a missing folder, for one, would fail again.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        logLine("cannot create %s: %s", tempPath.c_str(), std::strerror(errno));
        return false;
    }
    const bool complete = writeAll(fd, data) && ::fsync(fd) == 0;
    // close can overwrite errno, so the cause of a failed write or sync is kept first.
    const int savedErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!complete || !closed) {
        logLine("cannot write %s: %s", tempPath.c_str(), std::strerror(complete ? errno : savedErrno));
        ::unlink(tempPath.c_str());
        return false;
    }
    if (interruptedBeforeRename(tempPath)) return false;
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        logLine("cannot replace %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(tempPath.c_str());
        return false;
    }
    syncFolder(folderOf(path));
    return true;
}

void setAtomicWriteInterruption(AtomicWriteInterruption hook) {
    std::lock_guard lock(hookMutex());
    hookSlot() = std::move(hook);
}

}  // namespace engine
