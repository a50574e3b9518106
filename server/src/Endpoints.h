#pragma once

#include "Endpoint.h"

namespace tolvar::server {

// The endpoints of each area; main() hands them all to the router.
EndpointList smsEndpoints();
EndpointList userEndpoints();
EndpointList identityEndpoints();
EndpointList tradePasswordEndpoints();
EndpointList productEndpoints();
EndpointList wealthEndpoints();
EndpointList rechargeEndpoints();
EndpointList withdrawalEndpoints();
EndpointList infoEndpoints();

}  // namespace tolvar::server
