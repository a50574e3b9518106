/*
 * Looks up one query parameter, parsing the whole target anew at each call.
 */
#include "HttpMessages.h"

#include "Query.h"

namespace tolvar::server {

std::string HttpRequest::param(const std::string& name) const {
    const auto query = parseQuery(target);
    if (!query) return "";
    const auto found = query->find(name);
    return found == query->end() ? "" : found->second;
}

}  // namespace tolvar::server
