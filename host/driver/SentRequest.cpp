/*
 * Splits a request URL into its path and decoded query parameters, so that they can be compared as
 * plain values. The query is cut at its separators first and each name and value is decoded
 * afterwards, which keeps an encoded '&' or '=' inside the value it belongs to.
 */
#include "host/driver/SentRequest.h"

#include <cctype>

namespace testing_support {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

}  // namespace

std::string SentRequest::parameter(const std::string& name) const {
    const auto it = parameters.find(name);
    return it == parameters.end() ? std::string() : it->second;
}

std::string percentDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                   hexDigit(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter A. Adding 2 stops on the last digit, and the
            // loop's own step moves past it.
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

SentRequest parseSentRequest(const std::string& url, const std::string& tag) {
    SentRequest request{url, tag, {}, {}};
    std::string rest = url;
    // The fragment goes first, so a '?' inside it is not taken for the start of a query.
    if (const auto hash = rest.find('#'); hash != std::string::npos) rest.erase(hash);
    std::string query;
    if (const auto mark = rest.find('?'); mark != std::string::npos) {
        query = rest.substr(mark + 1);
        rest.erase(mark);
    }
    // The query is already cut off, so a "://" inside a parameter cannot be taken for the scheme.
    // A URL with a host but no path gets "/".
    if (const auto scheme = rest.find("://"); scheme != std::string::npos) {
        const auto slash = rest.find('/', scheme + 3);
        rest = slash == std::string::npos ? std::string("/") : rest.substr(slash);
    }
    request.path = rest;
    std::size_t start = 0;
    while (start < query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(start, end - start);
        if (!pair.empty()) {
            const auto equals = pair.find('=');
            const std::string name = percentDecode(pair.substr(0, equals));
            const std::string value =
                equals == std::string::npos ? std::string() : percentDecode(pair.substr(equals + 1));
            request.parameters[name] = value;
        }
        start = end + 1;
    }
    return request;
}

}  // namespace testing_support
