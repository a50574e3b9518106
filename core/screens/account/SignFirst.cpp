/*
 * First registration step: shows which number the code went to, takes the code and has the service
 * check it. Opening the screen already triggers the SMS through the panel, which holds both number
 * and typed code from then on. A correct code pushes the second step with both values. Answers to
 * code requests and to the code check come in through the same handler and are told apart by path.
 */
#include "core/screens/account/SignFirst.h"

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/widgets/FormRows.h"
#include "core/widgets/SMSPanel.h"
#include "core/widgets/SignProgress.h"
#include "core/widgets/ZKTextBtn.h"

namespace tolvar {

bool SignFirst::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    const std::string mobileNo = arg.asString();
    const float y0 = SCREEN_H - TOP_H - 170 * SCALE;
    const float y1 = y0 - 120 * SCALE;
    const float y2 = y1 - 135 * SCALE;
    // Measured from the top bar, the rows lie at 170, 290, 425 and 625 scaled units; the voice
    // link, where offered, at 755.
    const float y3 = y2 - 200 * SCALE;

    SignProgress* progress = SignProgress::create(SPSTEP_PHONE);
    if (progress == nullptr) return false;
    progress->setPosition(0, y0);
    addChild(progress);
    if (form::addHint(this, "验证码已发送到" + mobileNo, FS_SMALL, {50 * SCALE, y1}) == nullptr) return false;

    panel_ = SMSPanel::createPanel(ZKID_SIGN_FIRST);
    if (panel_ == nullptr) return false;
    panel_->setBusiType("reg");
    // The number must be in the panel before sendSMSAutomatically runs below, since this screen
    // has no number field to supply it later.
    panel_->setMobileNo(mobileNo);
    panel_->setAnchorPoint({0.5f, 0.5f});
    panel_->setPosition(CENTER_X, y2);
    addChild(panel_);

    if (form::addRedButton(this, "提交", {CENTER_X, y3}, [this] { submitTouched(); }) == nullptr)
        return false;
    ZKUtils::addServiceInfo(this);
    ZKUtils::sendUmengEvent("p_1_0_0_reg_step1");

    // Comes last among the required parts, so no code is requested for a screen that failed to
    // build its panel or button.
    panel_->sendSMSAutomatically();
    // A code that went out marks the panel as having sent; only without one is the voice offered here.
    if (!SMSPanel::s_isSound) {
        ZKTextBtn* voice = ZKUtils::addSoundSMSInfo(this, y3 - 130 * SCALE);
        if (voice == nullptr) return false;
        form::onPressed(voice, [this] { panel_->sendSoundCode(); });
    }
    return true;
}

void SignFirst::layerLoadFinished() {
    panel_->screenEntered();
}

void SignFirst::submitTouched() {
    // The panel's own verdict on the typed code; a rejected one costs no request and is not
    // counted as a submit.
    if (const std::string c = panel_->checkSMSValidation(); !c.empty()) {
        screen::toast(c);
        return;
    }
    ZKUtils::sendUmengEvent("c_1_0_0_reg_step1_submit");
    sendFastHttp({{kBaseUrlKey, PATH_CHECK_SMS_CODE},
                  {"mobileNo", panel_->getMobileNo()},
                  {"smsCode", panel_->getCurSMSInput()}});
}

void SignFirst::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    if (body == nullptr) return;
    const std::string& path = ev->getEventName();
    const std::string status = answer::text(body, "statusCode");
    if (path == PATH_SEND_SMS_VERIFY || path == PATH_SEND_VOICE_VERIFY) {
        // Requests for a code, by SMS or voice, only report the service's wording; the screen
        // stays as it is.
        screen::noticeBox(answer::text(body, "statusMessage"));
    } else if (path == PATH_CHECK_SMS_CODE) {
        if (status == "check_smscode_success") {
            // The next step gets the number under key 1 and the code under key 2, so the keys must
            // match what it reads. Pushing keeps this screen, with its panel, underneath.
            screen::navigator()->pushLayer(ZKID_SIGN_SECOND,
                                           engine::IntValueMap{{1, engine::Value(panel_->getMobileNo())},
                                                               {2, engine::Value(panel_->getCurSMSInput())}},
                                           false);
        } else if (status == "check_smscode_expire" || status == "check_smscode_wrong") {
            // Both statuses carry a text meant for the user, while an unexpected one is only
            // logged.
            screen::noticeBox(answer::text(body, "statusMessage"));
        } else {
            answer::logUnknown(body);
        }
    }
}

}  // namespace tolvar
