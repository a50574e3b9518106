#pragma once

#include <string>
#include <string_view>

namespace tolvar {

// One-way digests of gesture patterns, stored as one self-describing string:
// "pbkdf2-sha256$<iterations>$<salt hex>$<derived key hex>". Each digest gets a fresh random salt, so
// two digests of one pattern differ; PBKDF2's iteration count makes guessing slow.
inline constexpr int kGestureDigestIterations = 100000;

// "" when the system's random source fails (no digest is better than a predictable one).
std::string makeGestureDigest(std::string_view pattern, int iterations = kGestureDigestIterations);
// False for a malformed digest; the comparison takes the same time wherever the keys differ.
bool verifyGestureDigest(std::string_view pattern, std::string_view digest);
// Equal length and content, in time that depends on the length only.
bool constantTimeEquals(std::string_view a, std::string_view b);

}  // namespace tolvar
