/*
 * Checks a code sent to the currently bound number before a new one may be entered. The panel
 * sends the code and its check, and the answers come back to this screen as events. Only a
 * matching code opens the next step.
 */
#include "core/screens/settings/BindPhone.h"

#include <string>

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/widgets/FormRows.h"
#include "core/widgets/SMSPanel.h"
#include "core/widgets/ZKTextBtn.h"

namespace tolvar {

bool BindPhone::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    const float y0 = SCREEN_H - TOP_H - 85 * SCALE;
    const float y1 = y0 - 130 * SCALE;
    const float y2 = y1 - 200 * SCALE;
    if (form::addHint(this, "原手机号 " + ZKDATA::getMobileNo(), FS_SMALL, {50 * SCALE, y0}) == nullptr)
        return false;

    panel_ = SMSPanel::createPanel(ZKID_BIND_PHONE);
    if (panel_ == nullptr) return false;
    // Number and business type are set while the screen is built, so both are in place before the
    // user can ask for a code.
    panel_->setMobileNo(ZKDATA::getMobileNo());
    panel_->setBusiType("mod");
    panel_->setAnchorPoint({0.5f, 0.5f});
    panel_->setPosition(CENTER_X, y1);
    addChild(panel_);

    if (form::addRedButton(this, "下一步", {CENTER_X, y2}, [this] { nextTouched(); }) == nullptr)
        return false;
    ZKTextBtn* voice = ZKUtils::addSoundSMSInfo(this, y2 - 130 * SCALE);
    if (voice == nullptr) return false;
    form::onPressed(voice, [this] { panel_->sendSoundCode(); });
    ZKUtils::addServiceInfo(this);
    return true;
}

// Relies on initZKLayer having succeeded, since panel_ is used without a null check.
void BindPhone::layerLoadFinished() {
    panel_->screenEntered();
}

void BindPhone::nextTouched() {
    panel_->sendCodeCheck();
}

void BindPhone::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    // A code that doesn't match leaves the screen open for another attempt. Replacing, not
    // pushing, means the finished step isn't left underneath.
    if (body != nullptr && codeMatchedIn(ev->getEventName(), *body))
        screen::navigator()->replaceLayer(ZKID_BIND_PHONE_N, engine::Value::null(), false);
}

}  // namespace tolvar
