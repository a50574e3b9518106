#pragma once

#include <ctime>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tolvar {

// Ordered request parameters; the "baseUrl" entry is the endpoint path, every other entry one parameter.
using ParamMap = std::map<std::string, std::string>;

inline constexpr const char* kBaseUrlKey = "baseUrl";

// Query-string encoding of one value: unreserved ASCII kept, space as '+', everything else %XX.
std::string encodeParam(std::string_view value);
// '0'..'9' for 0..9, 'A'..'F' for 10..15; only the low nibble is used.
char toHex(unsigned char nibble);
// Local calendar time "%Y%m%d%H%M%S" followed by the decimal of t % 1000 (seconds, not milliseconds).
std::string formatTimestamp(std::time_t t);

// md5hex(md5hex(sorted concatenation of values) + "." + signingKey); the values are sorted byte-wise.
std::string signValues(std::vector<std::string> values, std::string_view signingKey);
// md5hex(md5hex(text) + "." + signingKey): the check value of an answer's check text.
std::string answerCheckValue(std::string_view text, std::string_view signingKey);
// The same from md5hex(text), for callers that digest the text while writing it.
std::string keyedCheckValue(std::string_view textMd5Hex, std::string_view signingKey);

struct SignedRequest {
    std::string path;   // the baseUrl value
    std::string query;  // from the leading '?' to the end of "&cVal=..."
    std::string cVal;
    std::string target() const { return path + query; }
};

// The signature covers the raw parameter values plus rn and ts; the query carries the encoded values.
std::string signRequest(const ParamMap& params, std::string_view rn, std::string_view ts,
                        std::string_view signingKey);
SignedRequest buildSignedRequest(const ParamMap& params, std::string_view rn, std::string_view ts,
                                 std::string_view signingKey);
std::string buildSignedUrl(std::string_view apiBase, const ParamMap& params, std::string_view rn,
                           std::string_view ts, std::string_view signingKey);

}  // namespace tolvar
