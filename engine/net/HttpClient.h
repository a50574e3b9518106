#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/Retained.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpTransport.h"

namespace engine {

// Sends GET requests through a transport and runs each request's completion on the main thread,
// at the start of the frame after the transfer ended (through Scheduler::performOnMainThread).
// Every sent request gets exactly one completion unless its owner cancels it first. Main thread
// only; completions queued by a client that has since been destroyed are dropped.
class HttpClient {
  public:
    static HttpClient& shared();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Requests sent from now on go through `transport`; those already sent finish where they are.
    void setTransport(std::shared_ptr<HttpTransport> transport);
    // The transport in use; a CurlTransport with default settings unless one was set.
    const std::shared_ptr<HttpTransport>& transport();

    // Starts the request on a worker at once.
    void sendImmediate(HttpRequest* request);
    // Appends the request to the client's one queue; queued requests run one at a time, in order.
    void send(HttpRequest* request);

    // Sends nothing: the request completes on the next frame as a failure without an answer, with
    // `why` as its error text, exactly as a transfer that could not be made would.
    void refuse(HttpRequest* request, std::string why);

    // Drops the completions of every unfinished request whose owner is `owner`, so an object that goes
    // away can never be called back. The transfers themselves still run to their end.
    void cancelAll(const void* owner);

  private:
    void start(HttpRequest* request, HttpSendMode mode);
    void finish(std::uint64_t id, HttpResult result);

    std::shared_ptr<HttpTransport> transport_;
    std::unordered_map<std::uint64_t, Retained<HttpRequest>> unfinished_;
    std::uint64_t nextId_ = 1;
    // Completions reach the client only through this token, so they are harmless once it is gone.
    std::shared_ptr<HttpClient*> self_;
};

}  // namespace engine
