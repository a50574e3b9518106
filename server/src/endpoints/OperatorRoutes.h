#pragma once

#include "RequestObserver.h"

namespace tolvar::server {

// "/healthz", on both listeners, for load balancers: 200 while every store a request needs answers
// and takes writes, 503 with what is wrong otherwise. It never waits on a store (see StoreHealth).
// False when the request is for another path.
bool answerHealthCheck(const HttpRequest& request, HttpResponse& response, ServerContext& context,
                       RequestOutcome& outcome);

// "/metrics" on the API listener, in the Prometheus text format. Only loopback callers get it unless
// the service was started with --open-metrics; others are answered as for an unknown path (false).
bool answerMetrics(const HttpRequest& request, HttpResponse& response, ServerContext& context,
                   RequestOutcome& outcome);

bool isLoopbackAddress(const std::string& address);

}  // namespace tolvar::server
