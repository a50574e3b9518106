/*
 * Answers the two operator paths, health and metrics. Each handler returns false without touching
 * the response or the outcome when the request is not its own, so the caller can go on to another
 * route; on true both are filled in.
 */
#include "OperatorRoutes.h"

namespace tolvar::server {

bool isLoopbackAddress(const std::string& address) {
    return address.rfind("127.", 0) == 0 || address == "::1" || address.rfind("::ffff:127.", 0) == 0;
}

bool answerHealthCheck(const HttpRequest& request, HttpResponse& response, ServerContext& context,
                       RequestOutcome& outcome) {
    if (request.path != "/healthz") return false;
    outcome.endpoint = request.path;
    // Draining is tested before the stores, so a draining service answers 503 even when its stores
    // are healthy.
    if (context.draining()) {
        response.status = 503;
        response.setContent("draining\n", "text/plain; charset=utf-8");
        outcome.status = "draining";
        return true;
    }
    const std::string problems = context.health().problems();
    const bool healthy = problems.empty();
    response.status = healthy ? 200 : 503;
    response.setContent(healthy ? "ok\n" : problems, "text/plain; charset=utf-8");
    outcome.status = healthy ? "healthy" : "store_unreachable";
    return true;
}

bool answerMetrics(const HttpRequest& request, HttpResponse& response, ServerContext& context,
                   RequestOutcome& outcome) {
    if (request.path != "/metrics") return false;
    if (!context.config().openMetrics && !isLoopbackAddress(request.remoteAddress)) return false;
    outcome.endpoint = request.path;
    outcome.status = "metrics";
    response.setContent(context.metrics().prometheusText(), "text/plain; version=0.0.4; charset=utf-8");
    return true;
}

}  // namespace tolvar::server
