/*
 * Joins the lists of the separate areas into one, moving each endpoint out of its area's temporary
 * list instead of copying it.
 */
#include "Endpoints.h"

namespace tolvar::server {

EndpointList allEndpoints() {
    EndpointList all;
    for (auto area :
         {smsEndpoints, userEndpoints, identityEndpoints, tradePasswordEndpoints, productEndpoints,
          wealthEndpoints, rechargeEndpoints, withdrawalEndpoints, infoEndpoints})
        for (Endpoint& endpoint : area())
            all.push_back(std::move(endpoint));
    return all;
}

}  // namespace tolvar::server
