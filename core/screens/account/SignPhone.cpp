/*
 * Shows the phone number form and asks the service about the number before registration goes on.
 * Both buttons report to btnTouched, which tells them apart by tag. A register tap sends a request
 * only if the agreement flag is set and the field's own check has no complaint. The answer arrives
 * later in httpReceived, where the status code picks between the code step and an offer to log in.
 */
#include "core/screens/account/SignPhone.h"

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/widgets/FormRows.h"
#include "core/widgets/JQEditBox.h"
#include "core/widgets/ZKMsgBox.h"
#include "core/widgets/ZKTextBtn.h"
#include "engine/ui/CheckBox.h"

namespace tolvar {

bool SignPhone::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    // The flag and the tick box below must start out alike: later checks read the flag, never the
    // box, and the listener is what keeps the two in step.
    agreed_ = true;
    // Each row hangs from the one above, so changing one gap moves all rows below it. The button
    // row y3 ends up 95 + 3 * 145 = 530 design pixels below the top bar.
    const float y0 = SCREEN_H - TOP_H - 95 * SCALE;
    const float y1 = y0 - 145 * SCALE;
    const float y2 = y1 - 145 * SCALE;
    const float y3 = y2 - 145 * SCALE;
    if (form::addHint(this, "您的手机号将作为登录账号", FS_SMALL, {50 * SCALE, y0}) == nullptr) return false;
    mobileField_ = form::addFormRow(this, {y1, "手机号码", false, 50 * SCALE, EDIT_MOBILE, 25 * SCALE}).field;
    if (mobileField_ == nullptr) return false;

    agreeBox_ = engine::CheckBox::create("img/sign_check.png", "img/sign_check_cross.png");
    if (agreeBox_ == nullptr) return false;
    agreeBox_->setScale(SCALE);
    agreeBox_->setSelected(true);
    agreeBox_->setPosition(70 * SCALE, y2);
    agreeBox_->addEventListener([this](engine::CheckBox*, bool selected) { agreed_ = selected; });
    addChild(agreeBox_);
    engine::Label* agreeLabel =
        form::addDarkLabel(this, "我同意", FS_SMALL, {0.0f, 0.5f}, {agreeBox_->getBoundingBox().maxX(), y2});
    ZKTextBtn* agreement = ZKTextBtn::create(ZKBTN_RED, "《Tolvar服务协议》", static_cast<float>(FS_SMALL));
    // The label has to exist before its bounding box is read for the link's position.
    if (agreeLabel == nullptr || agreement == nullptr) return false;
    agreement->setTag(kAgreementTag);
    agreement->setAnchorPoint({0.0f, 0.5f});
    agreement->setPosition(agreeLabel->getBoundingBox().maxX() - 30 * SCALE, y2);
    agreement->onTouch([this](engine::Widget* sender, engine::TouchPhase type) { btnTouched(sender, type); });
    addChild(agreement);

    registerButton_ = ZKUtils::createRedBtnRound("注册", {});
    if (registerButton_ == nullptr) return false;
    registerButton_->setTag(kRegisterTag);
    registerButton_->setPosition(CENTER_X, y3);
    registerButton_->onTouch(
        [this](engine::Widget* sender, engine::TouchPhase type) { btnTouched(sender, type); });
    addChild(registerButton_);
    ZKUtils::sendUmengEvent("p_1_0_0_reg");
    return true;
}

void SignPhone::topRightTouched() {
    screen::navigator()->replaceLayer(ZKID_LOGIN, engine::Value::null(), false);
}

void SignPhone::btnTouched(engine::Widget* sender, engine::TouchPhase type) {
    // One press passes through several phases; acting on Ended alone gives one request or one page
    // per tap.
    if (type != engine::TouchPhase::Ended) return;
    if (sender->getTag() == kRegisterTag) registerTouched();
    if (sender->getTag() == kAgreementTag) agreementTouched();
}

void SignPhone::registerTouched() {
    ZKUtils::sendUmengEvent("c_1_0_0_reg_reg");
    if (!agreed_) {
        screen::noticeBox("请同意Tolvar条款");
        return;
    }
    // An empty result means the number is acceptable; otherwise the text is the message to show,
    // and nothing is sent.
    if (const std::string m = mobileField_->checkValidation(); !m.empty()) {
        screen::toast(m);
        return;
    }
    sendFastHttp({{kBaseUrlKey, PATH_CHECK_MOBILE_NO}, {"mobileNo", mobileField_->getText()}});
}

void SignPhone::agreementTouched() {
    ZKUtils::sendUmengEvent("c_1_0_0_reg_agree");
    // Key 11 carries the page title and key 1 its address. The page is pushed, not put in place of
    // this screen, so the form is not given up for it.
    screen::navigator()->pushLayer(ZKID_WEB,
                                   engine::IntValueMap{{11, engine::Value("Tolvar服务协议")},
                                                       {1, engine::Value(webPageUrl(PAGE_REGIST_AGREEMENT))}},
                                   false);
}

void SignPhone::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    if (body == nullptr) return;
    const std::string status = answer::text(body, "statusCode");
    if (status == "mobileno_unregistered") {
        screen::navigator()->pushLayer(ZKID_SIGN_FIRST, engine::Value(mobileField_->getText()), false);
    } else if (status == "mobileno_registered") {
        ZKMsgBox* box = screen::navigator()->showMsgBox(MSG_CONFIRM, "提示", "此号码已经注册，请直接登录",
                                                        "直接登录", "取消", "");
        if (box == nullptr) return;
        // The lambda captures nothing, so it does not depend on this screen when the box answers.
        // Any code other than OK leaves the user on the form.
        box->callback = [](int code, const std::string&, const std::string&) {
            if (code == ZKMsgBox::kOkCode) {
                screen::navigator()->replaceLayer(ZKID_LOGIN, engine::Value::null(), false);
            }
        };
    } else {
        // Any other status is only logged; the form stays and the user can tap again.
        answer::logUnknown(body);
    }
}

}  // namespace tolvar
