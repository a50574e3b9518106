/*
 * Turns the query part of a request target into a map of decoded names and values. The text is cut
 * at '&' and '=' first and each piece is decoded afterwards, so an escaped separator stays data.
 * One bad pair rejects the whole query.
 */
#include "Query.h"

#include <string_view>

namespace tolvar::server {
namespace {

int hexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    return -1;
}

std::optional<std::string> decodeComponent(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%') {
            // Both hex digits must lie inside this component: "%4" has size 2, so 0 + 2 >= 2
            // rejects it, while "%41" gives 4 * 16 + 1 = 65, 'A'.
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

}  // namespace

std::optional<QueryParams> parseQuery(const std::string& target) {
    QueryParams params;
    const auto question = target.find('?');
    // A target without '?' gives an empty map, not a failure.
    if (question == std::string::npos) return params;
    std::string_view query(target);
    query.remove_prefix(question + 1);
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // A trailing '&' leaves nothing and ends the loop; an empty pair elsewhere has no '=' and
        // fails below.
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        const auto equals = pair.find('=');
        if (equals == std::string_view::npos || equals == 0) return std::nullopt;
        auto name = decodeComponent(pair.substr(0, equals));
        auto value = decodeComponent(pair.substr(equals + 1));
        // Names are compared after decoding, so "a=1&%61=2" counts as a duplicate.
        if (!name || !value || !params.emplace(std::move(*name), std::move(*value)).second)
            return std::nullopt;
    }
    return params;
}

}  // namespace tolvar::server
