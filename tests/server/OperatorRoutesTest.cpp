/*
 * Calls answerMetrics directly, with no listener, for several caller addresses, and checks both
 * its verdict and the body it writes.
 */
#include <gtest/gtest.h>

#include "OperatorRoutes.h"

namespace tolvar::server {
namespace {

// Who may read /metrics: loopback callers, and anyone once the operator opens it.
TEST(OperatorRoutesTest, MetricsAreForLoopbackCallersUnlessOpened) {
    const struct {
        const char* caller;
        bool open;
        bool answered;
    } cases[] = {
        {"127.0.0.1", false, true}, {"127.3.4.5", false, true},        {"::1", false, true},
        {"10.0.0.8", false, false}, {"::ffff:10.0.0.8", false, false}, {"128.0.0.1", false, false},
        {"10.0.0.8", true, true},
    };
    for (const auto& c : cases) {
        ServerConfig config;
        config.openMetrics = c.open;
        ServerContext context(config, "code-key", "provider-key");
        HttpRequest request;
        request.path = "/metrics";
        request.remoteAddress = c.caller;
        HttpResponse response;
        RequestOutcome outcome;
        EXPECT_EQ(answerMetrics(request, response, context, outcome), c.answered)
            << c.caller << " " << c.open;
        // The body is checked as well, so a refusal that still wrote the metrics would fail.
        EXPECT_EQ(response.body.find("tolvar_requests_total") != std::string::npos, c.answered) << c.caller;
    }
}

}  // namespace
}  // namespace tolvar::server
