#pragma once

#include "AppPackage.h"
#include "HttpMessages.h"
#include "ServerContext.h"
#include "WebSite.h"

namespace tolvar::server {

// The plain-HTTP listener: the web pages and pictures, the share landing page "/app.bl" and the
// simulated payment provider "/llpay/pay" of a development start (POST, JSON: the 17 order fields plus
// "outcome"), the app
// package the version check points at, and the health check.
HttpRoutes webRoutes(ServerContext& context, const WebSite& site, AppPackage package);

}  // namespace tolvar::server
