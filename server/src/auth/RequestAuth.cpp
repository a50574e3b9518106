/*
 * Decides whether a signed query is accepted, and maps each refusal to a fixed text and number. A
 * request passes the presence and format checks, then the signature, then the time window, and the
 * first check that fails gives the result; nullopt means accepted. The replay guard comes last
 * because admitting a request records its signature, so one refused earlier leaves nothing there.
 * No state is kept here, and whatever the guard throws reaches the caller.
 */
#include "RequestAuth.h"

#include <ctime>
#include <string_view>
#include <vector>

#include "Crypto.h"
#include "net/RequestSigning.h"

namespace tolvar::server {
namespace {

bool isDigits(const std::string& text, std::size_t from, std::size_t count) {
    if (text.size() < from + count) return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// Needs a range isDigits has passed: std::stoi throws on text that does not start with a number.
int field(const std::string& text, std::size_t from, std::size_t count) {
    return std::stoi(text.substr(from, count));
}

}  // namespace

std::optional<std::int64_t> parseRequestTimestamp(const std::string& ts) {
    // Fourteen digits of calendar time, then one to three for a remainder below 1000.
    if (ts.size() < 15 || ts.size() > 17 || !isDigits(ts, 0, ts.size())) return std::nullopt;
    std::tm local{};
    local.tm_year = field(ts, 0, 4) - 1900;
    local.tm_mon = field(ts, 4, 2) - 1;
    local.tm_mday = field(ts, 6, 2);
    local.tm_hour = field(ts, 8, 2);
    local.tm_min = field(ts, 10, 2);
    local.tm_sec = field(ts, 12, 2);
    // Lets mktime work out whether summer time applied at that local time.
    local.tm_isdst = -1;
    // mktime rewrites its argument, so the fields as read are kept to compare: 13:45:60 comes back
    // as 13:46:00 and is refused.
    const std::tm asGiven = local;
    const std::time_t instant = std::mktime(&local);
    if (instant == static_cast<std::time_t>(-1)) return std::nullopt;
    // mktime normalises impossible dates (Feb 30); such a timestamp was not written by a clock.
    if (local.tm_mday != asGiven.tm_mday || local.tm_mon != asGiven.tm_mon ||
        local.tm_hour != asGiven.tm_hour || local.tm_min != asGiven.tm_min || local.tm_sec != asGiven.tm_sec)
        return std::nullopt;
    // With UTC as local time, 20240501134510 is instant 1714571110, so the text must end in 110.
    // The remainder has no leading zeros: 5 is written "5", not "005".
    if (ts.substr(14) != std::to_string(static_cast<long long>(instant % 1000))) return std::nullopt;
    return static_cast<std::int64_t>(instant);
}

std::optional<AuthFailure> checkRequest(const QueryParams& params, const std::string& signingKey,
                                        std::int64_t now, std::int64_t windowSeconds, ReplayGuard& guard,
                                        bool durable, Database* connection) {
    const auto rn = params.find("rn");
    const auto ts = params.find("ts");
    const auto cVal = params.find("cVal");
    if (rn == params.end() || ts == params.end() || cVal == params.end()) return AuthFailure::Malformed;
    if (rn->second.empty() || rn->second.size() > 10 || !isDigits(rn->second, 0, rn->second.size()))
        return AuthFailure::Malformed;

    std::vector<std::string> values;
    values.reserve(params.size());
    for (const auto& [key, value] : params)
        if (key != "cVal") values.push_back(value);
    const std::string signature = signValues(std::move(values), signingKey);
    if (!constantTimeEquals(signature, cVal->second)) return AuthFailure::BadSignature;

    const auto sent = parseRequestTimestamp(ts->second);
    // Both ends are included: with now 1000 and a window of 300, 700 and 1300 pass, 699 and 1301
    // do not.
    if (!sent || *sent > now + windowSeconds || *sent < now - windowSeconds)
        return AuthFailure::StaleTimestamp;
    if (!guard.admit(signature, *sent, now, durable, connection)) return AuthFailure::Replayed;
    return std::nullopt;
}

const char* describe(AuthFailure failure) {
    switch (failure) {
        case AuthFailure::Malformed:
            return "auth_malformed";
        case AuthFailure::BadSignature:
            return "auth_bad_signature";
        case AuthFailure::StaleTimestamp:
            return "auth_stale_timestamp";
        case AuthFailure::Replayed:
            return "auth_replayed";
    }
    return "auth_failed";
}

int envelopeCode(AuthFailure failure) {
    switch (failure) {
        case AuthFailure::Malformed:
            return 201;
        case AuthFailure::BadSignature:
            return 202;
        case AuthFailure::StaleTimestamp:
            return 203;
        case AuthFailure::Replayed:
            return 204;
    }
    return 200;
}

}  // namespace tolvar::server
