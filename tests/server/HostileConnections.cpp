#include "HostileConnections.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace tolvar::testing {
namespace {

// A request head that never ends: after the request line, one header line after the other.
char headByte(std::size_t index) {
    static const std::string start =
        "GET /checkVersion.bl?platform=2 HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: ";
    return index < start.size() ? start[index] : 'a';
}

// True while the peer has neither closed nor reset the connection.
bool peerKeepsOpen(int socket) {
    pollfd waiting{socket, POLLIN, 0};
    if (::poll(&waiting, 1, 0) == 0) return true;
    if (waiting.revents & (POLLERR | POLLHUP)) return false;
    char byte;
    const ssize_t read = ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    // Anything the service sends to a client that has not finished its request is its goodbye.
    return read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

void setTimeouts(int socket, std::chrono::milliseconds limit) {
    timeval tv{static_cast<time_t>(limit.count() / 1000),
               static_cast<suseconds_t>(limit.count() % 1000 * 1000)};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

}  // namespace

HostileConnections::HostileConnections(int port) : port_(port), context_(SSL_CTX_new(TLS_client_method())) {
    if (!context_) throw std::runtime_error("no TLS client context");
    SSL_CTX_set_verify(context_, SSL_VERIFY_NONE, nullptr);
    // TLS 1.2 without tickets: nothing arrives after the handshake but the service's goodbye.
    SSL_CTX_set_max_proto_version(context_, TLS1_2_VERSION);
    SSL_CTX_set_options(context_, SSL_OP_NO_TICKET);
}

HostileConnections::~HostileConnections() {
    stopping_ = true;
    if (dripper_.joinable()) dripper_.join();
    for (const Dripping& connection : dripping_) {
        SSL_free(connection.tls);
        ::close(connection.socket);
    }
    for (const int socket : idle_)
        ::close(socket);
    SSL_CTX_free(context_);
}

int HostileConnections::connectFrom(const std::string& source) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0) return -1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, source.c_str(), &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(port_));
    ::inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    if (::bind(socket, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(socket, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

int HostileConnections::openIdle(int count, const std::string& source) {
    int opened = 0;
    for (int i = 0; i < count; ++i) {
        const int socket = connectFrom(source);
        if (socket < 0) continue;
        idle_.push_back(socket);
        ++opened;
    }
    return opened;
}

int HostileConnections::openDripping(int count, const std::string& source, std::chrono::milliseconds interval,
                                     std::chrono::milliseconds handshakeLimit) {
    int opened = 0;
    for (int i = 0; i < count; ++i) {
        const int socket = connectFrom(source);
        if (socket < 0) continue;
        setTimeouts(socket, handshakeLimit);
        SSL* tls = SSL_new(context_);
        SSL_set_fd(tls, socket);
        if (SSL_connect(tls) != 1) {
            SSL_free(tls);
            ::close(socket);
            continue;
        }
        std::lock_guard lock(mutex_);
        dripping_.push_back({socket, tls});
        ++opened;
    }
    if (!dripper_.joinable()) dripper_ = std::thread([this, interval] { drip(interval); });
    return opened;
}

void HostileConnections::drip(std::chrono::milliseconds interval) {
    while (!stopping_) {
        {
            std::lock_guard lock(mutex_);
            for (Dripping& connection : dripping_) {
                if (!connection.open) continue;
                const char byte = headByte(connection.sent);
                connection.open =
                    peerKeepsOpen(connection.socket) && SSL_write(connection.tls, &byte, 1) == 1;
                ++connection.sent;
            }
        }
        for (auto waited = std::chrono::milliseconds(0); waited < interval && !stopping_;
             waited += std::chrono::milliseconds(20))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int HostileConnections::stillOpen() {
    int open = 0;
    for (const int socket : idle_)
        open += peerKeepsOpen(socket) ? 1 : 0;
    std::lock_guard lock(mutex_);
    for (const Dripping& connection : dripping_)
        open += connection.open && peerKeepsOpen(connection.socket) ? 1 : 0;
    return open;
}

}  // namespace tolvar::testing
