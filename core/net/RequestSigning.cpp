/*
 * Signs request parameters and builds the query that carries them. The values, rn and ts are
 * sorted and joined, the MD5 hex of that text is joined to the key, and the MD5 hex of the result
 * becomes cVal. With m set to "x y", rn 7 and ts 9, the joined text is "79x y" and the query
 * starts ?m=x+y&rn=7&ts=9.
 */
#include "RequestSigning.h"

#include <algorithm>

#include "Md5.h"

namespace tolvar {
namespace {

bool isUnreserved(unsigned char byte) {
    // Spelled out as ASCII ranges, so the result does not depend on the locale as isalnum would.
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '_' || byte == '.' || byte == '~';
}

}  // namespace

char toHex(unsigned char nibble) {
    nibble &= 0x0f;
    return static_cast<char>(nibble < 10 ? '0' + nibble : 'A' + (nibble - 10));
}

std::string encodeParam(std::string_view value) {
    std::string encoded;
    // Room for the worst case, in which each byte becomes three characters.
    encoded.reserve(value.size() * 3);
    for (const char ch : value) {
        const auto byte = static_cast<unsigned char>(ch);
        if (isUnreserved(byte)) {
            encoded += ch;
        } else if (byte == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += toHex(byte >> 4);
            encoded += toHex(byte & 0x0f);
        }
    }
    return encoded;
}

// The calendar part has 14 digits for a four-digit year. The remainder is not padded, so a time
// ending in 005 adds just 5 and the length varies.
std::string formatTimestamp(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char calendar[32];
    const std::size_t written = std::strftime(calendar, sizeof calendar, "%Y%m%d%H%M%S", &local);
    return std::string(calendar, written) + std::to_string(static_cast<long long>(t % 1000));
}

std::string signValues(std::vector<std::string> values, std::string_view signingKey) {
    // Sorting makes the signature independent of parameter order. The comparison is by text, so
    // "10" comes before "9".
    std::sort(values.begin(), values.end());
    std::string joined;
    for (const auto& value : values)
        joined += value;
    return answerCheckValue(joined, signingKey);
}

std::string answerCheckValue(std::string_view text, std::string_view signingKey) {
    return keyedCheckValue(md5hex(text), signingKey);
}

// Expects the digest as lowercase hex text, as toLowerHex writes it; uppercase digits would give
// another value.
std::string keyedCheckValue(std::string_view textMd5Hex, std::string_view signingKey) {
    std::string keyed(textMd5Hex);
    keyed += '.';
    keyed += signingKey;
    return md5hex(keyed);
}

std::string signRequest(const ParamMap& params, std::string_view rn, std::string_view ts,
                        std::string_view signingKey) {
    std::vector<std::string> values;
    values.reserve(params.size() + 2);
    for (const auto& [key, value] : params) {
        // The endpoint path is not a parameter, so it stays out of the signature.
        if (key != kBaseUrlKey) values.push_back(value);
    }
    values.emplace_back(rn);
    values.emplace_back(ts);
    return signValues(std::move(values), signingKey);
}

SignedRequest buildSignedRequest(const ParamMap& params, std::string_view rn, std::string_view ts,
                                 std::string_view signingKey) {
    SignedRequest request;
    // Without a baseUrl entry the path stays empty.
    if (auto base = params.find(kBaseUrlKey); base != params.end()) request.path = base->second;
    request.cVal = signRequest(params, rn, ts, signingKey);

    // Stays '?' until a parameter is written, so a request without parameters starts with ?rn=.
    char separator = '?';
    for (const auto& [key, value] : params) {
        if (key == kBaseUrlKey) continue;
        request.query += separator;
        request.query += key;
        request.query += '=';
        request.query += encodeParam(value);
        separator = '&';
    }
    request.query += separator;
    request.query += "rn=";
    // Keys, rn and ts are added unencoded, so they must already be fit for a query string.
    request.query += rn;
    request.query += "&ts=";
    request.query += ts;
    request.query += "&cVal=";
    request.query += request.cVal;
    return request;
}

std::string buildSignedUrl(std::string_view apiBase, const ParamMap& params, std::string_view rn,
                           std::string_view ts, std::string_view signingKey) {
    return std::string(apiBase) + buildSignedRequest(params, rn, ts, signingKey).target();
}

}  // namespace tolvar
