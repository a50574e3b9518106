#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace tolvar::server {

// What operators scrape: requests by listener, endpoint and status, their latency, and the events
// that need a look (replay refusals, store errors) or that cost money (SMS codes sent). Read as the
// Prometheus text format.
class ServiceMetrics {
  public:
    void countRequest(const std::string& listener, const std::string& endpoint, const std::string& status,
                      std::int64_t micros);
    void countReplayRefusal() { ++replayRefusals_; }
    void countStoreError() { ++storeErrors_; }
    void countSmsCodeIssued() { ++smsCodesIssued_; }

    std::string prometheusText() const;

    // Upper bounds of the latency buckets, in microseconds.
    static constexpr std::array<std::int64_t, 13> kBucketMicros = {
        250, 500, 1000, 2500, 5000, 10000, 25000, 50000, 100000, 250000, 500000, 1000000, 5000000};

  private:
    struct Latency {
        std::array<std::uint64_t, kBucketMicros.size()> buckets{};  // not cumulative
        std::uint64_t count = 0;
        std::int64_t sumMicros = 0;
    };
    using RequestKey = std::tuple<std::string, std::string, std::string>;  // listener, endpoint, status

    mutable std::mutex mutex_;
    std::map<RequestKey, std::uint64_t> requests_;
    std::map<std::string, Latency> latencies_;  // by listener
    std::atomic<std::uint64_t> replayRefusals_{0};
    std::atomic<std::uint64_t> storeErrors_{0};
    std::atomic<std::uint64_t> smsCodesIssued_{0};
};

}  // namespace tolvar::server
