/*
 * Confirms that a mobile number is registered and that its SMS code is right, then hands the
 * number on to the new-password screen. The number lives in two places: the edit field, and the
 * SMS panel, which gets its copy once the service reports the number as registered or when a voice
 * code is requested. The code check and the next screen use the panel's copy, not the field's.
 */
#include "core/screens/account/RetrievePwd.h"

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/screens/account/AccountForm.h"
#include "core/widgets/FormRows.h"
#include "core/widgets/JQEditBox.h"
#include "core/widgets/SMSPanel.h"
#include "core/widgets/ZKTextBtn.h"

namespace tolvar {

bool RetrievePwd::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    const float y0 = SCREEN_H - TOP_H - 130 * SCALE;
    const float y1 = y0 - 175 * SCALE;
    // Rows run downwards from the top bar: number at 130 scaled units, panel at 305, button at
    // 505, and the voice link at 635.
    const float y2 = y1 - 200 * SCALE;
    mobileField_ = form::addFormRow(this, {y0, "手机号", true, 240 * SCALE, EDIT_MOBILE, 30 * SCALE}).field;
    if (mobileField_ == nullptr) return false;
    mobileField_->setDelegate(this);

    panel_ = SMSPanel::createPanel(ZKID_RETRIEVE_PWD);
    if (panel_ == nullptr) return false;
    panel_->setBusiType("mod");
    panel_->setAnchorPoint({0.5f, 0.5f});
    panel_->setPosition(CENTER_X, y1);
    addChild(panel_);

    if (form::addRedButton(this, "下一步", {CENTER_X, y2}, [this] { nextTouched(); }) == nullptr) {
        return false;
    }
    ZKTextBtn* voice = ZKUtils::addSoundSMSInfo(this, y2 - 130 * SCALE);
    if (voice == nullptr) return false;
    form::onPressed(voice, [this] { voiceTouched(); });
    return true;
}

void RetrievePwd::layerLoadFinished() {
    panel_->screenEntered();
}

void RetrievePwd::editBoxEditingDidEnd(JQEditBox* box) {
    // Other edit boxes may not start the lookup; only the number field's text is sent.
    if (box != mobileField_) return;
    sendFastHttp({{kBaseUrlKey, PATH_CHECK_MOBILE_NO}, {"mobileNo", mobileField_->getText()}});
}

void RetrievePwd::voiceTouched() {
    // The panel may not have a number yet, as it otherwise gets one only after a positive lookup,
    // so the field's text is copied over before the voice code is requested.
    panel_->setMobileNo(mobileField_->getText());
    panel_->sendSoundCode();
}

void RetrievePwd::nextTouched() {
    // Local checks run in order, number, registration, then code, and the first failure stops the
    // step before any request.
    if (!account::registeredMobileReady(mobileField_, registered_)) return;
    if (const std::string c = panel_->checkSMSValidation(); !c.empty()) {
        screen::toast(c);
        return;
    }
    sendFastHttp({{kBaseUrlKey, PATH_CHECK_SMS_CODE},
                  {"mobileNo", panel_->getMobileNo()},
                  {"smsCode", panel_->getCurSMSInput()}});
}

void RetrievePwd::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    if (body == nullptr) return;
    const std::string& path = ev->getEventName();
    const std::string status = answer::text(body, "statusCode");
    if (path == PATH_CHECK_MOBILE_NO) {
        if (status == "mobileno_unregistered") {
            registered_ = false;
            screen::toast("该手机号码尚未注册");
        } else if (status == "mobileno_registered") {
            registered_ = true;
            // Only a registered number reaches the panel here; an unregistered one leaves the
            // panel's earlier number in place.
            panel_->setMobileNo(mobileField_->getText());
        }
    } else if (path == PATH_CHECK_SMS_CODE) {
        if (status == "check_smscode_success") {
            // Replacing instead of pushing removes this screen from the stack, so the pop after a
            // successful reset returns to whatever lay beneath it, as with the login screen that
            // pushed it.
            screen::navigator()->replaceLayer(ZKID_RESET_PWD, engine::Value(panel_->getMobileNo()), false);
        } else if (status == "check_smscode_expire" || status == "check_smscode_wrong") {
            // An expired or wrong code keeps the screen open, so another code can be entered.
            screen::noticeBox(answer::text(body, "statusMessage"));
        } else {
            answer::logUnknown(body);
        }
    }
}

}  // namespace tolvar
