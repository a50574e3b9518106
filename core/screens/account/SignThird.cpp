/*
 * Runs the identity step of registration: the form's button leads to verifyTouched, which sends
 * the form, and the reply comes back through httpReceived, where an accepted one replaces this
 * screen by the success step.
 */
#include "core/screens/account/SignThird.h"

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/widgets/SignProgress.h"

namespace tolvar {

bool SignThird::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    const float y0 = SCREEN_H - TOP_H - INPUT_SZ.height;
    // Each row hangs off the one above it, so moving one shifts all below: y4 ends 120 + 135 + 175
    // + 200 = 630 design pixels under y0.
    const float y1 = y0 - 120 * SCALE;
    const float y2 = y1 - 135 * SCALE;
    const float y3 = y2 - 175 * SCALE;
    const float y4 = y3 - 200 * SCALE;

    SignProgress* progress = SignProgress::create(SPSTEP_IDENTITY);
    if (progress == nullptr) return false;
    progress->setPosition(0, y0);
    addChild(progress);
    if (!form_.build(this, {65 * SCALE, y1, y2, y3, y4}, [this] { verifyTouched(); })) return false;
    ZKUtils::sendUmengEvent("p_1_0_0_reg_step3");
    return true;
}

void SignThird::topLeftTouched() {
    screen::navigator()->replaceLayer(ZKID_HOME, engine::Value::null(), false);
}

void SignThird::verifyTouched() {
    // An incomplete form is neither counted as a submit nor sent.
    if (!form_.filledIn()) return;
    ZKUtils::sendUmengEvent("c_1_0_0_reg_step3_submit");
    form_.send(this);
}

void SignThird::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    if (form_.accepted(ev))
        screen::navigator()->replaceLayer(ZKID_SIGN_SUCCESS, engine::Value::null(), false);
}

}  // namespace tolvar
