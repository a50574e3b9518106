#pragma once

#include <string>

#include "engine/base/Retained.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpTransport.h"

namespace engine {

// The end of one request, handed to its completion on the main thread.
class HttpResponse {
  public:
    HttpResponse(HttpRequest* request, HttpResult result);

    HttpRequest* request() const { return request_.get(); }
    // The server's status; 0 when no HTTP answer arrived (refused, time-out, TLS failure...).
    int statusCode() const { return result_.statusCode; }
    const std::string& body() const { return result_.body; }
    // An answer arrived and its status is 2xx.
    bool succeeded() const;
    // Why the request did not succeed; empty when it did.
    const std::string& errorText() const { return result_.error; }

  private:
    Retained<HttpRequest> request_;
    HttpResult result_;
};

}  // namespace engine
