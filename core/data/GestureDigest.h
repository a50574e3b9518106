#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/time/BackgroundWork.h"

namespace tolvar {

// One-way digests of gesture patterns, stored as one self-describing string:
// "pbkdf2-sha256$<iterations>$<salt hex>$<derived key hex>". Each digest gets a fresh random salt, so
// two digests of one pattern differ; PBKDF2's iteration count makes guessing slow. The app writes
// only this count, and a digest with any other is broken: fewer would make guessing cheap, more
// could keep the check busy for seconds.
inline constexpr int kGestureDigestIterations = 100000;

// "" when the system's random source fails (no digest is better than a predictable one).
std::string makeGestureDigest(std::string_view pattern);
// False for a malformed or broken digest; the comparison takes the same time wherever the keys
// differ.
bool verifyGestureDigest(std::string_view pattern, std::string_view digest);

// Both take longer than a frame, so they run off the main thread; `done` gets the answer on the main
// thread unless the job is cancelled or destroyed first. The copy of the pattern is wiped after use.
[[nodiscard]] engine::BackgroundJob makeGestureDigestOffMainThread(std::string pattern,
                                                                   std::function<void(std::string)> done);
[[nodiscard]] engine::BackgroundJob verifyGestureDigestOffMainThread(std::string pattern, std::string digest,
                                                                     std::function<void(bool)> done);
// Equal length and content, in time that depends on the length only.
bool constantTimeEquals(std::string_view a, std::string_view b);

}  // namespace tolvar
