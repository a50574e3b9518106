/*
 * Reads and writes whole files and settles the app's writable folder. The folder is worked out
 * lazily: writablePath() picks a default if none is set and tries to create it until that
 * succeeds, and setWritablePath() starts this again for another folder. Writes go through
 * writeFileAtomically, and value maps are converted to and from XML on top of the same reading and
 * writing.
 */
#include "engine/store/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/store/AtomicFile.h"
#include "engine/store/ValueXml.h"

namespace engine {
namespace {

std::string withTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

std::string defaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative value is treated as unset, since the folder would then depend on the working
    // directory; the same goes for HOME.
    if (dataHome != nullptr && dataHome[0] == '/') return std::string(dataHome) + "/tolvar/";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share/tolvar/";
    return (std::filesystem::temp_directory_path() / "tolvar").string() + "/";
}

std::optional<std::string> readAll(int fd) {
    std::string data;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return data;
        if (got < 0) {
            if (errno == EINTR) continue;
            // Bytes read so far are dropped: a half-read file counts as unreadable.
            return std::nullopt;
        }
        data.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

Files& Files::shared() {
    static Files files;
    return files;
}

const std::string& Files::writablePath() {
    if (writablePath_.empty()) writablePath_ = defaultWritablePath();
    if (!writableReady_) {
        std::error_code error;
        std::filesystem::create_directories(writablePath_, error);
        if (error) logLine("cannot create %s: %s", writablePath_.c_str(), error.message().c_str());
        // Stays false after a failure, so the next call tries again; the path is returned either
        // way.
        writableReady_ = !error;
    }
    return writablePath_;
}

void Files::setWritablePath(const std::string& path) {
    writablePath_ = withTrailingSlash(path);
    writableReady_ = false;
}

bool Files::exists(const std::string& path) const {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::optional<std::string> Files::readString(const std::string& path) const {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> data;
    // A folder can be opened read-only too, so the type is checked first. Asking the descriptor
    // instead of the path makes sure that the file checked is the file read.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) data = readAll(fd);
    ::close(fd);
    return data;
}

bool Files::writeString(const std::string& path, const std::string& data) const {
    return writeFileAtomically(path, data);
}

ValueMap Files::readValueMap(const std::string& path) const {
    const std::optional<std::string> xml = readString(path);
    if (!xml) return {};
    return valueMapFromXml(*xml);
}

bool Files::writeValueMap(const ValueMap& map, const std::string& path) const {
    return writeFileAtomically(path, valueMapToXml(map));
}

}  // namespace engine
