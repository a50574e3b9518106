#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

enum class HttpSendMode {
    Immediate,  // started at once, alongside any others
    Queued,     // one shared queue: started after every earlier queued request has ended
};

// What a transport needs to carry one GET request; a copy, so workers never touch the request object.
struct HttpTransfer {
    std::uint64_t id = 0;
    std::string url;
    std::string tag;
    HttpSendMode mode = HttpSendMode::Immediate;
};

// How a transfer ended. statusCode is 0 when no HTTP answer arrived; error is empty when one did.
struct HttpResult {
    int statusCode = 0;
    std::string body;
    std::string error;
};

// Hands the result back to the client; callable once, from any thread.
using HttpFinish = std::function<void(HttpResult)>;

// Carries requests to a server and back. start() is called on the main thread as each request is
// sent; the transport honours the send mode and calls `finish` exactly once per transfer, also
// when it is destroyed with transfers still waiting.
class HttpTransport {
  public:
    virtual ~HttpTransport() = default;
    virtual void start(const HttpTransfer& transfer, HttpFinish finish) = 0;
};

}  // namespace engine
