#pragma once

#include <string>

#include "HttpMessages.h"
#include "ServerContext.h"

namespace tolvar::server {

// Only in a development start and only for loopback peers: "/test/sms_code?mobileNo=&busiType=" reads the
// last code sent, "/test/advance_clock?seconds=" moves the business clock forward. Returns false when
// the request is not one of them (the caller answers 404).
bool answerTestHook(const HttpRequest& request, HttpResponse& response, ServerContext& context,
                    std::string& status);

}  // namespace tolvar::server
