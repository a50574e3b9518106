/*
 * Holds one generator, created on first use with a seed from the random device.
 */
#include "engine/base/Random.h"

namespace engine {

std::mt19937& sharedRandom() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

void seedSharedRandom(std::uint32_t seed) {
    sharedRandom().seed(seed);
}

}  // namespace engine
