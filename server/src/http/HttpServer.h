#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "HttpMessages.h"

namespace tolvar::server {

// What one client may cost a listener. Connections wait for their bytes without holding a thread,
// so these bound time and memory, not the number of threads.
struct HttpLimits {
    std::chrono::milliseconds handshake{5000};   // from the accept to the end of the TLS handshake
    std::chrono::milliseconds request{10000};    // from a request's first byte (or the accept) to its last
    std::chrono::milliseconds keepAlive{30000};  // between one answer and the next request
    std::chrono::milliseconds answer{10000};     // to take an answer
    // The bytes of a head, and of a trailer or a chunk line (all are held whole before they are read).
    std::size_t headBytes = 16 * 1024;
    // In the head and a trailer together: each field is an allocation of its own.
    std::size_t headFields = 100;
    std::size_t bodyBytes = 64 * 1024;
    std::size_t connectionsPerAddress = 256;
    // At this many, the connection furthest behind with its request (or idle the longest) is closed to
    // make room; with every one being answered, the new one is refused.
    std::size_t connections = 4096;
};

// Where a listener writes why it ended a connection that faulted (one line each).
using HttpLog = std::function<void(const std::string&)>;

// An HTTP/1.1 listener on one address that multiplexes its connections over a few threads; the
// handlers run on those threads unless the routes place them on a pool of their own.
class HttpServer {
  public:
    HttpServer(HttpLimits limits, std::size_t threads);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Makes the listener HTTPS; false when the files are not a certificate and its key.
    bool useCertificate(const std::string& certFile, const std::string& keyFile);
    // The port bound (port 0 picks a free one), or -1.
    int bind(const std::string& address, int port);
    // `log` hears of the connections ended by a fault.
    void start(HttpRoutes routes, HttpLog log = {});
    // From now on every answer carries "Connection: close" (a draining instance hands its clients to
    // the others).
    void closeAfterEachAnswer();
    // Stops accepting, closes connections that wait for a request or are still sending one, lets the
    // requests under way be answered (with "Connection: close"), then ends the threads.
    void stop();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tolvar::server
