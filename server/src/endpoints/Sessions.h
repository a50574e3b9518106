#pragma once

#include <string>

#include "Accounts.h"
#include "Endpoint.h"

namespace tolvar::server {

// The account a request acts for when the screen sends only a mobile number.
Account requireAccount(EndpointRequest& request, const std::string& mobileParam = "mobileNo");
// The account of a logged-in user: the mobile number and the user name the login handed out must
// belong together. Items that fell due (maturities, redemptions, expiries) are settled first; `settled`
// learns whether any were.
Account requireSession(EndpointRequest& request, const std::string& mobileParam = "mobileNo",
                       bool* settled = nullptr);

}  // namespace tolvar::server
