/*
 * Hands requests to the inner transport; for one that matches a stored rule, the finish callback
 * is wrapped so the real result is dropped and status 0 with the rule's error is reported.
 */
#include "engine/net/LosingTransport.h"

#include <algorithm>
#include <utility>

namespace engine {

LosingTransport::LosingTransport(std::shared_ptr<HttpTransport> inner) : inner_(std::move(inner)) {}

void LosingTransport::loseNextAnswer(std::string urlPart, std::string error) {
    rules_.push_back({std::move(urlPart), std::move(error)});
}

void LosingTransport::start(const HttpTransfer& transfer, HttpFinish finish) {
    // The oldest matching rule wins, and each loses one answer.
    const auto rule = std::find_if(rules_.begin(), rules_.end(), [&](const Rule& r) {
        return transfer.url.find(r.urlPart) != std::string::npos;
    });
    if (rule == rules_.end()) {
        inner_->start(transfer, std::move(finish));
        return;
    }
    // Copied out first, because erasing the rule destroys its string.
    std::string error = rule->error;
    rules_.erase(rule);
    ++lost_;
    // The server still gets the whole request and answers it; only the answer goes missing.
    inner_->start(transfer, [finish = std::move(finish), error = std::move(error)](HttpResult) mutable {
        finish({0, {}, std::move(error)});
    });
}

}  // namespace engine
