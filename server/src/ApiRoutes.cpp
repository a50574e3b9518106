/*
 * Answers the server's HTTP requests. GET goes to the router's endpoints first, then to the test
 * hooks; POST accepts only the payment notice. The answer functions fill the response and return a
 * short status text, which the route handlers log with the path and the time taken. A signed
 * request is parsed, checked and dispatched, and a refusal or an exception on that way is also
 * answered with an envelope.
 */
#include "ApiRoutes.h"

#include <chrono>
#include <cstdio>

#include "PaymentOrders.h"
#include "TestHooks.h"
#include "TextMembers.h"

namespace tolvar::server {
namespace {

constexpr const char* kJson = "application/json; charset=utf-8";

// Uses the steady clock, so a change of the system time cannot distort the figure; 12.34 ms reads
// "12.3ms".
std::string elapsedMs(std::chrono::steady_clock::time_point start) {
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    char text[32];
    std::snprintf(text, sizeof text, "%.1fms", ms);
    return text;
}

// The errorMsg is the same for each failure; the kind shows only in the code and the status word.
Reply refusedAuth(AuthFailure failure) {
    Reply reply;
    reply.code = envelopeCode(failure);
    reply.statusWord = describe(failure);
    reply.set("errorMsg", "请求校验失败");
    return reply;
}

std::string answerPaymentNotice(const HttpRequest& request, HttpResponse& response, ServerContext& context) {
    TextMembers notice = readTextMembers(request.body);
    if (notice.outcome == TextMembers::Outcome::TooDeep) {
        response.status = 400;
        return "body_too_deep";
    }
    const PaymentFields& fields = notice.fields;
    // A notice without fields is rejected before a connection is leased. The lambda leases inside
    // itself, so each run gets its own lease, held until applyPaymentNotice returns.
    const NoticeResult result = fields.empty() ? NoticeResult::BadSignature : retryOnConflict([&] {
        return applyPaymentNotice(context, *context.connections().lease(), fields, context.clock().now());
    });
    // A repeat of a notice already credited gets the same "0000" as the first. The HTTP status is
    // left alone in both cases, so the verdict is in ret_code.
    const bool accepted = result == NoticeResult::Credited || result == NoticeResult::AlreadyCredited;
    response.setContent(accepted ? R"({"ret_code":"0000","ret_msg":"交易成功"})"
                                 : R"({"ret_code":"9999","ret_msg":"通知校验失败"})",
                        kJson);
    return accepted ? "notice_accepted" : "notice_rejected";
}

}  // namespace

std::string answerSignedRequest(const HttpRequest& request, HttpResponse& response, ServerContext& context,
                                const Router& router) {
    // Parsed from the raw target: the library's own parameter list drops repeated pairs.
    const auto parsed = parseQuery(request.target);
    Reply reply;
    try {
        if (!parsed) {
            reply = refusedAuth(AuthFailure::Malformed);
        } else {
            // One leased connection serves both the check and the endpoint, which runs only when
            // checkRequest returned no failure.
            auto db = context.connections().lease();
            if (const auto failure = retryOnConflict([&] {
                    return checkRequest(*parsed, context.config().signingKey, std::time(nullptr),
                                        ServerContext::kRequestWindowSeconds, context.replayGuard(), *db);
                }))
                reply = refusedAuth(*failure);
            else
                reply = router.dispatch(request.path, *parsed, context, *db);
        }
    } catch (const std::exception& error) {
        context.log().line("error in " + request.path + ": " + error.what());
        // Starts from an empty reply so that nothing set before the exception reaches the client;
        // the exception's text goes to the log only. The 500 is the envelope's code, not the HTTP
        // status.
        reply = Reply();
        reply.code = 500;
        reply.statusWord = "server_error";
        reply.set("errorMsg", "服务繁忙，请稍后重试");
    }
    response.setContent(writeEnvelope(reply, context.config().signingKey), kJson);
    return reply.statusWord.empty() ? std::to_string(reply.code) : reply.statusWord;
}

// The handlers hold references to the context and the router, so both must outlive the returned
// routes.
HttpRoutes apiRoutes(ServerContext& context, const Router& router) {
    HttpRoutes routes;
    routes.get = [&](const HttpRequest& request, HttpResponse& response) {
        const auto start = std::chrono::steady_clock::now();
        std::string status;
        // Router paths are tested first, so a test hook cannot take over an endpoint's path.
        if (router.knows(request.path)) {
            status = answerSignedRequest(request, response, context, router);
        } else if (!answerTestHook(request, response, context, status)) {
            response.status = 404;
            status = "not_found";
        }
        context.log().line("GET " + request.path + " " + status + " " + elapsedMs(start));
    };
    routes.post = [&](const HttpRequest& request, HttpResponse& response) {
        const auto start = std::chrono::steady_clock::now();
        std::string status;
        if (request.path == "/payNotice.bl") {
            status = answerPaymentNotice(request, response, context);
        } else {
            response.status = 404;
            status = "not_found";
        }
        context.log().line("POST " + request.path + " " + status + " " + elapsedMs(start));
    };
    return routes;
}

}  // namespace tolvar::server
