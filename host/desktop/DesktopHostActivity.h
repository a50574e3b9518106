#pragma once

#include <string>
#include <vector>

#include "core/bridge/HostActivity.h"
#include "host/desktop/ProviderPayments.h"

namespace host {

// The simulator's stand-in for the phone: what a phone would do (dial, open feedback, install an
// upgrade, count an analytics event, share) is posted to the notice board beside the phone screen.
class DesktopHostActivity : public tolvar::HostActivity {
  public:
    explicit DesktopHostActivity(std::string version);

    void callServiceNum(const std::string& number) override;
    void sendUmengEvent(const std::string& eventId) override;
    void showUmengFeedback() override;
    std::string getVersionInfo() override;
    void doUpgradeApp(const std::string& url) override;
    // The payment sheet over the phone screen; the chosen outcome goes to the service's simulated
    // provider, whose result reaches the app from a thread of its own.
    void payWithSignOrder(const std::vector<std::string>& orderFields) override;
    void openShareKit(const std::string& appKey, bool useAppTrusteeship) override;
    void setPlatformConfig(int platform, const tolvar::ShareDict* config) override;
    void showShareMenu(const std::vector<int>& platforms, const tolvar::ShareDict& content,
                       tolvar::ShareResultCallback onResult) override;
    // The text-entry dialog, drawn over the window (TextEntryDialog).
    void showCustomEditTextDialog(const tolvar::EditTextDialogRequest& request) override;
    void closeCustomEditTextDialog(int mode) override;
    void clearCustomEditTextDialog() override;

    // The text of the latest notice.
    const std::string& lastNotice() const { return lastNotice_; }

  private:
    void notice(const std::string& text);

    std::string version_;
    std::string lastNotice_;
    ProviderPayments payments_;
};

}  // namespace host
