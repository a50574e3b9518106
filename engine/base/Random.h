#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The process-wide Mersenne Twister; tests seed it for repeatable draws.
std::mt19937& sharedRandom();
void seedSharedRandom(std::uint32_t seed);

}  // namespace engine
