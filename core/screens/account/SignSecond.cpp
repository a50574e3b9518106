/*
 * Creates the account from the phone number and SMS code in the argument and the password typed
 * here. The first two are copied into members during set-up, because nextTouched sends them much
 * later. A success answer is stored by storeNewUser before the identity step opens; known refusals
 * show the service's own message and leave the form in place for another attempt.
 */
#include "core/screens/account/SignSecond.h"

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
#include "core/widgets/SignProgress.h"

namespace tolvar {

namespace {

constexpr const char* kHiddenPicture = "img/pwd_hide.png";
constexpr const char* kShownPicture = "img/pwd_show.png";
// Input flags of the password field: masked, and shown as typed.
constexpr int kMaskedFlag = 0;
constexpr int kPlainFlag = 1;
constexpr int kLeftAlignment = 0;

// Reads one entry of an int-keyed argument. A value of another type or a missing key gives an
// empty string, so the screen still opens; the type is tested first because asIntKeyMap is meant
// for a map.
std::string argumentText(const engine::Value& arg, int key) {
    if (arg.type() != engine::Value::Type::IntKeyMap) return {};
    const engine::IntValueMap& map = arg.asIntKeyMap();
    const auto found = map.find(key);
    return found == map.end() ? std::string() : found->second.asString();
}

}  // namespace

bool SignSecond::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    mobileNo_ = argumentText(arg, 1);
    smsCode_ = argumentText(arg, 2);
    passwordVisible_ = false;
    const float y0 = SCREEN_H - TOP_H - 170 * SCALE;
    const float y1 = y0 - 120 * SCALE;
    const float y2 = y1 - 135 * SCALE;
    const float y3 = y2 - 200 * SCALE;

    SignProgress* progress = SignProgress::create(SPSTEP_PASSWORD);
    if (progress == nullptr) return false;
    progress->setPosition(0, y0);
    addChild(progress);
    if (form::addHint(this, "请输入6-20位字母、数字或符号组成的密码", FS_SMALL, {50 * SCALE, y1}) ==
        nullptr) {
        return false;
    }

    // The row is built in two stages: first the frame with its title and separator, then the
    // field. The field's width depends on where the toggle ends up, so it cannot be made together
    // with the frame.
    form::RowSpec layout{y2, "登录密码", false, 50 * SCALE, EDIT_LOGIN_PWD, 25 * SCALE};
    form::FormRow row = form::addRowFrame(this, layout);
    // The pressed picture is the one for the opposite state, so a held finger already previews the
    // result. toggleTouched swaps both pictures to keep it so.
    toggle_ = engine::Button::create(kHiddenPicture, kShownPicture);
    if (row.strip == nullptr || toggle_ == nullptr) return false;
    toggle_->setScale(SCALE);
    toggle_->setAnchorPoint({1.0f, 0.5f});
    toggle_->setPosition(SCREEN_W - 50 * SCALE, y2);
    form::onPressed(toggle_, [this] { toggleTouched(); });
    addChild(toggle_);

    // The field fills the gap between the separator and the toggle, less 20 design pixels. With
    // SCALE 1, a toggle starting at x 640 and a separator ending at 250, it is 640 - 250 - 20 =
    // 370 wide. The toggle must be scaled, anchored and placed before this, since its bounding box
    // follows from all three.
    layout.fieldWidth =
        toggle_->getBoundingBox().minX() - row.separator->getBoundingBox().maxX() - 20 * SCALE;
    passwordField_ = form::addRowField(row, layout);
    if (passwordField_ == nullptr) return false;
    passwordField_->setTextHAlignment(kLeftAlignment);
    passwordField_->setPlaceHolder("请输入您的登录密码");

    if (form::addRedButton(this, "下一步", {CENTER_X, y3}, [this] { nextTouched(); }) == nullptr)
        return false;
    ZKUtils::addServiceInfo(this);
    ZKUtils::sendUmengEvent("p_1_0_0_reg_step2");
    return true;
}

void SignSecond::toggleTouched() {
    passwordVisible_ = !passwordVisible_;
    // The flag is already flipped here, so the normal picture shows the new state and the pressed
    // one the state a further tap would bring.
    if (passwordVisible_) {
        toggle_->loadTextureNormal(kShownPicture);
        toggle_->loadTexturePressed(kHiddenPicture);
    } else {
        toggle_->loadTextureNormal(kHiddenPicture);
        toggle_->loadTexturePressed(kShownPicture);
    }
    passwordField_->setInputFlag(passwordVisible_ ? kPlainFlag : kMaskedFlag);
    // Redraws the committed text under the new flag.
    passwordField_->setText(passwordField_->getText());
}

void SignSecond::nextTouched() {
    // When the password is not ready, neither the usage event nor the request goes out.
    if (!account::passwordReady(passwordField_)) return;
    ZKUtils::sendUmengEvent("c_1_0_0_reg_step2_submit");
    sendFastHttp({{kBaseUrlKey, PATH_REGIST_USER},
                  {"mobileNo", mobileNo_},
                  {"smsCode", smsCode_},
                  {"userPw", passwordField_->getText()},
                  {"clientSide", ZKUtils::getPlatformStr()}});
}

void SignSecond::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    if (body == nullptr) return;
    const std::string status = answer::text(body, "statusCode");
    if (status == "regist_success") {
        // Storing comes before the change of screen because the identity step takes the phone
        // number from ZKDATA, not from an argument.
        storeNewUser(body);
        screen::navigator()->replaceLayer(ZKID_SIGN_THIRD, engine::Value::null(), false);
    } else if (status == "regist_mobileno_registered" || status == "regist_smscode_expire" ||
               status == "regist_smscode_wrong") {
        screen::noticeBox(answer::text(body, "statusMessage"));
    } else {
        answer::logUnknown(body);
    }
}

// Copies the new user from the answer into ZKDATA. The typed number goes in first, so that an
// answer without one still leaves a number stored. saveUserInfo stays last so that it runs with
// all the fields set.
void SignSecond::storeNewUser(const rapidjson::Value* body) {
    ZKDATA::setMobileNo(mobileNo_);
    ZKDATA::setUserNm(answer::text(body, "userNm"));
    ZKDATA::setShareCode(answer::text(body, "shareCode"));
    // The service's spelling of the number wins over the typed one, when it sends one.
    if (const std::string answered = answer::text(body, "mobileNo"); !answered.empty())
        ZKDATA::setMobileNo(answered);
    ZKDATA::setHasTradePw(answer::text(body, "hasTradePw"));
    ZKDATA::setBindBankCard(answer::text(body, "bindBankCardYn"));
    ZKDATA::setInviteCode(answer::text(body, "inviteCode"));
    ZKDATA::saveUserInfo();
}

}  // namespace tolvar
