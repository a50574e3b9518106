#include "ServiceMetrics.h"

#include <cstdio>

namespace tolvar::server {
namespace {

std::string seconds(std::int64_t micros) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(micros) / 1e6);
    return text;
}

void header(std::string& out, const char* name, const char* type, const char* help) {
    out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
}

void counter(std::string& out, const char* name, const char* help, std::uint64_t value) {
    header(out, name, "counter", help);
    out += std::string(name) + " " + std::to_string(value) + "\n";
}

}  // namespace

void ServiceMetrics::countRequest(const std::string& listener, const std::string& endpoint,
                                  const std::string& status, std::int64_t micros) {
    std::size_t bucket = 0;
    while (bucket < kBucketMicros.size() && micros > kBucketMicros[bucket])
        ++bucket;
    std::lock_guard lock(mutex_);
    ++requests_[RequestKey(listener, endpoint, status)];
    Latency& latency = latencies_[listener];
    if (bucket < kBucketMicros.size()) ++latency.buckets[bucket];
    ++latency.count;
    latency.sumMicros += micros;
}

// Label values are endpoint paths and status words of the service's own: no quoting needed.
std::string ServiceMetrics::prometheusText() const {
    std::string out;
    std::lock_guard lock(mutex_);
    header(out, "tolvar_requests_total", "counter", "Requests answered, by listener, endpoint and status.");
    for (const auto& [key, count] : requests_) {
        const auto& [listener, endpoint, status] = key;
        out += "tolvar_requests_total{listener=\"" + listener + "\",endpoint=\"" + endpoint + "\",status=\"" +
               status + "\"} " + std::to_string(count) + "\n";
    }
    header(out, "tolvar_request_duration_seconds", "histogram",
           "Time from a request's arrival to its answer, by listener.");
    for (const auto& [listener, latency] : latencies_) {
        const std::string labels = "{listener=\"" + listener + "\",le=\"";
        std::uint64_t cumulative = 0;
        for (std::size_t i = 0; i < kBucketMicros.size(); ++i) {
            cumulative += latency.buckets[i];
            out += "tolvar_request_duration_seconds_bucket" + labels + seconds(kBucketMicros[i]) + "\"} " +
                   std::to_string(cumulative) + "\n";
        }
        out += "tolvar_request_duration_seconds_bucket" + labels + "+Inf\"} " +
               std::to_string(latency.count) + "\n";
        out += "tolvar_request_duration_seconds_sum{listener=\"" + listener + "\"} " +
               seconds(latency.sumMicros) + "\n";
        out += "tolvar_request_duration_seconds_count{listener=\"" + listener + "\"} " +
               std::to_string(latency.count) + "\n";
    }
    counter(out, "tolvar_replay_refusals_total", "Signed requests refused as replays (code 204).",
            replayRefusals_.load());
    counter(out, "tolvar_store_errors_total",
            "Requests that failed on a store error, health checks included.", storeErrors_.load());
    counter(out, "tolvar_sms_codes_issued_total", "SMS and voice codes sent to handsets.",
            smsCodesIssued_.load());
    return out;
}

}  // namespace tolvar::server
