#pragma once

#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tolvar::testing {

// Connections an attacker holds open against one listener on 127.0.0.1: idle ones that never send a
// byte, and TLS ones that finish the handshake and then send their request head one byte at a time.
// Each comes from the loopback address given (127.0.0.2, ...), as from a machine of its own. Several
// threads may open TLS connections at once.
class HostileConnections {
  public:
    explicit HostileConnections(int port);
    ~HostileConnections();
    HostileConnections(const HostileConnections&) = delete;
    HostileConnections& operator=(const HostileConnections&) = delete;

    // Returns how many connected.
    int openIdle(int count, const std::string& source);
    // Returns how many finished the TLS handshake; they send nothing after it.
    int openHandshaken(int count, const std::string& source);
    // Returns how many connected; they drip their request head over plain TCP every `interval`.
    int openPlainDripping(int count, const std::string& source, std::chrono::milliseconds interval);
    // Returns how many finished the handshake within `handshakeLimit`; they drip every `interval`.
    int openDripping(int count, const std::string& source, std::chrono::milliseconds interval,
                     std::chrono::milliseconds handshakeLimit = std::chrono::seconds(5));
    // How many connections, idle or dripping, the service still keeps open.
    int stillOpen();

  private:
    struct Dripping {
        int socket;
        SSL* tls;  // null for plain TCP
        std::size_t sent = 0;
        bool open = true;
        bool drips = true;
    };
    int connectFrom(const std::string& source);
    // Connects and shakes hands; -1 when either fails.
    int handshakenFrom(const std::string& source, std::chrono::milliseconds handshakeLimit, SSL*& tls);
    void drip(std::chrono::milliseconds interval);
    void keepDripping(std::chrono::milliseconds interval);

    int port_;
    SSL_CTX* context_;
    std::vector<int> idle_;
    std::mutex mutex_;
    std::vector<Dripping> dripping_;
    std::atomic<bool> stopping_{false};
    std::thread dripper_;
};

// One connection that sends a test's bytes exactly as given, over TLS (the API listener) or plain TCP
// (the web one), and reads what the service answers.
class RawConnection {
  public:
    RawConnection(int port, bool tls);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // False when the service closed the connection or took nothing for 5 s.
    bool send(const std::string& bytes);
    // Sends `tail` again and again until the service answers or closes, or `limit` bytes are sent.
    void sendUntilAnswered(const std::string& tail, std::size_t limit);
    // The answer: its head and as much body as its Content-Length says, or what came before the service
    // closed; empty when nothing came within 5 s.
    std::string answer();
    // True when the service closes the connection within `wait` (after the answer it sent).
    bool closedWithin(std::chrono::milliseconds wait);

  private:
    bool readable(std::chrono::milliseconds wait) const;
    // Appends what arrives within `wait` to `received_`; false once the service has closed.
    bool receive(std::chrono::milliseconds wait);

    int socket_ = -1;
    SSL_CTX* context_ = nullptr;
    SSL* tls_ = nullptr;
    std::string received_;
    bool closed_ = false;
};

}  // namespace tolvar::testing
