#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/bridge/EditTextDialog.h"

namespace tolvar {

// String dictionaries handed to and received from the share kit.
using ShareDict = std::map<std::string, std::string>;

// The share menu's outcome: state 1 success, 2 failure, 3 cancelled; the platform it went to; the
// kit's user information and error details.
using ShareResultCallback =
    std::function<void(int state, int platform, const ShareDict& userInfo, const ShareDict& error)>;

// What the app asks of the platform it runs on: the host activity's services and the share kit.
// The core calls it on the main thread only. A host that lacks a service does nothing for it and
// answers getters with "".
class HostActivity {
  public:
    virtual ~HostActivity() = default;

    // Offers the dialler with `number`.
    virtual void callServiceNum(const std::string& number) = 0;
    // Counts one analytics event.
    virtual void sendUmengEvent(const std::string& eventId) = 0;
    // Opens the feedback screen over the app.
    virtual void showUmengFeedback() = 0;
    // The installed version name, dotted decimals such as "1.2.3".
    virtual std::string getVersionInfo() = 0;
    // Downloads and installs the version found at `url`, an address on the service's own sites; the
    // package is installed only when it is signed as the installed app is.
    virtual void doUpgradeApp(const std::string& url) = 0;
    // Runs the payment sheet with the seventeen order fields, in the order of the payment order table;
    // when the sheet ends the host reports the result to ZKManager::lianLianReceived once.
    virtual void payWithSignOrder(const std::vector<std::string>& orderFields) = 0;

    // Share kit: opened once at launch with the app key.
    virtual void openShareKit(const std::string& appKey, bool useAppTrusteeship) = 0;
    // Configures one share platform; a null dictionary configures it without entries.
    virtual void setPlatformConfig(int platform, const ShareDict* config) = 0;
    // Shows the kit's share menu offering `platforms` in this order; `onResult` is called once.
    virtual void showShareMenu(const std::vector<int>& platforms, const ShareDict& content,
                               ShareResultCallback onResult) = 0;

    // Text entry: one dialog at a time over the screen. The host answers through the native
    // functions of EditTextDialog.h on the main thread.
    virtual void showCustomEditTextDialog(const EditTextDialogRequest&) {}
    virtual void closeCustomEditTextDialog(int /*mode*/) {}
    virtual void clearCustomEditTextDialog() {}
};

// The host the core talks to; null (the default) makes every host call do nothing.
HostActivity* currentHost();
// Does not take ownership; the host must outlive its installation.
void installHost(HostActivity* host);

// Share kit platform numbers.
inline constexpr int kSharePlatformSms = 19;
inline constexpr int kSharePlatformWeChatFriends = 22;
inline constexpr int kSharePlatformWeChatMoments = 23;

}  // namespace tolvar
