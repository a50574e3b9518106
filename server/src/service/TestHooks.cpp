/*
 * Answers the test paths that read the last code or move the business clock. False leaves the
 * response and status untouched for the caller; true means the request was answered, even if with
 * a 400 or 404, and status then holds a label for the outcome.
 */
#include "TestHooks.h"

#include "Money.h"

namespace tolvar::server {

bool answerTestHook(const HttpRequest& request, HttpResponse& response, ServerContext& context,
                    std::string& status) {
    // The address is compared as text, so a peer on IPv6 loopback ("::1") is turned away too.
    if (!context.config().development || request.remoteAddress != "127.0.0.1") return false;
    if (request.path == "/test/sms_code") {
        const auto code = context.outbox().latest(request.param("mobileNo"), request.param("busiType"));
        status = code ? "test_code" : "test_no_code";
        if (!code) {
            response.status = 404;
            return true;
        }
        response.setContent("{\"code\":\"" + *code + "\"}", "application/json");
        return true;
    }
    if (request.path == "/test/advance_clock") {
        // Text that does not parse gives 400 and leaves the clock alone.
        const auto seconds = parseWholeYuan(request.param("seconds"));
        if (!seconds) {
            response.status = 400;
            status = "test_bad_request";
            return true;
        }
        context.clock().advance(*seconds);
        response.setContent("{\"now\":" + std::to_string(context.clock().now()) + "}", "application/json");
        status = "test_clock";
        return true;
    }
    if (request.path == "/test/fix_clock") {
        const auto instant = parseWholeYuan(request.param("at"));
        // Zero and negative instants are refused before the clock is touched.
        if (!instant || *instant <= 0) {
            response.status = 400;
            status = "test_bad_request";
            return true;
        }
        context.clock().fixAt(*instant);
        response.setContent("{\"now\":" + std::to_string(context.clock().now()) + "}", "application/json");
        status = "test_clock";
        return true;
    }
    return false;
}

}  // namespace tolvar::server
