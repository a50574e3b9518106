/*
 * Maps paths to endpoints and runs a request in two steps: its parameter names are checked, then
 * the handler runs inside retryOnConflict(). A Refusal thrown by the handler becomes a reply here,
 * while other exceptions leave the handler's try block.
 */
#include "Router.h"

#include <algorithm>
#include <optional>

namespace tolvar::server {
namespace {

bool isAuthField(const std::string& name) {
    return name == "rn" || name == "ts" || name == "cVal";
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

const std::string& EndpointRequest::param(const std::string& name) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string empty;
    const auto found = params.find(name);
    return found == params.end() ? empty : found->second;
}

void Router::add(EndpointList endpoints) {
    for (auto& endpoint : endpoints) {
        // Copied first, since the endpoint is moved from in the next call. A path added twice
        // keeps the later endpoint.
        std::string path = endpoint.path;
        endpoints_.insert_or_assign(std::move(path), std::move(endpoint));
    }
}

Reply Router::dispatch(const std::string& path, const QueryParams& params, ServerContext& context,
                       Database& db) const {
    // at() throws for an unknown path, so callers must ask knows() first.
    const Endpoint& endpoint = endpoints_.at(path);
    for (const auto& [name, value] : params) {
        if (!isAuthField(name) && !contains(endpoint.required, name) && !contains(endpoint.optional, name))
            return Reply::refused("请求参数错误");
    }
    for (const auto& name : endpoint.required)
        if (params.count(name) == 0) return Reply::refused("请求参数错误");

    return retryOnConflict([&] {
        // Each run gets a new clock reading and, for readers, a new read transaction that lasts
        // until the handler is done.
        EndpointRequest request{params, context, db, context.clock().now()};
        std::optional<ReadTransaction> reading;
        if (endpoint.access == Access::Reads) reading.emplace(db);
        try {
            return endpoint.handle(request);
        } catch (const Refusal& refusal) {
            return Reply::refused(refusal.what());
        }
    });
}

}  // namespace tolvar::server
