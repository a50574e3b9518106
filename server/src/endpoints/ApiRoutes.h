#pragma once

#include "HttpMessages.h"
#include "Router.h"
#include "ServerContext.h"

namespace tolvar::server {

// The HTTPS API: every signed GET endpoint of the router, the provider's payment notification
// ("/payNotice.bl", POST, signed by the provider) and, in test mode, the loopback test hooks.
HttpRoutes apiRoutes(ServerContext& context, const Router& router);

// Handles one signed request: checks the signature, dispatches and writes the envelope. Returns the
// status word for the log.
std::string answerSignedRequest(const HttpRequest& request, HttpResponse& response, ServerContext& context,
                                const Router& router);

}  // namespace tolvar::server
