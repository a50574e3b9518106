#include "ApiRoutes.h"

#include "OperatorRoutes.h"
#include "PaymentOrders.h"
#include "RequestObserver.h"
#include "TestHooks.h"
#include "TextMembers.h"

namespace tolvar::server {
namespace {

constexpr const char* kJson = "application/json; charset=utf-8";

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
    context.health().requireAnswering();
    const NoticeResult result = fields.empty() ? NoticeResult::BadSignature : retryOnConflict([&] {
        return applyPaymentNotice(context, *context.connections().lease(), fields, context.clock().now());
    });
    const bool accepted = result == NoticeResult::Credited || result == NoticeResult::AlreadyCredited;
    response.setContent(accepted ? R"({"ret_code":"0000","ret_msg":"交易成功"})"
                                 : R"({"ret_code":"9999","ret_msg":"通知校验失败"})",
                        kJson);
    return accepted ? "notice_accepted" : "notice_rejected";
}

// The health check, the metrics and the test hooks; false for an unknown path.
bool answerUnsignedRoute(const HttpRequest& request, HttpResponse& response, ServerContext& context,
                         RequestOutcome& outcome) {
    if (answerHealthCheck(request, response, context, outcome) ||
        answerMetrics(request, response, context, outcome))
        return true;
    if (!answerTestHook(request, response, context, outcome.status)) return false;
    outcome.endpoint = request.path;
    return true;
}

}  // namespace

std::string answerSignedRequest(const HttpRequest& request, HttpResponse& response, ServerContext& context,
                                const Router& router) {
    // Parsed from the raw target: the library's own parameter list drops repeated pairs.
    const auto parsed = parseQuery(request.target);
    Reply reply;
    try {
        context.health().requireAnswering();
        if (!parsed) {
            reply = refusedAuth(AuthFailure::Malformed);
        } else {
            const bool durable = router.accessOf(request.path) != Access::Reads;
            auto connection = context.connections().lease();
            if (const auto failure = checkRequest(*parsed, context.config().signingKey, std::time(nullptr),
                                                  ServerContext::kRequestWindowSeconds, context.replayGuard(),
                                                  durable, &*connection)) {
                if (*failure == AuthFailure::Replayed) context.metrics().countReplayRefusal();
                reply = refusedAuth(*failure);
            } else {
                reply = router.dispatch(request.path, *parsed, context, *connection);
                // A read that ran no statement still has its signature to send.
                connection->sendPending();
            }
        }
    } catch (const ReplayedElsewhere&) {
        context.metrics().countReplayRefusal();
        reply = refusedAuth(AuthFailure::Replayed);
    } catch (const StoreUnavailable&) {
        throw;  // answered 503 by the observer, not with an envelope
    } catch (const std::exception& error) {
        if (dynamic_cast<const DatabaseError*>(&error)) context.metrics().countStoreError();
        context.log().line("error in " + request.path + ": " + error.what());
        reply = Reply();
        reply.code = 500;
        reply.statusWord = "server_error";
        reply.set("errorMsg", "服务繁忙，请稍后重试");
    }
    response.setContent(writeEnvelope(reply, context.config().signingKey), kJson);
    return reply.statusWord.empty() ? std::to_string(reply.code) : reply.statusWord;
}

HttpRoutes apiRoutes(ServerContext& context, const Router& router) {
    HttpRoutes routes;
    routes.get = observe(context, "api",
                         [&](const HttpRequest& request, HttpResponse& response, RequestOutcome& outcome) {
                             if (router.knows(request.path)) {
                                 outcome.endpoint = request.path;
                                 outcome.status = answerSignedRequest(request, response, context, router);
                             } else if (!answerUnsignedRoute(request, response, context, outcome)) {
                                 response.status = 404;
                                 outcome.status = "not_found";
                             }
                         });
    routes.placeOf = [&](const HttpRequest& request) -> WorkPool* {
        // While a store does not answer, a request that needs it is refused at once, here.
        if (!context.health().answering()) return nullptr;
        if (request.method == "POST") return context.storeWorkFor(true);
        if (router.knows(request.path)) {
            const Access access = router.accessOf(request.path);
            if (access == Access::ChangesByPassword) return &context.passwordWork();
            return context.storeWorkFor(access == Access::Changes);
        }
        return nullptr;
    };
    routes.post = observe(context, "api",
                          [&](const HttpRequest& request, HttpResponse& response, RequestOutcome& outcome) {
                              if (request.path == "/payNotice.bl") {
                                  outcome.endpoint = request.path;
                                  outcome.status = answerPaymentNotice(request, response, context);
                              } else {
                                  response.status = 404;
                                  outcome.status = "not_found";
                              }
                          });
    return routes;
}

}  // namespace tolvar::server
