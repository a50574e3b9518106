/*
 * Binds a new mobile number in two requests: the service first checks the code, and its success
 * answer triggers the change itself. The number typed is copied to the panel, which sends codes to
 * it. Once the change is confirmed, the stored user data moves to the new number and the screen
 * closes.
 */
#include "core/screens/settings/BindPhoneN.h"

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/widgets/FormRows.h"
#include "core/widgets/JQEditBox.h"
#include "core/widgets/SMSPanel.h"
#include "core/widgets/ZKTextBtn.h"

namespace tolvar {

bool BindPhoneN::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    const float y0 = SCREEN_H - TOP_H - 130 * SCALE;
    const float y1 = y0 - 175 * SCALE;
    const float y2 = y1 - 200 * SCALE;
    mobileField_ = form::addFormRow(this, {y0, "新手机号", true, 240 * SCALE, EDIT_MOBILE, 30 * SCALE}).field;
    if (mobileField_ == nullptr) return false;
    mobileField_->setDelegate(this);

    panel_ = SMSPanel::createPanel(ZKID_BIND_PHONE_N);
    if (panel_ == nullptr) return false;
    panel_->setAnchorPoint({0.5f, 0.5f});
    panel_->setPosition(CENTER_X, y1);
    addChild(panel_);

    if (form::addRedButton(this, "下一步", {CENTER_X, y2}, [this] { nextTouched(); }) == nullptr)
        return false;
    ZKTextBtn* voice = ZKUtils::addSoundSMSInfo(this, y2 - 130 * SCALE);
    if (voice == nullptr) return false;
    form::onPressed(voice, [this] { voiceTouched(); });
    ZKUtils::addServiceInfo(this);
    return true;
}

void BindPhoneN::layerLoadFinished() {
    panel_->screenEntered();
}

// Keeps the panel's number in step with the field, so a code requested next goes to what was typed
// last.
void BindPhoneN::editBoxEditingDidEnd(JQEditBox* box) {
    if (box == mobileField_) panel_->setMobileNo(mobileField_->getText());
}

// Copies the number again because the button can be pressed before the field has reported the end
// of editing.
void BindPhoneN::voiceTouched() {
    panel_->setMobileNo(mobileField_->getText());
    panel_->sendSoundCode();
}

// An invalid number or one reported as taken is stopped here without a request. Editing the number
// doesn't lift the taken state; a successful send does.
void BindPhoneN::nextTouched() {
    if (const std::string m = mobileField_->checkValidation(); !m.empty()) {
        screen::toast(m);
        return;
    }
    if (mobileTaken_) {
        screen::noticeBox(takenMessage_);
        return;
    }
    // The code is the service's to judge.
    sendFastHttp({{kBaseUrlKey, PATH_CHECK_SMS_CODE},
                  {"mobileNo", mobileField_->getText()},
                  {"smsCode", panel_->getCurSMSInput()}});
}

void BindPhoneN::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    if (body == nullptr) return;
    const std::string& path = ev->getEventName();
    const std::string status = answer::text(body, "statusCode");
    if (path == PATH_SEND_SMS_VERIFY || path == PATH_SEND_VOICE_VERIFY) {
        sendAnswered(status, answer::text(body, "statusMessage"));
    } else if (path == PATH_CHECK_SMS_CODE) {
        // Three outcomes: success goes on to the change, an expired or wrong code shows the
        // service's message, and any other status is only logged.
        if (status == "check_smscode_success") {
            sendFastHttp({{kBaseUrlKey, PATH_CHANGE_BIND_MOBILE},
                          {"oldMobileNo", ZKDATA::getMobileNo()},
                          {"userName", ZKDATA::getUserNm()},
                          {"newMobileNo", mobileField_->getText()}});
        } else if (status == "check_smscode_expire" || status == "check_smscode_wrong") {
            screen::noticeBox(answer::text(body, "statusMessage"));
        } else {
            answer::logUnknown(body);
        }
    } else if (path == PATH_CHANGE_BIND_MOBILE) {
        rebound(answer::text(body, "newMobileNo"));
    }
}

// Text and voice requests both end here. Any other status leaves the taken state as it was, and
// the message is shown in each case.
void BindPhoneN::sendAnswered(const std::string& status, const std::string& message) {
    if (status == "mobile_exists") {
        mobileTaken_ = true;
        takenMessage_ = message;
        // No code is on its way to a taken number, so the panel is reset for another try.
        panel_->resetSMSPanel();
    } else if (status == "send_sms_success") {
        mobileTaken_ = false;
        takenMessage_.clear();
    }
    screen::noticeBox(message);
}

// Uses the number the service confirms, not the field. An empty one means no confirmed change, so
// the stored data stays untouched.
void BindPhoneN::rebound(const std::string& newMobileNo) {
    if (newMobileNo.empty()) return;
    // Called while the old number is still the stored one; setMobileNo follows only afterwards.
    ZKDATA::exchangeMimaInfo(newMobileNo);
    ZKDATA::setMobileNo(newMobileNo);
    // Written at once: a record left with the old number no longer matches the session or the lock.
    ZKDATA::saveUserInfo();
    screen::navigator()->popLayer(engine::Value::null(), true);
}

}  // namespace tolvar
