/*
 * Shows the user's name as fixed text, takes an ID number and sends it off to be checked.
 * nextTouched sends the number along with the mobile number and user name, and httpReceived acts
 * on the status in the answer. idField_ is used unchecked, so initZKLayer must have succeeded
 * before the button is pressed.
 */
#include "core/screens/product/TPIDVerify.h"

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/widgets/FormRows.h"
#include "core/widgets/JQEditBox.h"

namespace tolvar {

bool TPIDVerify::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    const float y1 = SCREEN_H - TOP_H - 130 * SCALE;
    const float y2 = y1 - 175 * SCALE;
    const form::FormRow nameRow = form::addRowFrame(this, {y1, "姓名", true, 240 * SCALE});
    if (nameRow.strip == nullptr) return false;
    // The verified name, masked as everywhere it is shown; the session's user name is no name.
    std::string name = ZKDATA::getRealNm();
    // Masks the string in place; name is a local copy, so the masking stays on this screen.
    ZKUtils::encryptRealName(name);
    if (form::addHint(this, name, FS_MIDDLE, {nameRow.separator->getBoundingBox().maxX() + 30 * SCALE, y1}) ==
        nullptr) {
        return false;
    }
    idField_ = form::addFormRow(this, {y2, "证件号", true, 240 * SCALE, EDIT_ID_CARD, 30 * SCALE}).field;
    if (idField_ == nullptr) return false;
    idField_->setTextHAlignment(JQEditBox::ALIGN_LEFT);
    idField_->setPlaceHolder("请填入实名认证时的身份证号码");
    return form::addRedButton(this, "下一步", {CENTER_X, y2 - 200 * SCALE}, [this] { nextTouched(); }) !=
           nullptr;
}

void TPIDVerify::nextTouched() {
    // A non-empty result is the message for the user, and the request is not sent.
    if (const std::string m = idField_->checkValidation(); !m.empty()) {
        screen::toast(m);
        return;
    }
    sendFastHttp({{kBaseUrlKey, PATH_CHECK_USER_IDCARD_NO},
                  {"mobileNo", ZKDATA::getMobileNo()},
                  {"userName", ZKDATA::getUserNm()},
                  {"idCardNo", idField_->getText()}});
}

// The base class gets the event first. An answer without a body, or with a status other than the
// two below, brings no reaction from this method.
void TPIDVerify::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    if (body == nullptr) return;
    const std::string status = answer::text(body, "statusCode");
    if (status == "id_success") {
        // Replaces this screen instead of stacking the next one on it, so the finished check isn't
        // left underneath.
        screen::navigator()->replaceLayer(ZKID_TP_SETUP, engine::Value::null(), false);
    } else if (status == "id_fail") {
        screen::noticeBox(answer::text(body, "statusMessage"));
    }
}

}  // namespace tolvar
