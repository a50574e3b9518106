#include "core/bridge/testing/RecordingHost.h"

namespace tolvar {

void RecordingHost::callServiceNum(const std::string& number) {
    calls_.push_back({"callServiceNum", {number}});
}

void RecordingHost::sendUmengEvent(const std::string& eventId) {
    calls_.push_back({"sendUmengEvent", {eventId}});
}

void RecordingHost::showUmengFeedback() {
    calls_.push_back({"showUmengFeedback", {}});
}

std::string RecordingHost::getVersionInfo() {
    calls_.push_back({"getVersionInfo", {}});
    return version_;
}

void RecordingHost::doUpgradeApp(const std::string& url) {
    calls_.push_back({"doUpgradeApp", {url}});
}

void RecordingHost::payWithSignOrder(const std::vector<std::string>& orderFields) {
    calls_.push_back({"payWithSignOrder", orderFields});
}

// The key is recorded as given: this host exists only in tests, with test keys.
void RecordingHost::openShareKit(const std::string& appKey, bool useAppTrusteeship) {
    calls_.push_back({"openShareKit", {appKey, useAppTrusteeship ? "true" : "false"}});
}

void RecordingHost::setPlatformConfig(int platform, const ShareDict* config) {
    calls_.push_back({"setPlatformConfig", {std::to_string(platform)}});
    std::vector<std::pair<std::string, std::string>> entries;
    if (config != nullptr) entries.assign(config->begin(), config->end());
    platformConfigs_.emplace_back(platform, std::move(entries));
}

void RecordingHost::showShareMenu(const std::vector<int>& platforms, const ShareDict& content,
                                  ShareResultCallback onResult) {
    calls_.push_back({"showShareMenu", {}});
    shareMenus_.push_back({platforms, content, std::move(onResult)});
}

std::vector<RecordingHost::Call> RecordingHost::callsOf(const std::string& method) const {
    std::vector<Call> found;
    for (const Call& call : calls_) {
        if (call.method == method) found.push_back(call);
    }
    return found;
}

std::vector<std::string> RecordingHost::umengEvents() const {
    std::vector<std::string> ids;
    for (const Call& call : callsOf("sendUmengEvent"))
        ids.push_back(call.args.front());
    return ids;
}

bool RecordingHost::finishShare(int state, int platform) {
    if (shareMenus_.empty() || !shareMenus_.back().onResult) return false;
    ShareResultCallback onResult = std::move(shareMenus_.back().onResult);
    shareMenus_.back().onResult = nullptr;
    onResult(state, platform, {}, {});
    return true;
}

void RecordingHost::clear() {
    calls_.clear();
    platformConfigs_.clear();
    shareMenus_.clear();
}

ScopedRecordingHost::ScopedRecordingHost() : previous_(currentHost()) {
    installHost(&host_);
}

ScopedRecordingHost::~ScopedRecordingHost() {
    installHost(previous_);
}

}  // namespace tolvar
