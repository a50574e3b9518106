#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/app/AppSettings.h"
#include "core/net/RequestSigning.h"
#include "engine/base/Retained.h"

namespace engine {
class HttpClient;
class HttpRequest;
class HttpResponse;
}  // namespace engine

namespace tolvar {

// Dispatched on every return to the foreground, once the lock check has been asked for.
inline constexpr const char* kForegroundEventName = "ForegroundEvent";

class ZKMain;
class ZKMsgBox;
struct AnswerVerdict;

// The three authentication fields of a request URL.
struct st_AuthData {
    std::string rn;
    std::string ts;
    std::string cVal;
};

// The process-wide app object: start-up, the navigator, request sending and answer routing, and
// the payment result hand-off.
class ZKManager {
  public:
    // The first call creates the manager and runs initZKManager.
    static ZKManager* getInstance();
    // Drops the singleton so the next getInstance starts afresh (a new boot in tests).
    static void destroyInstance();

    // Screen metrics, the user record, the waiting animation.
    void initZKManager();
    // Creates the navigator, runs it and shows the splash screen.
    void startRun();
    // The gesture-lock check on every return to the foreground; then the event kForegroundEventName.
    void doCheckMima();

    // Null before startRun.
    ZKMain* getZKMain() const { return main_; }

    // The assets' settings.conf; empty settings (every value at its default) when it cannot be read.
    static AppSettings readSettingsFile();
    // Read with readSettingsFile when the manager is created.
    const AppSettings& getSettings() const { return settings_; }
    void setSettings(AppSettings settings) { settings_ = std::move(settings); }

    // Request URL and signature
    void __buildAuthData(st_AuthData* out, const ParamMap& params);
    std::string __buildUrlWithParams(const ParamMap& params);
    std::string __encodeParam(const std::string& value);
    char __toHex(unsigned char nibble);
    void __buildRetAuthData(st_AuthData* out, const std::string& text);

    // Request dispatch: answers come back as EventZKHttp named after the baseUrl path.
    void sendHttpImmediate(const ParamMap& params);
    void sendHttpSlow(const ParamMap& params);
    void httpReceivedImm(engine::HttpClient* client, engine::HttpResponse* response);
    void httpReceivedSlow(engine::HttpClient* client, engine::HttpResponse* response);

    // The payment result, from any thread; dispatched as "LianLianEvent" on the main thread.
    void lianLianReceived(const ParamMap& result);

  private:
    ZKManager();
    ~ZKManager();
    ZKManager(const ZKManager&) = delete;
    ZKManager& operator=(const ZKManager&) = delete;

    // One sent slow request that has not been answered yet.
    struct PendingSlow {
        std::uint64_t id;
        ParamMap params;
    };

    // Signed requests travel only over TLS: with another service address nothing is sent.
    bool serviceAddressIsSafe() const;
    void dispatch(engine::HttpRequest* request, bool queued);
    // The failure's message box; a void session's box signs the user out once closed.
    void tellFailure(const AnswerVerdict& verdict, const engine::HttpRequest& request);

    ZKMain* main_ = nullptr;  // retained
    std::vector<PendingSlow> pendingSlow_;
    std::uint64_t nextPendingId_ = 1;
    AppSettings settings_;
    // The open box of a void session, if any: further refusals of that session add no second one.
    engine::Retained<ZKMsgBox> sessionBox_;
};

}  // namespace tolvar
