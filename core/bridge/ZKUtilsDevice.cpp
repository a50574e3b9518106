#include <algorithm>
#include <string>
#include <vector>

#include "core/bridge/PaymentBridge.h"
#include "core/bridge/ZKUtils.h"
#include "core/net/ZKEndpoints.h"
#include "engine/base/Log.h"

namespace tolvar {
namespace {

// Length of the UTF-8 sequence that starts with `lead`; stray bytes count as one.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xf0 && lead <= 0xf4) return 4;
    if (lead >= 0xe0) return 3;
    if (lead >= 0xc2) return 2;
    return 1;
}

}  // namespace

void ZKUtils::callServiceNumber() {
    if (HostActivity* host = currentHost()) host->callServiceNum(serviceHotline());
}

void ZKUtils::callEmpPhone(const std::string& phone) {
    if (HostActivity* host = currentHost()) host->callServiceNum(phone);
}

void ZKUtils::sendUmengEvent(const std::string& id) {
    if (HostActivity* host = currentHost()) host->sendUmengEvent(id);
}

void ZKUtils::showUmengFeedback() {
    if (HostActivity* host = currentHost()) host->showUmengFeedback();
}

std::string ZKUtils::getCurAppVersion() {
    HostActivity* host = currentHost();
    return host ? host->getVersionInfo() : std::string();
}

void ZKUtils::doUpgradeApp(const std::string& url) {
    if (HostActivity* host = currentHost()) host->doUpgradeApp(url);
}

void ZKUtils::paymentWithSignOrder(const ParamMap& order) {
    engine::logLine("send payWithSignOrderJNI() function...");
    HostActivity* host = currentHost();
    if (host == nullptr) return;
    std::vector<std::string> fields;
    fields.reserve(std::size(kPaymentOrderKeys));
    for (const char* key : kPaymentOrderKeys) {
        const auto found = order.find(key);
        // A signed order is whole or useless: the sheet would only fail on the provider's side.
        if (found == order.end()) {
            engine::logLine("payment order without %s; nothing sent", key);
            return;
        }
        fields.push_back(found->second);
    }
    host->payWithSignOrder(fields);
}

std::string ZKUtils::getPlatformStr() {
    return "android";
}

// One mask per UTF-16 unit: characters outside the basic plane take two.
std::string ZKUtils::maskMobileNo(const std::string& mobileNo) {
    if (mobileNo.size() <= 3) return mobileNo;
    return mobileNo.substr(0, 3) + "****" + (mobileNo.size() > 7 ? mobileNo.substr(7) : std::string());
}

void ZKUtils::encryptRealName(std::string& name) {
    if (name.empty()) return;
    const std::size_t firstLength =
        std::min(sequenceLength(static_cast<unsigned char>(name[0])), name.size());
    std::string masked = name.substr(0, firstLength);
    for (std::size_t i = firstLength; i < name.size();) {
        const std::size_t length = sequenceLength(static_cast<unsigned char>(name[i]));
        masked.append(length == 4 ? "**" : "*");
        i += length;
    }
    name = std::move(masked);
}

// The host draws its own text fields and web views over the scene and keeps no cache of its own.
void ZKUtils::hideAllEditBoxes() {}
void ZKUtils::showAllEditBoxes() {}
void ZKUtils::clearWebViewCache() {}

}  // namespace tolvar
