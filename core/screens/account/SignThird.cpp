/*
 * Collects a real name and an ID-card number and has the service bind them to the stored phone
 * number. It relies on ZKDATA already holding that number, which the password step sees to before
 * opening this screen. The two values enter ZKDATA only after the service has accepted them, so a
 * refusal changes nothing there and the form stays open.
 */
#include "core/screens/account/SignThird.h"

#include <string>

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/IdentityAnswers.h"
#include "core/net/ZKEndpoints.h"
#include "core/widgets/FormRows.h"
#include "core/widgets/JQEditBox.h"
#include "core/widgets/SignProgress.h"

namespace tolvar {

bool SignThird::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    // The progress strip is placed one input row's height below the top bar, and every later row
    // is measured from the one above it.
    const float y0 = SCREEN_H - TOP_H - INPUT_SZ.height;
    const float y1 = y0 - 120 * SCALE;
    const float y2 = y1 - 135 * SCALE;
    const float y3 = y2 - 175 * SCALE;
    const float y4 = y3 - 200 * SCALE;

    SignProgress* progress = SignProgress::create(SPSTEP_IDENTITY);
    if (progress == nullptr) return false;
    progress->setPosition(0, y0);
    addChild(progress);
    if (form::addHint(this, "为了维护您的权益，完成身份验证后，才可以进行理财投资", FS_MINI,
                      {65 * SCALE, y1}) == nullptr) {
        return false;
    }
    nameField_ =
        form::addFormRow(this, {y2, "真实姓名", true, 250 * SCALE, EDIT_REAL_NAME, 30 * SCALE}).field;
    idCardField_ =
        form::addFormRow(this, {y3, "身份证号", true, 250 * SCALE, EDIT_ID_CARD, 30 * SCALE}).field;
    // Both fields are checked before the button is added, since verifyTouched uses them without a
    // test of its own.
    if (nameField_ == nullptr || idCardField_ == nullptr) return false;
    if (form::addRedButton(this, "立即验证", {CENTER_X, y4}, [this] { verifyTouched(); }) == nullptr) {
        return false;
    }
    ZKUtils::sendUmengEvent("p_1_0_0_reg_step3");
    return true;
}

void SignThird::topLeftTouched() {
    // The step may be skipped: this goes to the home screen without sending or storing anything.
    screen::navigator()->replaceLayer(ZKID_HOME, engine::Value::null(), false);
}

void SignThird::verifyTouched() {
    // The fields are checked in display order and the first complaint ends the loop. If both are
    // wrong, the user sees the message about the name first and the one about the card on the next
    // tap.
    for (JQEditBox* field : {nameField_, idCardField_}) {
        if (const std::string m = field->checkValidation(); !m.empty()) {
            screen::toast(m);
            return;
        }
    }
    ZKUtils::sendUmengEvent("c_1_0_0_reg_step3_submit");
    sendFastHttp({{kBaseUrlKey, PATH_IDCARD_BINDING},
                  {"mobileNo", ZKDATA::getMobileNo()},
                  {"relNm", nameField_->getText()},
                  {"idCardNo", idCardField_->getText()}});
}

void SignThird::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    if (body == nullptr) return;
    const std::string status = answer::text(body, "statusCode");
    if (status == "idcard_bind_success") {
        // The field texts are read before replaceLayer, because the fields belong to the screen
        // that is being replaced.
        ZKDATA::setRealNm(nameField_->getText());
        ZKDATA::setIdCardNo(idCardField_->getText());
        screen::navigator()->replaceLayer(ZKID_SIGN_SUCCESS, engine::Value::null(), false);
    } else if (answer::isIdentityRefusal(status)) {
        screen::noticeBox(answer::text(body, "statusMessage"));
    } else {
        answer::logUnknown(body);
    }
}

}  // namespace tolvar
