#pragma once

#include <functional>
#include <string>

namespace tolvar::server {

// One request as a listener received it.
struct HttpRequest {
    std::string method;
    std::string target;  // the path and the query, as sent
    std::string path;    // the target up to the '?'
    std::string body;
    std::string remoteAddress;

    // The value of a query parameter, '+' and %XX decoded; empty when it is absent, given twice or
    // broken.
    std::string param(const std::string& name) const;
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType;

    void setContent(std::string text, std::string type) {
        body = std::move(text);
        contentType = std::move(type);
    }
};

using HttpHandler = std::function<void(const HttpRequest&, HttpResponse&)>;

class WorkPool;

// What a listener answers; a method without a handler is answered 405.
struct HttpRoutes {
    HttpHandler get;
    HttpHandler post;
    // The pool a request's handler runs on, or null for the listener's own thread: work that waits or
    // burns a CPU for long goes elsewhere, so that the listener's threads (one per CPU) never block.
    std::function<WorkPool*(const HttpRequest&)> placeOf;
};

}  // namespace tolvar::server
