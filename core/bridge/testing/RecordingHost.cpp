/*
 * Stands in for the platform in tests. Every host call is appended to one list with its arguments
 * as text, which callsOf and the helpers built on it filter. The text dialog, the share menu and
 * the payment sheet also keep enough state for a test to play the user's part: typing, dismissing,
 * finishing a share or ending a payment calls back into the core as a host would.
 * ScopedRecordingHost installs such a host for the length of a scope.
 */
#include "core/bridge/testing/RecordingHost.h"

#include <thread>

#include "core/bridge/PaymentBridge.h"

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
    // The order fields themselves become the arguments, which is what lets paymentOrders return
    // them unchanged.
    calls_.push_back({"payWithSignOrder", orderFields});
}

// The key is recorded as given: this host exists only in tests, with test keys.
void RecordingHost::openShareKit(const std::string& appKey, bool useAppTrusteeship) {
    calls_.push_back({"openShareKit", {appKey, useAppTrusteeship ? "true" : "false"}});
}

void RecordingHost::setPlatformConfig(int platform, const ShareDict* config) {
    calls_.push_back({"setPlatformConfig", {std::to_string(platform)}});
    std::vector<std::pair<std::string, std::string>> entries;
    // A null dictionary is stored as an empty list, the same as a dictionary without entries.
    if (config != nullptr) entries.assign(config->begin(), config->end());
    platformConfigs_.emplace_back(platform, std::move(entries));
}

void RecordingHost::showShareMenu(const std::vector<int>& platforms, const ShareDict& content,
                                  ShareResultCallback onResult) {
    calls_.push_back({"showShareMenu", {}});
    shareMenus_.push_back({platforms, content, std::move(onResult)});
}

void RecordingHost::showCustomEditTextDialog(const EditTextDialogRequest& request) {
    const auto number = [](float value) { return std::to_string(value); };
    // The arguments follow the field order of EditTextDialogRequest. Floats are written with six
    // decimals, so a width of 40 is recorded as "40.000000", while the integers from inputMode on
    // stay plain, such as "6".
    calls_.push_back({"showCustomEditTextDialog",
                      {request.text,
                       request.placeHolder,
                       number(request.x),
                       number(request.y),
                       number(request.width),
                       number(request.height),
                       number(request.textRed),
                       number(request.textGreen),
                       number(request.textBlue),
                       number(request.textFontSize),
                       number(request.placeHolderRed),
                       number(request.placeHolderGreen),
                       number(request.placeHolderBlue),
                       number(request.placeHolderFontSize),
                       std::to_string(request.inputMode),
                       std::to_string(request.inputFlag),
                       std::to_string(request.returnType),
                       std::to_string(request.hAlignment),
                       std::to_string(request.clearButtonVisible),
                       std::to_string(request.orgMoveY),
                       std::to_string(request.alwaysShowKeyboard),
                       std::to_string(request.maxLength),
                       std::to_string(request.tradePasswordFlag)}});
    textDialogs_.push_back(request);
    // The list keeps the request as it came, while this copy changes as text is typed or cleared.
    // A new request replaces a dialog that is still open.
    openTextDialog_ = request;
}

// A dialog the app closes itself is not reported back: the app already knows. The confirming close
// (mode 1) ends the editing first, with the text in the dialog.
void RecordingHost::closeCustomEditTextDialog(int mode) {
    calls_.push_back({"closeCustomEditTextDialog", {std::to_string(mode)}});
    if (mode == kCloseConfirming && openTextDialog_) {
        // The text is copied out first because the reset destroys it. The dialog counts as closed
        // before the core is told, so a dialog opened from within these callbacks is not wiped
        // afterwards.
        const std::string text = openTextDialog_->text;
        openTextDialog_.reset();
        nativeSetEditTextDialogResult(text.data(), text.size());
        nativeEditTextCloseResult();
        return;
    }
    openTextDialog_.reset();
}

void RecordingHost::clearCustomEditTextDialog() {
    calls_.push_back({"clearCustomEditTextDialog", {}});
    if (openTextDialog_) openTextDialog_->text.clear();
}

// Returns "" on success and otherwise the reason for the failure.
std::string RecordingHost::typeIntoDialog(const std::string& text) {
    if (!openTextDialog_) return "no text-entry dialog is open";
    // A keyboard that is always shown stays up with the text in it.
    if (openTextDialog_->alwaysShowKeyboard != 0) {
        // Kept so that a later confirming close reports the typed text. No close is reported here,
        // as the dialog stays open.
        openTextDialog_->text = text;
        nativeSetEditTextDialogResult(text.data(), text.size());
        return "";
    }
    openTextDialog_.reset();
    nativeSetEditTextDialogResult(text.data(), text.size());
    nativeEditTextCloseResult();
    return "";
}

bool RecordingHost::moveDialog(float dy) {
    if (!openTextDialog_) return false;
    nativeEditTextMoveResult(dy);
    return true;
}

bool RecordingHost::dismissDialog() {
    if (!openTextDialog_) return false;
    // Only the close is reported, without a result, so typed text is not delivered.
    openTextDialog_.reset();
    nativeEditTextCloseResult();
    return true;
}

// Returns copies in the order the calls were made; an unknown method name gives an empty list.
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

std::vector<std::vector<std::string>> RecordingHost::paymentOrders() const {
    std::vector<std::vector<std::string>> orders;
    for (const Call& call : callsOf("payWithSignOrder"))
        orders.push_back(call.args);
    return orders;
}

// Reports from a second thread, as a real payment sheet may. The values follow the order of
// kPaymentResultKeys. The join keeps the captured reference valid, but on return the result is
// only queued: the event arrives once the scheduler runs its main-thread tasks.
void RecordingHost::deliverPaymentResult(const std::array<std::string, 7>& result) {
    std::thread sheet([&result] {
        nativePayEnded(result[0], result[1], result[2], result[3], result[4], result[5], result[6]);
    });
    sheet.join();
}

bool RecordingHost::finishShare(int state, int platform) {
    // Only the latest menu can be finished, and only once; a second call finds the callback empty
    // and returns false.
    if (shareMenus_.empty() || !shareMenus_.back().onResult) return false;
    // The callback is moved out and its slot emptied before the call, because it may open another
    // menu, and the growing list could then move the stored entry.
    ShareResultCallback onResult = std::move(shareMenus_.back().onResult);
    shareMenus_.back().onResult = nullptr;
    onResult(state, platform, {}, {});
    return true;
}

// Forgets the recorded calls and any open dialog without reporting a close; the version text is
// kept.
void RecordingHost::clear() {
    calls_.clear();
    platformConfigs_.clear();
    shareMenus_.clear();
    textDialogs_.clear();
    openTextDialog_.reset();
}

// Remembers the host installed before, so nested scopes restore each other's hosts from the inside
// out.
ScopedRecordingHost::ScopedRecordingHost() : previous_(currentHost()) {
    installHost(&host_);
}

ScopedRecordingHost::~ScopedRecordingHost() {
    // Runs before the host_ member is destroyed, so currentHost does not go on pointing at it.
    installHost(previous_);
}

}  // namespace tolvar
