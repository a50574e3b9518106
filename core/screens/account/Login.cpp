/*
 * Lays out the login form and drives its requests. Confirming the number asks the service whether
 * it is registered, and the login button uses the remembered reply. A successful login stores the
 * user and then either leaves at once or first fetches the details of the employee behind the
 * invite code. All answers arrive in httpReceived, which tells them apart by event name.
 */
#include "core/screens/account/Login.h"

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/screens/account/AccountForm.h"
#include "core/widgets/FormRows.h"
#include "core/widgets/JQEditBox.h"
#include "core/widgets/ZKTextBtn.h"

namespace tolvar {

bool Login::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    const float y0 = SCREEN_H - TOP_H - 130 * SCALE;
    const float y1 = y0 - 175 * SCALE;
    mobileField_ = form::addFormRow(this, {y0, "手机号码", false, 50 * SCALE, EDIT_MOBILE, 30 * SCALE}).field;
    passwordField_ =
        form::addFormRow(this, {y1, "登录密码", false, 50 * SCALE, EDIT_LOGIN_PWD, 30 * SCALE}).field;
    // Both fields are used unchecked from here on, so the screen fails to open without them.
    if (mobileField_ == nullptr || passwordField_ == nullptr) return false;
    mobileField_->setDelegate(this);
    passwordField_->setPlaceHolder("输入您的登录密码");

    ZKTextBtn* forget = ZKTextBtn::create(ZKBTN_BLUE, "忘记密码？", static_cast<float>(FS_SMALL));
    if (forget == nullptr) return false;
    forget->setAnchorPoint({1.0f, 0.5f});
    forget->setPosition(SCREEN_W - 30 * SCALE, y1 - 150 * SCALE);
    form::onPressed(forget, [this] { forgetTouched(); });
    addChild(forget);

    // The button's centre lies 290 scaled units below the password row: 150 down to the
    // forgotten-password link and 140 more.
    loginButton_ = form::addRedButton(this, "登录", {CENTER_X, y1 - 150 * SCALE - 140 * SCALE},
                                      [this] { loginTouched(); });
    if (loginButton_ == nullptr) return false;
    ZKUtils::sendUmengEvent("p_1_0_0_login_hp");
    return true;
}

void Login::layerLoadFinished() {
    mobileField_->setText("");
    passwordField_->setText("");
}

void Login::topRightTouched() {
    // Registration takes this screen's place, whereas the recovery screen is pushed on top so that
    // it can return here.
    screen::navigator()->replaceLayer(ZKID_SIGN_PHONE, engine::Value::null(), false);
}

void Login::forgetTouched() {
    ZKUtils::sendUmengEvent("c_1_0_0_login_forget");
    screen::navigator()->pushLayer(ZKID_RETRIEVE_PWD, engine::Value::null(), false);
}

void Login::editBoxEditingDidEnd(JQEditBox* box) {
    // Only the number field triggers the check, and a malformed number costs no request.
    if (box != mobileField_ || !mobileField_->checkValidation().empty()) return;
    sendFastHttp({{kBaseUrlKey, PATH_CHECK_MOBILE_NO}, {"mobileNo", mobileField_->getText()}});
}

void Login::loginTouched() {
    if (!account::registeredMobileReady(mobileField_, registered_)) return;
    const std::string p = passwordField_->checkValidation();
    // Emptiness is tested before the field's verdict is used, so an empty password gets this
    // wording whatever the verdict says.
    if (passwordField_->getText().empty()) {
        screen::toast("请输入正确的密码");
        return;
    }
    if (!p.empty()) {
        screen::toast(p);
        return;
    }
    ZKUtils::sendUmengEvent("c_1_0_0_login_login");
    sendFastHttp({{kBaseUrlKey, PATH_LOGIN},
                  {"loginId", mobileField_->getText()},
                  {"userPw", passwordField_->getText()}});
}

void Login::httpReceived(engine::CustomEvent* ev) {
    // Must come first: it ends the current request, and loginAnswered may send the next one, which
    // sendFastHttp would refuse while the old listener stands.
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    if (body == nullptr) return;
    const std::string& path = ev->getEventName();
    const std::string status = answer::text(body, "statusCode");
    if (path == PATH_CHECK_MOBILE_NO) {
        // Any other status leaves the flag as the last check set it; it starts out false, so login
        // is refused until a number is confirmed as registered.
        if (status == "mobileno_registered") registered_ = true;
        if (status == "mobileno_unregistered") registered_ = false;
    } else if (path == PATH_LOGIN) {
        loginAnswered(body);
    } else if (path == PATH_GET_EMP_INFO) {
        // Second leg of a login with an invite code: the employee's name and phone are stored
        // before the screen pops.
        ZKDATA::setServiceNm(answer::text(body, "empNm"));
        ZKDATA::setServiceNum(answer::text(body, "empPhone"));
        screen::navigator()->popLayer(engine::Value::null(), true);
    }
}

void Login::loginAnswered(const rapidjson::Value* body) {
    const std::string status = answer::text(body, "statusCode");
    if (status == "login_success") {
        // Has to run before the lines below, which read the invite code, number and name back from
        // ZKDATA.
        storeUser(body);
        ZKDATA::loadMimaInfo();
        // With an invite code the screen stays up until the employee answer arrives; the disabled
        // button keeps a second login from starting meanwhile.
        loginButton_->setEnabled(false);
        // No invite code means no employee to look up, so the screen can leave right away.
        if (ZKDATA::getInviteCode().empty()) {
            screen::navigator()->popLayer(engine::Value::null(), true);
        } else {
            sendFastHttp({{kBaseUrlKey, PATH_GET_EMP_INFO},
                          {"mobileNo", ZKDATA::getMobileNo()},
                          {"userName", ZKDATA::getUserNm()}});
        }
    } else if (status == "login_fail") {
        screen::noticeBox(answer::text(body, "statusMessage"));
    } else {
        answer::logUnknown(body);
    }
}

// Copies the answer's fields into ZKDATA, which outlives this screen. Each login overwrites all
// eight values, so none is carried over from a previous user.
void Login::storeUser(const rapidjson::Value* body) {
    ZKDATA::setMobileNo(answer::text(body, "mobileNo"));
    ZKDATA::setUserNm(answer::text(body, "userNm"));
    ZKDATA::setIdCardNo(answer::text(body, "userIdcardNo"));
    ZKDATA::setInviteCode(answer::text(body, "inviteCode"));
    ZKDATA::setShareCode(answer::text(body, "shareCode"));
    ZKDATA::setHasTradePw(answer::text(body, "hasTradePw"));
    ZKDATA::setBindBankCard(answer::text(body, "bindBankCardYn"));
    ZKDATA::setRealNm(answer::text(body, "userRealName"));
}

}  // namespace tolvar
