#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Envelope.h"
#include "RequestAuth.h"
#include "ServerContext.h"

namespace tolvar::server {

// A business refusal: answered with code 102 and the message in errorMsg, which the app shows.
struct Refusal : std::runtime_error {
    explicit Refusal(const std::string& message) : std::runtime_error(message) {}
};

// One signed request as an endpoint sees it.
struct EndpointRequest {
    const QueryParams& params;
    ServerContext& context;
    Database& db;
    std::int64_t now;  // business clock

    // The parameter's value; the router has already checked that every required one is present.
    const std::string& param(const std::string& name) const;
    bool has(const std::string& name) const { return params.count(name) != 0; }
};

// What an endpoint does to the store, which decides where its requests run and how their signatures
// are kept.
enum class Access {
    Changes,            // writes what the request asks for
    Reads,              // only reads (settling what fell due aside): a replay would change nothing
    ChangesByPassword,  // changes, and spends a password derivation of milliseconds on the way
};

struct Endpoint {
    std::string path;
    std::vector<std::string> required;
    std::vector<std::string> optional;
    std::function<Reply(EndpointRequest&)> handle;
    Access access = Access::Changes;
};

using EndpointList = std::vector<Endpoint>;

}  // namespace tolvar::server
