/*
 * Tracks each request from sending to completion. start() files the request under a fresh id and
 * gives the transport a callback that may run on any thread; it posts the result to the main
 * thread, where finish() looks the id up and runs the completion. refuse() joins the same path
 * without a transport. Removing an id from unfinished_ is what cancels a completion.
 */
#include "engine/net/HttpClient.h"

#include "engine/net/CurlTransport.h"
#include "engine/net/HttpResponse.h"
#include "engine/time/Scheduler.h"

namespace engine {

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : self_(std::make_shared<HttpClient*>(this)) {
    // Created first, the scheduler outlives the shared client at exit, when transports post
    // the failures of transfers they drop.
    Scheduler::shared();
}

HttpClient::~HttpClient() {
    // The token goes first, so failures reported while the transport is torn down find it expired
    // and never reach this object.
    self_.reset();
    transport_.reset();
}

void HttpClient::setTransport(std::shared_ptr<HttpTransport> transport) {
    transport_ = std::move(transport);
}

const std::shared_ptr<HttpTransport>& HttpClient::transport() {
    if (!transport_) transport_ = std::make_shared<CurlTransport>(CurlSettings{});
    return transport_;
}

void HttpClient::sendImmediate(HttpRequest* request) {
    start(request, HttpSendMode::Immediate);
}

void HttpClient::send(HttpRequest* request) {
    start(request, HttpSendMode::Queued);
}

void HttpClient::start(HttpRequest* request, HttpSendMode mode) {
    if (request == nullptr) return;
    // The callbacks carry this id rather than a pointer, so a late result cannot touch a request
    // that was dropped meanwhile.
    const std::uint64_t id = nextId_++;
    unfinished_.emplace(id, Retained<HttpRequest>(request));
    HttpTransfer transfer{id, request->url(), request->tag(), mode};
    std::weak_ptr<HttpClient*> client = self_;
    transport()->start(transfer, [client, id](HttpResult result) {
        Scheduler::shared().performOnMainThread([client, id, result = std::move(result)]() mutable {
            if (const auto alive = client.lock()) (*alive)->finish(id, std::move(result));
        });
    });
}

void HttpClient::refuse(HttpRequest* request, std::string why) {
    if (request == nullptr) return;
    const std::uint64_t id = nextId_++;
    unfinished_.emplace(id, Retained<HttpRequest>(request));
    std::weak_ptr<HttpClient*> client = self_;
    Scheduler::shared().performOnMainThread([client, id, why = std::move(why)]() mutable {
        if (const auto alive = client.lock()) (*alive)->finish(id, HttpResult{0, {}, std::move(why)});
    });
}

void HttpClient::finish(std::uint64_t id, HttpResult result) {
    const auto it = unfinished_.find(id);
    // The id is missing when cancelAll() removed the request before its result was delivered.
    if (it == unfinished_.end()) return;
    // The entry leaves the map before the callback runs, because the callback may send or cancel
    // requests and so change the map.
    Retained<HttpRequest> request = std::move(it->second);
    unfinished_.erase(it);
    HttpResponse response(request.get(), std::move(result));
    // A copy: the callback may replace the request's completion or drop the last reference to it.
    const HttpCompletion completion = request->completion();
    if (completion) completion(*this, response);
}

void HttpClient::cancelAll(const void* owner) {
    // Owners are compared by address only, so a null `owner` matches the requests that never had
    // one set.
    std::erase_if(unfinished_, [owner](const auto& entry) { return entry.second->owner() == owner; });
}

}  // namespace engine
