#include "Secrets.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Crypto.h"

namespace tolvar::server {

std::string loadOrCreateSecret(const std::string& path) {
    if (std::ifstream existing(path); existing) {
        std::ostringstream content;
        content << existing.rdbuf();
        std::string secret = content.str();
        if (secret.size() == 64) return secret;
    }
    const std::string secret = randomHex(32);
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write " + temporary);
    const bool written =
        ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0)
        throw std::runtime_error("cannot store " + path);
    return secret;
}

}  // namespace tolvar::server
