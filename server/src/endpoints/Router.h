#pragma once

#include <map>
#include <optional>
#include <string>

#include "Endpoint.h"

namespace tolvar::server {

// Finds the endpoint of a path, checks the parameter names against it and runs it.
class Router {
  public:
    void add(EndpointList endpoints);
    bool knows(const std::string& path) const { return endpoints_.count(path) != 0; }
    // What the endpoint of a known path does to the store.
    Access accessOf(const std::string& path) const { return endpoints_.at(path).access; }
    // The reply of the endpoint; unexpected or missing parameter names and refusals become code 102.
    // An endpoint whose transaction met a serialisation conflict runs again from the start.
    Reply dispatch(const std::string& path, const QueryParams& params, ServerContext& context,
                   Database& db) const;

  private:
    std::map<std::string, Endpoint> endpoints_;
};

}  // namespace tolvar::server
