/*
 * Takes a new login password for the number handed in and sends both to the service. The number is
 * fixed when the screen opens and cannot be edited here. The answer either clears the gesture lock
 * and pops the screen or leaves the form standing for another try.
 */
#include "core/screens/account/ResetPwd.h"

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/screens/account/AccountForm.h"
#include "core/widgets/FormRows.h"
#include "core/widgets/JQEditBox.h"

namespace tolvar {

bool ResetPwd::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    // Kept as a member because it is needed only later, when modifyTouched sends it.
    mobileNo_ = arg.asString();
    const float y0 = SCREEN_H - TOP_H - 85 * SCALE;
    const float y1 = y0 - 130 * SCALE;
    if (form::addHint(this, "请输入6-20位字母、数字或符号组成的密码", FS_SMALL, {50 * SCALE, y0}) ==
        nullptr) {
        return false;
    }
    passwordField_ =
        form::addFormRow(this, {y1, "登录密码", true, 270 * SCALE, EDIT_LOGIN_PWD, 30 * SCALE}).field;
    if (passwordField_ == nullptr) return false;
    passwordField_->setPlaceHolder("设置新的登录密码");
    // The button's centre ends up 415 scaled units below the top bar: 85 to the hint, 130 to the
    // field, 200 more.
    return form::addRedButton(this, "修改", {CENTER_X, y1 - 200 * SCALE}, [this] { modifyTouched(); }) !=
           nullptr;
}

void ResetPwd::modifyTouched() {
    if (!account::passwordReady(passwordField_)) return;
    sendFastHttp({{kBaseUrlKey, PATH_RESET_USER_PASSWD},
                  {"mobileNo", mobileNo_},
                  {"userPw", passwordField_->getText()}});
}

void ResetPwd::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    // Without a body there is no status to read; the base call above has already ended the
    // request, so the user can press again.
    if (body == nullptr) return;
    const std::string status = answer::text(body, "statusCode");
    if (status == "reset_passwd_success") {
        // Switch and stored string are cleared together and before the pop, so no old gesture is
        // left behind once the password has changed.
        ZKDATA::setMimaOn(false);
        ZKDATA::setMimaStr("");
        screen::navigator()->popLayer(engine::Value::null(), true);
    } else if (status == "reset_passwd_fail") {
        screen::noticeBox(answer::text(body, "statusMessage"));
    } else {
        answer::logUnknown(body);
    }
}

}  // namespace tolvar
