/*
 * Compares the MD5 throughput of tolvar::Md5 with OpenSSL's EVP_Digest at 64 bytes and 1 MiB, and
 * times one gesture digest check. Both MD5 runs take their input from payload() before the timed
 * loop and report bytes per second, so their figures can be set side by side.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include <openssl/evp.h>

#include "core/data/GestureDigest.h"
#include "core/net/Md5.h"

namespace {

// Xorshift with a fixed seed, so both MD5 runs hash the same bytes. The seed must not be zero,
// because a zero state would stay zero.
std::string payload(std::size_t size) {
    std::string data(size, '\0');
    std::uint32_t state = 2463534242u;
    for (auto& byte : data) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state);
    }
    return data;
}

void ourMd5(benchmark::State& state) {
    const std::string data = payload(static_cast<std::size_t>(state.range(0)));
    tolvar::Md5 md5;
    for (auto _ : state) {
        md5.update(data);
        benchmark::DoNotOptimize(md5.final());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void opensslMd5(benchmark::State& state) {
    const std::string data = payload(static_cast<std::size_t>(state.range(0)));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(ourMd5)->Arg(64)->Arg(1 << 20);
BENCHMARK(opensslMd5)->Arg(64)->Arg(1 << 20);

// The stored gesture digest is meant to cost about 50 ms to make and to check.
void gestureDigestVerify(benchmark::State& state) {
    // Made once outside the loop, so the timing covers the check alone.
    const std::string digest = tolvar::makeGestureDigest("0124678");
    for (auto _ : state)
        benchmark::DoNotOptimize(tolvar::verifyGestureDigest("0124678", digest));
}

BENCHMARK(gestureDigestVerify)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
