#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Query.h"
#include "ReplayGuard.h"

namespace tolvar::server {

enum class AuthFailure { Malformed, BadSignature, StaleTimestamp, Replayed };

// Seconds since the epoch that a request timestamp stands for, or nullopt when it is not one: the
// 14-digit local calendar time must be followed by exactly the decimal of (that instant % 1000).
std::optional<std::int64_t> parseRequestTimestamp(const std::string& ts);

// Checks the signed query of one request: rn, ts and cVal present once, the signature recomputed over
// every other value plus rn and ts, the time within `windowSeconds` of `now`, and the signature not
// seen by the guard. `durable`: the request changes something, so its signature must outlast a power
// loss before it goes on. `connection`: the request's own (ReplayGuard::admit).
std::optional<AuthFailure> checkRequest(const QueryParams& params, const std::string& signingKey,
                                        std::int64_t now, std::int64_t windowSeconds, ReplayGuard& guard,
                                        bool durable = false, Database* connection = nullptr);

const char* describe(AuthFailure failure);
int envelopeCode(AuthFailure failure);

}  // namespace tolvar::server
