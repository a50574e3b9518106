#pragma once

#include <string>
#include <vector>

#include "core/bridge/HostActivity.h"

namespace tolvar {

// A host for tests: remembers every call in order and answers the version with a set value. A share
// menu's result is delivered when the test calls finishShare.
class RecordingHost : public HostActivity {
  public:
    struct Call {
        std::string method;
        std::vector<std::string> args;
        bool operator==(const Call&) const = default;
    };
    struct ShareMenu {
        std::vector<int> platforms;
        ShareDict content;
        ShareResultCallback onResult;
    };

    void callServiceNum(const std::string& number) override;
    void sendUmengEvent(const std::string& eventId) override;
    void showUmengFeedback() override;
    std::string getVersionInfo() override;
    void doUpgradeApp(const std::string& url) override;
    void payWithSignOrder(const std::vector<std::string>& orderFields) override;
    void openShareKit(const std::string& appKey, bool useAppTrusteeship) override;
    void setPlatformConfig(int platform, const ShareDict* config) override;
    void showShareMenu(const std::vector<int>& platforms, const ShareDict& content,
                       ShareResultCallback onResult) override;

    void setVersion(std::string version) { version_ = std::move(version); }
    const std::vector<Call>& calls() const { return calls_; }
    // The calls of one method, oldest first.
    std::vector<Call> callsOf(const std::string& method) const;
    // The analytics event ids sent, oldest first.
    std::vector<std::string> umengEvents() const;
    // Platform number and configuration (null entry = configured without one), in call order.
    const std::vector<std::pair<int, std::vector<std::pair<std::string, std::string>>>>& platformConfigs()
        const {
        return platformConfigs_;
    }
    const std::vector<ShareMenu>& shareMenus() const { return shareMenus_; }
    // Answers the latest share menu; false when none is open.
    bool finishShare(int state, int platform);
    void clear();

  private:
    std::vector<Call> calls_;
    std::vector<std::pair<int, std::vector<std::pair<std::string, std::string>>>> platformConfigs_;
    std::vector<ShareMenu> shareMenus_;
    std::string version_;
};

// Installs a recording host for the lifetime of the object and restores the previous one after.
class ScopedRecordingHost {
  public:
    ScopedRecordingHost();
    ~ScopedRecordingHost();
    ScopedRecordingHost(const ScopedRecordingHost&) = delete;
    ScopedRecordingHost& operator=(const ScopedRecordingHost&) = delete;

    RecordingHost& host() { return host_; }
    RecordingHost* operator->() { return &host_; }

  private:
    RecordingHost host_;
    HostActivity* previous_;
};

}  // namespace tolvar
