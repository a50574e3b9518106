#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/bridge/HostActivity.h"

namespace tolvar {

// A host for tests: remembers every call in order and answers the version with a set value. A payment
// sheet's result is delivered when the test calls deliverPaymentResult; a share menu's result when the
// test calls finishShare; the text-entry dialog it keeps open
// answers when the test types into it, moves it or dismisses it.
class RecordingHost : public HostActivity {
  public:
    // The close mode of the calculator's confirm button.
    static constexpr int kCloseConfirming = 1;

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
    void showCustomEditTextDialog(const EditTextDialogRequest& request) override;
    void closeCustomEditTextDialog(int mode) override;
    void clearCustomEditTextDialog() override;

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
    // The seventeen fields of every order handed to the payment sheet, oldest first.
    std::vector<std::vector<std::string>> paymentOrders() const;
    // The sheet ends: the seven result strings (ret_flag, no_order, money_order, result_pay, dt_order,
    // ret_msg, oid_paybill) are reported from a thread of the host's own, as the real sheet does; the
    // call returns once that thread has handed them over. The app sees them at its next frame.
    void deliverPaymentResult(const std::array<std::string, 7>& result);

    // Answers the latest share menu; false when none is open.
    bool finishShare(int state, int platform);

    // Every dialog request, oldest first, and the one open now (null when none is).
    const std::vector<EditTextDialogRequest>& textDialogs() const { return textDialogs_; }
    const EditTextDialogRequest* openTextDialog() const {
        return openTextDialog_ ? &*openTextDialog_ : nullptr;
    }
    // The user confirms `text` in the open dialog, which then closes: the text and the close are
    // reported as a device would; a dialog whose keyboard is always shown stays open with the text.
    // The text goes as given, limits unchecked, so tests can send what a keyboard would not. "" on
    // success, else why nothing was typed.
    std::string typeIntoDialog(const std::string& text);
    // The dialog reports that the screen must move by `dy`; false when none is open.
    bool moveDialog(float dy);
    // The user closes the open dialog without confirming; false when none is open.
    bool dismissDialog();
    void clear();

  private:
    std::vector<Call> calls_;
    std::vector<std::pair<int, std::vector<std::pair<std::string, std::string>>>> platformConfigs_;
    std::vector<ShareMenu> shareMenus_;
    std::vector<EditTextDialogRequest> textDialogs_;
    std::optional<EditTextDialogRequest> openTextDialog_;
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
