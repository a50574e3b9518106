#pragma once

#include "Endpoint.h"

namespace tolvar::server {

// The endpoints of each area.
EndpointList smsEndpoints();
EndpointList userEndpoints();
EndpointList identityEndpoints();
EndpointList tradePasswordEndpoints();
EndpointList productEndpoints();
EndpointList wealthEndpoints();
EndpointList rechargeEndpoints();
EndpointList withdrawalEndpoints();
EndpointList infoEndpoints();
// Every area's endpoints, the list the service's router is given.
EndpointList allEndpoints();

}  // namespace tolvar::server
