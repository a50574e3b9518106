#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

namespace tolvar::server {

using QueryParams = std::map<std::string, std::string>;

enum class AuthFailure { Malformed, BadSignature, StaleTimestamp, Replayed };

// Remembers (rn, ts) pairs for the length of the acceptance window, so a captured URL works once.
// Pairs are kept as 64-bit digests: only validly signed requests get here, and a collision could at
// worst refuse one of them.
class ReplayGuard {
  public:
    explicit ReplayGuard(std::int64_t windowSeconds) : window_(windowSeconds) {}
    // True when the pair is new; it is then remembered until `now` + window.
    bool admit(const std::string& rn, const std::string& ts, std::int64_t now);

  private:
    std::int64_t window_;
    std::mutex mutex_;
    std::unordered_set<std::uint64_t> seen_;
    std::deque<std::pair<std::int64_t, std::uint64_t>> expiry_;
};

// The query of a request target ("/path?a=1&b=x+y"), '+' and %XX decoded. Null when a name appears
// twice, a pair has no '=', or an escape is broken: such a request was not written by the app.
std::optional<QueryParams> parseQuery(const std::string& target);

// Seconds since the epoch that a request timestamp stands for, or nullopt when it is not one: the
// 14-digit local calendar time must be followed by exactly the decimal of (that instant % 1000).
std::optional<std::int64_t> parseRequestTimestamp(const std::string& ts);

// Checks the signed query of one request: rn, ts and cVal present once, the signature recomputed over
// every other value plus rn and ts, the time within `windowSeconds` of `now`, and the pair not seen.
std::optional<AuthFailure> checkRequest(const QueryParams& params, const std::string& signingKey,
                                        std::int64_t now, std::int64_t windowSeconds, ReplayGuard& guard);

const char* describe(AuthFailure failure);
int envelopeCode(AuthFailure failure);

}  // namespace tolvar::server
