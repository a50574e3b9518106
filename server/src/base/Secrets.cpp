#include "Secrets.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "Crypto.h"

namespace tolvar::server {
namespace {

std::string readSecret(const std::string& path) {
    std::ifstream existing(path);
    if (!existing) return {};
    std::ostringstream content;
    content << existing.rdbuf();
    std::string secret = content.str();
    return secret.size() == 64 ? secret : std::string();
}

}  // namespace

std::string loadOrCreateSecret(const std::string& path) {
    if (std::string secret = readSecret(path); !secret.empty()) return secret;
    const std::string secret = randomHex(32);
    std::vector<char> temporary(path.begin(), path.end());
    for (const char ch : std::string(".XXXXXX"))
        temporary.push_back(ch);
    temporary.push_back('\0');
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) throw std::runtime_error("cannot write a temporary file beside " + path);
    const bool written =
        ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(temporary.data());
        throw std::runtime_error("cannot store " + path);
    }
    // Instances starting together on one data folder: the first link wins, the others read it.
    if (::link(temporary.data(), path.c_str()) == 0) {
        ::unlink(temporary.data());
        return secret;
    }
    if (errno == EEXIST) {
        if (std::string stored = readSecret(path); !stored.empty()) {
            ::unlink(temporary.data());
            return stored;
        }
    }
    // A damaged file, or a file system without hard links: replace it.
    if (std::rename(temporary.data(), path.c_str()) != 0) {
        ::unlink(temporary.data());
        throw std::runtime_error("cannot store " + path);
    }
    return secret;
}

}  // namespace tolvar::server
