/*
 * Gives failed answers an error text: a 404 without one becomes "HTTP status 404", while an error
 * from the transport is kept.
 */
#include "engine/net/HttpResponse.h"

namespace engine {

HttpResponse::HttpResponse(HttpRequest* request, HttpResult result)
    : request_(request), result_(std::move(result)) {
    if (result_.error.empty() && !succeeded()) {
        result_.error = "HTTP status " + std::to_string(result_.statusCode);
    }
}

bool HttpResponse::succeeded() const {
    return result_.error.empty() && result_.statusCode >= 200 && result_.statusCode < 300;
}

}  // namespace engine
