#pragma once

#include <functional>
#include <string>

#include "HttpMessages.h"
#include "ServerContext.h"

namespace tolvar::server {

// What a handler reports about the request it answered. `endpoint` is a name from a bounded set (a
// known path, or "other"), as metrics are labelled with it.
struct RequestOutcome {
    std::string endpoint = "other";
    std::string status;
};

using ObservedHandler = std::function<void(const HttpRequest&, HttpResponse&, RequestOutcome&)>;

// Every request of both listeners passes through here: its time, the access log line (method, path,
// status, microseconds, listener, instance; never the query, which carries credentials and numbers),
// the metrics, the count of requests under way, and the answer to a handler that failed (503 when
// the store did not answer in time, else 500).
HttpHandler observe(ServerContext& context, std::string listener, ObservedHandler handler);

}  // namespace tolvar::server
