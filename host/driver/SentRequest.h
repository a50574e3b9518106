#pragma once

#include <map>
#include <string>

namespace testing_support {

// A request the app sent, taken apart the way a test asks about it.
struct SentRequest {
    std::string url;
    std::string tag;
    // The URL's path ("/user/login.bl"), without scheme, host or query.
    std::string path;
    // The query's parameters, percent-decoded; a name given twice keeps its last value.
    std::map<std::string, std::string> parameters;

    // The parameter's value, or "" when the request has none of that name.
    std::string parameter(const std::string& name) const;
};

SentRequest parseSentRequest(const std::string& url, const std::string& tag);
// '+' is a space, "%XY" the byte 0xXY; malformed escapes are kept as they are.
std::string percentDecode(const std::string& text);

}  // namespace testing_support
