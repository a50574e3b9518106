/*
 * Collects a name and an ID-card number, validates both and asks the service to bind them to the
 * current mobile number. verifyTouched sends only when both fields pass, and httpReceived sorts
 * the answer into success, a known identity refusal or an unknown status. Only success changes
 * ZKDATA and leaves the screen.
 */
#include "core/screens/settings/IDCard.h"

#include <string>

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/IdentityAnswers.h"
#include "core/net/ZKEndpoints.h"
#include "core/widgets/FormRows.h"
#include "core/widgets/JQEditBox.h"

namespace tolvar {

bool IDCard::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    const float y0 = SCREEN_H - TOP_H - 120 * SCALE;
    const float y1 = y0 - 135 * SCALE;
    const float y2 = y1 - 175 * SCALE;
    if (form::addHint(this, "为了维护您的权益，完成身份验证后，才可以进行理财投资", FS_MINI,
                      {50 * SCALE, y0}) == nullptr)
        return false;
    nameField_ =
        form::addFormRow(this, {y1, "真实姓名", true, 250 * SCALE, EDIT_REAL_NAME, 30 * SCALE}).field;
    idCardField_ =
        form::addFormRow(this, {y2, "身份证号", true, 250 * SCALE, EDIT_ID_CARD, 30 * SCALE}).field;
    // verifyTouched and httpReceived use both fields unchecked, so creation fails here if either
    // is missing.
    if (nameField_ == nullptr || idCardField_ == nullptr) return false;
    return form::addRedButton(this, "立即验证", {CENTER_X, y2 - 200 * SCALE}, [this] { verifyTouched(); }) !=
           nullptr;
}

void IDCard::verifyTouched() {
    // The name is checked before the number, and the first message ends the attempt, so two bad
    // fields give one toast, about the name.
    for (JQEditBox* field : {nameField_, idCardField_}) {
        if (const std::string m = field->checkValidation(); !m.empty()) {
            screen::toast(m);
            return;
        }
    }
    sendFastHttp({{kBaseUrlKey, PATH_IDCARD_BINDING},
                  {"mobileNo", ZKDATA::getMobileNo()},
                  {"relNm", nameField_->getText()},
                  {"idCardNo", idCardField_->getText()}});
}

void IDCard::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    if (body == nullptr) return;
    const std::string status = answer::text(body, "statusCode");
    if (status == "idcard_bind_success") {
        // Both values are taken from the fields, since only the status is read from a success
        // answer. They are stored before the pop, so whatever reads the record afterwards, such as
        // the trade password row's test for an empty card number, finds the new identity.
        ZKDATA::setRealNm(nameField_->getText());
        ZKDATA::setIdCardNo(idCardField_->getText());
        screen::navigator()->popLayer(engine::Value::null(), true);
    } else if (answer::isIdentityRefusal(status)) {
        screen::noticeBox(answer::text(body, "statusMessage"));
    } else {
        answer::logUnknown(body);
    }
}

}  // namespace tolvar
