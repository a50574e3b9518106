/*
 * Shows the masked mobile number and leaves the SMS code to an SMSPanel. The button asks the panel
 * for the check, and httpReceived lets codeMatchedIn judge the answer before moving on; reset_
 * decides where to. panel_ is used unchecked after initZKLayer, so that must have succeeded.
 */
#include "core/screens/product/TPSMSVerify.h"

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/widgets/FormRows.h"
#include "core/widgets/SMSPanel.h"
#include "core/widgets/TPPopup.h"

namespace tolvar {

bool TPSMSVerify::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    // The type is tested first, so asBool is reached only for a bool and a null argument counts as
    // a first setup.
    reset_ = arg.type() == engine::Value::Type::Bool && arg.asBool();
    const float y1 = SCREEN_H - TOP_H - 130 * SCALE;
    const form::FormRow row = form::addRowFrame(this, {y1, "手机号", true, 240 * SCALE});
    if (row.strip == nullptr) return false;
    if (form::addHint(this, TPPopup::maskedMobile(ZKDATA::getMobileNo()), FS_MIDDLE,
                      {row.separator->getBoundingBox().maxX() + 30 * SCALE, y1}) == nullptr) {
        return false;
    }

    panel_ = SMSPanel::createPanel(ZKID_TP_SMS_VERIFY);
    if (panel_ == nullptr) return false;
    // The panel gets the full number; the hint above is the masked one.
    panel_->setMobileNo(ZKDATA::getMobileNo());
    panel_->setBusiType("mod");
    panel_->setAnchorPoint({0.5f, 0.5f});
    panel_->setPosition(CENTER_X, y1 - 175 * SCALE);
    addChild(panel_);
    return form::addRedButton(this, "下一步", {CENTER_X, y1 - 375 * SCALE}, [this] { nextTouched(); }) !=
           nullptr;
}

void TPSMSVerify::layerLoadFinished() {
    ZKLayer::layerLoadFinished();
    panel_->screenEntered();
}

void TPSMSVerify::nextTouched() {
    panel_->sendCodeCheck();
}

void TPSMSVerify::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    // The null test has to stay in front, because body is dereferenced for codeMatchedIn. Without
    // a match the screen stays.
    if (body != nullptr && codeMatchedIn(ev->getEventName(), *body))
        screen::navigator()->replaceLayer(reset_ ? ZKID_TP_ID_VERIFY : ZKID_TP_SETUP, engine::Value::null(),
                                          false);
}

}  // namespace tolvar
