#pragma once

#include "HttpMessages.h"
#include "ServerContext.h"
#include "WebSite.h"

namespace tolvar::server {

// The plain-HTTP listener: the web pages and pictures, the share landing page "/app.bl" and the
// simulated payment provider "/llpay/pay" (POST, JSON: the 17 order fields plus "outcome").
HttpRoutes webRoutes(ServerContext& context, const WebSite& site);

}  // namespace tolvar::server
