/*
 * Builds the GET and POST handlers of one listener and the choice of pool for each request. Both
 * handlers are wrapped by observe: the answer goes into the response, while the outcome's endpoint
 * and status say what happened. GET tries the health check, the package, the share page and the
 * loaded files in that order and ends in a 404. POST serves nothing but the simulated payment. The
 * handlers keep references to the context and the site, so both must outlive the returned routes.
 */
#include "WebRoutes.h"

#include "AppPackage.h"
#include "JsonRows.h"
#include "OperatorRoutes.h"
#include "PaymentProvider.h"
#include "RequestObserver.h"
#include "TextMembers.h"
#include "net/CheckText.h"

namespace tolvar::server {

HttpRoutes webRoutes(ServerContext& context, const WebSite& site, AppPackage package) {
    // Logged before the package is moved into the GET handler below; afterwards its fields can no
    // longer be read here.
    context.log().line("app package " + package.path + " " + std::to_string(package.bytes.size()) +
                       " bytes sha256 " + package.sha256Hex + " from " +
                       (package.source.empty() ? "the generated stand-in" : package.source));
    HttpRoutes routes;
    routes.get = observe(
        context, "web",
        [&context, &site, package = std::move(package)](const HttpRequest& request, HttpResponse& response,
                                                        RequestOutcome& outcome) {
            // Leaves before the endpoint and status are set below, so those of an answered health
            // check are not overwritten.
            if (answerHealthCheck(request, response, context, outcome)) return;
            outcome.endpoint = request.path;
            outcome.status = "page";
            if (request.path == package.path) {
                response.setContent(package.bytes, kAppPackageType);
                outcome.status = "package";
            } else if (request.path == "/app.bl") {
                response.setContent(
                    WebSite::shareLandingPage(request.param("shareCode"), "请在应用商店搜索“Tolvar”下载"),
                    "text/html; charset=utf-8");
            } else if (const WebFile* file = site.find(request.path)) {
                // setContent takes its text by value, so this sends a copy and the loaded file
                // stays whole for the next request.
                response.setContent(file->bytes, file->contentType);
            } else {
                response.status = 404;
                // One fixed word replaces the requested path, so that made-up paths do not each
                // become an endpoint of their own.
                outcome.endpoint = "other";
                outcome.status = "not_found";
            }
        });
    routes.placeOf = [&context](const HttpRequest& request) -> WorkPool* {
        // A POST may wait for the store, so it runs on a pool; GET answers from memory on the
        // listener's own thread.
        return request.method == "POST" ? context.storeWorkFor(true) : nullptr;
    };
    routes.post =
        observe(context, "web",
                [&context](const HttpRequest& request, HttpResponse& response, RequestOutcome& observed) {
                    // The simulated provider credits money without a payment: only in development.
                    if (!context.config().development || request.path != "/llpay/pay") {
                        response.status = 404;
                        observed.status = "not_found";
                        return;
                    }
                    observed.endpoint = request.path;
                    TextMembers input = readTextMembers(request.body);
                    PaymentFields order = std::move(input.fields);
                    std::string outcome;
                    // Extracting removes the member from the order: a body holding nothing but
                    // "outcome" then counts as empty below. Without the member, the outcome stays
                    // an empty string.
                    if (const auto given = order.extract("outcome")) outcome = given.mapped();
                    if (order.empty()) {
                        response.status = 400;
                        observed.status =
                            input.outcome == TextMembers::Outcome::TooDeep ? "body_too_deep" : "bad_request";
                        return;
                    }
                    // The connection is leased and the clock read inside the lambda, so another
                    // try after a conflict gets both anew, and the lease ends before the answer is
                    // written.
                    const PaymentFields result = retryOnConflict([&] {
                        return simulatePayment(context, *context.connections().lease(), order, outcome,
                                               context.clock().now());
                    });
                    Reply holder;
                    // Each at() throws when its field is absent, so simulatePayment has to fill
                    // all seven, for a refused payment too.
                    response.setContent(
                        writeCheckText(makeObject(holder, {{"ret_flag", result.at("ret_flag")},
                                                           {"no_order", result.at("no_order")},
                                                           {"money_order", result.at("money_order")},
                                                           {"result_pay", result.at("result_pay")},
                                                           {"dt_order", result.at("dt_order")},
                                                           {"ret_msg", result.at("ret_msg")},
                                                           {"oid_paybill", result.at("oid_paybill")}})),
                        "application/json; charset=utf-8");
                    // A refused payment is still answered with HTTP 200; just ret_flag tells the
                    // two apart.
                    observed.status = result.at("ret_flag") == "Y" ? "paid" : "not_paid";
                });
    return routes;
}

}  // namespace tolvar::server
