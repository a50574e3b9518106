#pragma once

#include "core/bridge/HostActivity.h"

namespace host::jni {

// The host activity of a Java host: each call goes to a static method of the host activity class (or
// of the bridge class, for the text-entry dialog), looked up by name and JNI signature at the call.
// A method the host lacks makes its call do nothing; a getter then yields "". Main thread only.
class JniHostActivity : public tolvar::HostActivity {
  public:
    void callServiceNum(const std::string& number) override;
    void sendUmengEvent(const std::string& eventId) override;
    void showUmengFeedback() override;
    std::string getVersionInfo() override;
    void doUpgradeApp(const std::string& url) override;
    void payWithSignOrder(const std::vector<std::string>& orderFields) override;
    // The share kit lives in the host's SDK, which this host does not carry: the menu ends cancelled.
    void openShareKit(const std::string& appKey, bool useAppTrusteeship) override;
    void setPlatformConfig(int platform, const tolvar::ShareDict* config) override;
    void showShareMenu(const std::vector<int>& platforms, const tolvar::ShareDict& content,
                       tolvar::ShareResultCallback onResult) override;
    void showCustomEditTextDialog(const tolvar::EditTextDialogRequest& request) override;
    void closeCustomEditTextDialog(int mode) override;
    void clearCustomEditTextDialog() override;
};

}  // namespace host::jni
