#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace engine {

// A transport for tests: nothing leaves the process. Every request is recorded the moment it is
// sent, in either mode, and waits until the test answers or fails it; the client then delivers
// the outcome on the next frame. Main thread only.
class InProcessTransport : public HttpTransport {
  public:
    struct Sent {
        std::string url;
        std::string tag;
        HttpSendMode mode = HttpSendMode::Immediate;
    };

    void start(const HttpTransfer& transfer, HttpFinish finish) override;

    // Requests sent and not yet answered or failed, oldest first.
    std::vector<Sent> pending() const;
    // Every request ever sent, oldest first.
    const std::vector<Sent>& history() const { return history_; }

    // Each returns false when there is no such pending request. A pending request is picked by its
    // place in pending(), or as the oldest whose URL contains `urlPart`.
    bool answer(std::size_t index, int statusCode, std::string body);
    bool answer(const std::string& urlPart, int statusCode, std::string body);
    bool fail(std::size_t index, std::string error);
    bool fail(const std::string& urlPart, std::string error);

  private:
    struct Waiting {
        Sent sent;
        HttpFinish finish;
    };
    bool complete(std::size_t index, HttpResult result);
    std::size_t indexOf(const std::string& urlPart) const;

    std::vector<Waiting> waiting_;
    std::vector<Sent> history_;
};

}  // namespace engine
