#include "host/desktop/DesktopHostActivity.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/bridge/PaymentBridge.h"
#include "core/net/ZKEndpoints.h"
#include "engine/base/Log.h"
#include "host/desktop/NoticeBoard.h"
#include "host/desktop/PaymentSheet.h"
#include "host/desktop/ShareSheet.h"
#include "host/desktop/TextEntryDialog.h"

namespace host {
namespace {

constexpr int kShareSucceeded = 1;
constexpr int kShareCancelled = 3;

// The app's installed host for the whole run of the simulator, versioned by the build.
DesktopHostActivity& desktopHost() {
    static DesktopHostActivity host(TOLVAR_APP_VERSION);
    return host;
}

// The simulator binary always talks to this host; nothing else in it installs one.
[[maybe_unused]] const bool desktopHostInstalled = [] {
    tolvar::installHost(&desktopHost());
    return true;
}();

}  // namespace

DesktopHostActivity::DesktopHostActivity(std::string version) : version_(std::move(version)) {}

void DesktopHostActivity::callServiceNum(const std::string& number) {
    notice("拨打电话：" + number);
}

void DesktopHostActivity::sendUmengEvent(const std::string& eventId) {
    notice("统计事件：" + eventId);
}

void DesktopHostActivity::showUmengFeedback() {
    notice("意见反馈");
}

std::string DesktopHostActivity::getVersionInfo() {
    return version_;
}

void DesktopHostActivity::doUpgradeApp(const std::string& url) {
    notice("下载新版本：" + url);
}

void DesktopHostActivity::payWithSignOrder(const std::vector<std::string>& orderFields) {
    constexpr std::size_t kNoOrder = 0, kMerchant = 1, kGoods = 6, kCardNo = 7, kMoneyOrder = 8;
    const auto field = [&](std::size_t index) {
        return index < orderFields.size() ? orderFields[index] : std::string();
    };
    // The order number and amount only: the rest of a signed order is not for the log.
    notice("支付订单 " + field(kNoOrder) + "，金额 " + field(kMoneyOrder));
    PaymentSheet::shared().open(
        {field(kMerchant), field(kGoods), field(kMoneyOrder), field(kCardNo)},
        [this, orderFields, webBase = tolvar::webBase()](const std::string& outcome) {
            notice("支付：" + outcome);
            payments_.pay(webBase, orderFields, outcome, [](const PaymentResultStrings& result) {
                tolvar::nativePayEnded(result[0], result[1], result[2], result[3], result[4], result[5],
                                       result[6]);
            });
        });
}

// Neither the key nor the platform settings are logged: they hold the share kit's secrets.
void DesktopHostActivity::openShareKit(const std::string&, bool) {
    engine::logLine("desktop host: share kit opened");
}

void DesktopHostActivity::setPlatformConfig(int platform, const tolvar::ShareDict*) {
    engine::logLine("desktop host: share platform %d configured", platform);
}

// The sheet offers the platforms and shows the content; a chosen platform counts as shared, since
// the simulator stands in for the target app, and the notice says what would have been sent.
void DesktopHostActivity::showShareMenu(const std::vector<int>& platforms, const tolvar::ShareDict& content,
                                        tolvar::ShareResultCallback onResult) {
    const auto entry = [&content](const char* key) {
        const auto found = content.find(key);
        return found == content.end() ? std::string() : found->second;
    };
    const std::string sent = entry("title") + " " + entry("url");
    ShareSheet::shared().open(platforms, content,
                              {[this, onResult, sent](int platform) {
                                   notice("分享到" + ShareSheet::platformName(platform) + "：" + sent);
                                   if (onResult) onResult(kShareSucceeded, platform, {}, {});
                               },
                               [onResult] {
                                   if (onResult) onResult(kShareCancelled, 0, {}, {});
                               }});
}

void DesktopHostActivity::showCustomEditTextDialog(const tolvar::EditTextDialogRequest& request) {
    const auto colour = [](float r, float g, float b) {
        const auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); };
        return engine::Rgb{byte(r), byte(g), byte(b)};
    };
    TextEntryDialog::Request dialog;
    dialog.text = request.text;
    dialog.placeHolder = request.placeHolder;
    dialog.rect = {request.x, request.y, request.width, request.height};
    dialog.textColor = colour(request.textRed, request.textGreen, request.textBlue);
    dialog.textFontSize = request.textFontSize;
    dialog.placeHolderColor =
        colour(request.placeHolderRed, request.placeHolderGreen, request.placeHolderBlue);
    dialog.placeHolderFontSize = request.placeHolderFontSize;
    dialog.inputMode = request.inputMode;
    dialog.password = request.inputFlag == 0;
    dialog.maxLength = request.maxLength;
    dialog.keepOpen = request.alwaysShowKeyboard != 0;
    dialog.answerEveryKey = request.tradePasswordFlag != 0;
    TextEntryDialog& entry = TextEntryDialog::shared();
    // No keyboard covers the window here, so the app is never asked to move its content.
    entry.setAnswers(
        {[](const std::string& text) { tolvar::nativeSetEditTextDialogResult(text.data(), text.size()); },
         [] { tolvar::nativeEditTextCloseResult(); }});
    entry.open(dialog);
}

// Mode 1 is the calculator's confirm button: the editing ends with the text typed.
void DesktopHostActivity::closeCustomEditTextDialog(int mode) {
    if (mode == 1) {
        TextEntryDialog::shared().confirmAndClose();
        return;
    }
    TextEntryDialog::shared().close();
}

void DesktopHostActivity::clearCustomEditTextDialog() {
    TextEntryDialog::shared().clear();
}

void DesktopHostActivity::notice(const std::string& text) {
    lastNotice_ = text;
    NoticeBoard::shared().post(text);
}

}  // namespace host
