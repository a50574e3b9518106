#include "HostileConnections.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <stdexcept>
#include <utility>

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
        if (connection.tls) SSL_free(connection.tls);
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

int HostileConnections::handshakenFrom(const std::string& source, std::chrono::milliseconds handshakeLimit,
                                       SSL*& tls) {
    const int socket = connectFrom(source);
    if (socket < 0) return -1;
    setTimeouts(socket, handshakeLimit);
    tls = SSL_new(context_);
    SSL_set_fd(tls, socket);
    if (SSL_connect(tls) == 1) return socket;
    SSL_free(tls);
    ::close(socket);
    return -1;
}

int HostileConnections::openHandshaken(int count, const std::string& source) {
    int opened = 0;
    for (int i = 0; i < count; ++i) {
        SSL* tls = nullptr;
        const int socket = handshakenFrom(source, std::chrono::seconds(5), tls);
        if (socket < 0) continue;
        std::lock_guard lock(mutex_);
        dripping_.push_back({socket, tls, 0, true, false});
        ++opened;
    }
    return opened;
}

int HostileConnections::openDripping(int count, const std::string& source, std::chrono::milliseconds interval,
                                     std::chrono::milliseconds handshakeLimit) {
    int opened = 0;
    for (int i = 0; i < count; ++i) {
        SSL* tls = nullptr;
        const int socket = handshakenFrom(source, handshakeLimit, tls);
        if (socket < 0) continue;
        std::lock_guard lock(mutex_);
        dripping_.push_back({socket, tls});
        ++opened;
    }
    keepDripping(interval);
    return opened;
}

int HostileConnections::openPlainDripping(int count, const std::string& source,
                                          std::chrono::milliseconds interval) {
    int opened = 0;
    for (int i = 0; i < count; ++i) {
        const int socket = connectFrom(source);
        if (socket < 0) continue;
        std::lock_guard lock(mutex_);
        dripping_.push_back({socket, nullptr});
        ++opened;
    }
    keepDripping(interval);
    return opened;
}

void HostileConnections::keepDripping(std::chrono::milliseconds interval) {
    std::lock_guard lock(mutex_);
    if (!dripper_.joinable()) dripper_ = std::thread([this, interval] { drip(interval); });
}

void HostileConnections::drip(std::chrono::milliseconds interval) {
    while (!stopping_) {
        {
            std::lock_guard lock(mutex_);
            for (Dripping& connection : dripping_) {
                if (!connection.open || !connection.drips) continue;
                const char byte = headByte(connection.sent);
                connection.open = peerKeepsOpen(connection.socket) &&
                                  (connection.tls ? SSL_write(connection.tls, &byte, 1) == 1
                                                  : ::send(connection.socket, &byte, 1, MSG_NOSIGNAL) == 1);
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

RawConnection::RawConnection(int port, bool tls) {
    // A write to a connection the service has closed fails instead of ending the test.
    std::signal(SIGPIPE, SIG_IGN);
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    if (socket_ < 0 || ::connect(socket_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0)
        throw std::runtime_error("cannot connect to port " + std::to_string(port));
    setTimeouts(socket_, std::chrono::seconds(5));
    if (!tls) return;
    context_ = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_verify(context_, SSL_VERIFY_NONE, nullptr);
    SSL_CTX_set_max_proto_version(context_, TLS1_2_VERSION);
    SSL_CTX_set_options(context_, SSL_OP_NO_TICKET);
    tls_ = SSL_new(context_);
    SSL_set_fd(tls_, socket_);
    if (SSL_connect(tls_) != 1)
        throw std::runtime_error("no TLS handshake with port " + std::to_string(port));
}

RawConnection::~RawConnection() {
    if (tls_) SSL_free(tls_);
    if (context_) SSL_CTX_free(context_);
    if (socket_ >= 0) ::close(socket_);
}

bool RawConnection::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t wrote =
            tls_ ? SSL_write(tls_, bytes.data() + sent, static_cast<int>(bytes.size() - sent))
                 : ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0) return false;
        sent += static_cast<std::size_t>(wrote);
    }
    return true;
}

void RawConnection::sendUntilAnswered(const std::string& tail, std::size_t limit) {
    for (std::size_t sent = 0; sent < limit && !readable(std::chrono::milliseconds(0)); sent += tail.size())
        if (!send(tail)) return;
}

bool RawConnection::readable(std::chrono::milliseconds wait) const {
    if (tls_ && SSL_pending(tls_) > 0) return true;
    pollfd waiting{socket_, POLLIN, 0};
    return ::poll(&waiting, 1, static_cast<int>(wait.count())) > 0;
}

bool RawConnection::receive(std::chrono::milliseconds wait) {
    if (closed_ || !readable(wait)) return !closed_;
    char bytes[16384];
    const ssize_t read = tls_ ? SSL_read(tls_, bytes, sizeof bytes) : ::recv(socket_, bytes, sizeof bytes, 0);
    if (read <= 0) {
        closed_ = true;
        return false;
    }
    received_.append(bytes, static_cast<std::size_t>(read));
    return true;
}

std::string RawConnection::answer() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        const std::size_t headEnd = received_.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            const std::size_t length = received_.find("Content-Length: ");
            const std::size_t bodyBytes =
                length < headEnd ? std::stoul(received_.substr(length + std::strlen("Content-Length: "))) : 0;
            if (received_.size() >= headEnd + 4 + bodyBytes) {
                std::string whole = received_.substr(0, headEnd + 4 + bodyBytes);
                received_.erase(0, whole.size());
                return whole;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !receive(left)) return std::exchange(received_, "");
    }
}

bool RawConnection::closedWithin(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!closed_) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        receive(left);
    }
    return true;
}

}  // namespace tolvar::testing
