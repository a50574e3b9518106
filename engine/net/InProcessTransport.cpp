/*
 * Holds sent requests in memory until the caller decides their outcome. start() files each one in
 * history_, which only grows, and in waiting_, from which complete() removes it; the answer() and
 * fail() overloads all end in complete().
 */
#include "engine/net/InProcessTransport.h"

namespace engine {

void InProcessTransport::start(const HttpTransfer& transfer, HttpFinish finish) {
    Sent sent{transfer.url, transfer.tag, transfer.mode};
    history_.push_back(sent);
    waiting_.push_back({std::move(sent), std::move(finish)});
}

std::vector<InProcessTransport::Sent> InProcessTransport::pending() const {
    std::vector<Sent> list;
    list.reserve(waiting_.size());
    for (const Waiting& w : waiting_)
        list.push_back(w.sent);
    return list;
}

std::size_t InProcessTransport::indexOf(const std::string& urlPart) const {
    for (std::size_t i = 0; i < waiting_.size(); ++i) {
        if (waiting_[i].sent.url.find(urlPart) != std::string::npos) return i;
    }
    // The size stands for "not found": complete() rejects it as out of range, so callers need no
    // check of their own.
    return waiting_.size();
}

bool InProcessTransport::complete(std::size_t index, HttpResult result) {
    if (index >= waiting_.size()) return false;
    // The callback is moved out and its entry erased before the call, since it could start another
    // request and reallocate waiting_. Later entries move down one place.
    HttpFinish finish = std::move(waiting_[index].finish);
    waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(index));
    finish(std::move(result));
    return true;
}

bool InProcessTransport::answer(std::size_t index, int statusCode, std::string body) {
    return complete(index, {statusCode, std::move(body), {}});
}

bool InProcessTransport::answer(const std::string& urlPart, int statusCode, std::string body) {
    return complete(indexOf(urlPart), {statusCode, std::move(body), {}});
}

bool InProcessTransport::fail(std::size_t index, std::string error) {
    return complete(index, {0, {}, std::move(error)});
}

bool InProcessTransport::fail(const std::string& urlPart, std::string error) {
    return complete(indexOf(urlPart), {0, {}, std::move(error)});
}

}  // namespace engine
