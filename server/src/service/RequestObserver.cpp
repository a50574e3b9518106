/*
 * Wraps a listener's handler so that a request is counted, timed and logged even when the handler
 * throws a standard exception. The handler fills the response and an outcome; the wrapper turns an
 * exception into a 503 or 500, then gives the same status label to the metrics and the access log.
 * The returned closure holds the context by reference, so the context must outlive it.
 */
#include "RequestObserver.h"

#include <chrono>

namespace tolvar::server {
namespace {

// Counts a request as under way from its arrival to its answer.
class UnderWay {
  public:
    explicit UnderWay(std::atomic<int>& count) : count_(count) { ++count_; }
    ~UnderWay() { --count_; }
    UnderWay(const UnderWay&) = delete;
    UnderWay& operator=(const UnderWay&) = delete;

  private:
    std::atomic<int>& count_;
};

}  // namespace

HttpHandler observe(ServerContext& context, std::string listener, ObservedHandler handler) {
    return [&context, listener = std::move(listener), handler = std::move(handler)](
               const HttpRequest& request, HttpResponse& response) {
        // Named, so that it lives to the end of the call: the count drops only after the access
        // line is written, or when an exception leaves.
        const UnderWay underWay(context.requestsUnderWay());
        const auto start = std::chrono::steady_clock::now();
        RequestOutcome outcome;
        try {
            // StoreUnavailable is a std::exception too, so its catch must stay first, or it would
            // be answered 500.
            handler(request, response, outcome);
        } catch (const StoreUnavailable& error) {
            // Not a fault of the service: the client may try again, here or at another instance.
            context.metrics().countStoreError();
            context.log().line("store unavailable in " + request.path + ": " + error.what());
            // Drops whatever the handler had put into the response before it threw.
            response = HttpResponse();
            response.status = 503;
            response.setContent("store unavailable, try again later\n", "text/plain; charset=utf-8");
            outcome.status = "store_unavailable";
        } catch (const std::exception& error) {
            if (dynamic_cast<const DatabaseError*>(&error)) context.metrics().countStoreError();
            context.log().line("error in " + request.path + ": " + error.what());
            response = HttpResponse();
            response.status = 500;
            outcome.status = "server_error";
        }
        const auto micros =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                .count();
        // A handler that names no status is labelled with the HTTP code, such as "404".
        if (outcome.status.empty()) outcome.status = std::to_string(response.status);
        context.metrics().countRequest(listener, outcome.endpoint, outcome.status, micros);
        context.log().access(request.method + " " + request.path + " " + outcome.status + " " +
                             std::to_string(response.status) + " " + std::to_string(micros) + "us " +
                             listener + " instance=" + context.config().instance);
    };
}

}  // namespace tolvar::server
