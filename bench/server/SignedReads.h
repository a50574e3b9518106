#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <random>
#include <string>

#include "ServerProcess.h"
#include "WireSigning.h"

namespace tolvar::bench {

// One signed read of `params` per iteration, as the benchmarks' clients send them: the client does
// what a bare server's client does plus signing, and reads the answer's code from its text rather
// than parsing and checking it, so that the clients' CPUs bound the service's figure no sooner than a
// bare server's. Independent clients sometimes draw the same rn in the same second; the later one is
// refused as a replay (204), as the protocol demands, and signed again. Returns how often that was.
inline std::int64_t readSigned(benchmark::State& state, testing::ServiceClient& client,
                               const ParamMap& params, const std::string& signingKey) {
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long long> draw(0, 2147483647);
    const auto send = [&] {
        const std::string target = wire::requestTarget(params, std::to_string(draw(random)),
                                                       wire::timestamp(std::time(nullptr)), signingKey);
        const auto answer = client.http().Get(target.c_str());
        return answer && answer->status == 200 ? answer->body : std::string();
    };
    std::int64_t collisions = 0;
    for (auto _ : state) {
        std::string answer = send();
        while (answer.rfind("{\"code\":204", 0) == 0) {
            ++collisions;
            answer = send();
        }
        if (answer.rfind("{\"code\":101", 0) != 0) {
            state.SkipWithError(("service refused: " + answer).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    return collisions;
}

}  // namespace tolvar::bench
