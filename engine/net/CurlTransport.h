#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/HttpTransport.h"
#include "engine/time/TaskLane.h"

namespace engine {

struct CurlSettings {
    // PEM file of the certificate authorities to trust; empty trusts the system store.
    std::string caFile;
    // Accepted server public keys, each "sha256//" + base64 of the SPKI digest; empty pins nothing.
    std::vector<std::string> pinnedPublicKeys;
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    // Larger answers are cut off and fail.
    std::size_t maxBodyBytes = 8u << 20;
    std::size_t immediateWorkers = 4;
    std::string userAgent = "Tolvar";
};

// HTTP and HTTPS through libcurl. Certificates and host names are always verified; other schemes
// are refused, also as redirect targets, and a redirect never changes the scheme. Finished
// transfers hand their easy handle back to a pool, so the next request reuses the connection.
class CurlTransport : public HttpTransport {
  public:
    explicit CurlTransport(CurlSettings settings);
    // Running transfers are aborted (within about a second) so that closing never waits for a time-out.
    ~CurlTransport() override;

    void start(const HttpTransfer& transfer, HttpFinish finish) override;

    // One blocking transfer on the calling thread; what the workers run.
    HttpResult perform(const std::string& url);

  private:
    // Idle easy handles, each with its own open connections.
    class HandlePool {
      public:
        HandlePool() = default;
        ~HandlePool();
        HandlePool(const HandlePool&) = delete;
        HandlePool& operator=(const HandlePool&) = delete;
        void* acquire();
        void release(void* handle);

      private:
        std::mutex mutex_;
        std::vector<void*> idle_;
    };

    const CurlSettings settings_;
    const std::string pins_;
    std::atomic<bool> closing_{false};
    HandlePool handles_;
    // Last, so the workers stop before the handles they use go away.
    TaskLane immediate_;
    TaskLane queued_;
};

}  // namespace engine
