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

// What a listener answers; a method without a handler is answered 404.
struct HttpRoutes {
    HttpHandler get;
    HttpHandler post;
};

}  // namespace tolvar::server
