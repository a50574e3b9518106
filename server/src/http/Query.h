#pragma once

#include <map>
#include <optional>
#include <string>

namespace tolvar::server {

using QueryParams = std::map<std::string, std::string>;

// The query of a request target ("/path?a=1&b=x+y"), '+' and %XX decoded. Null when a name appears
// twice, a pair has no '=', or an escape is broken: such a request was not written by the app.
std::optional<QueryParams> parseQuery(const std::string& target);

}  // namespace tolvar::server
