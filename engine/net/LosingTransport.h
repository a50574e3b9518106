#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace engine {

// Carries every request through another transport, and can lose the answer to one after the server
// has acted on it: the transfer runs to its end, and the client is told it failed, as after a time-out
// or a connection dropped once the request was sent. For tests against a real server. The rules are
// set and read on the main thread.
class LosingTransport : public HttpTransport {
  public:
    // What a lost answer reports by default: curl's words for a transfer that outlasted its limit.
    static constexpr const char* kTimedOut = "Timeout was reached";

    explicit LosingTransport(std::shared_ptr<HttpTransport> inner);

    // The answer to the next request whose URL contains `urlPart` is lost, reported as `error`.
    void loseNextAnswer(std::string urlPart, std::string error = kTimedOut);
    // How many answers were lost so far.
    std::size_t lostAnswers() const { return lost_; }

    void start(const HttpTransfer& transfer, HttpFinish finish) override;

  private:
    struct Rule {
        std::string urlPart;
        std::string error;
    };

    std::shared_ptr<HttpTransport> inner_;
    std::vector<Rule> rules_;
    std::size_t lost_ = 0;
};

}  // namespace engine
