#include "core/screens/settings/ManagePwd.h"

#include <string>

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/widgets/TPPopup.h"
#include "core/widgets/ZKMsgBox.h"
#include "engine/action/Call.h"
#include "engine/action/FadeActions.h"
#include "engine/action/Sequence.h"

namespace tolvar {
namespace {

const char* switchTitle(bool on) {
    return on ? "关闭手势密码" : "开启手势密码";
}

// A refusal of the login password by the lock, in the service's words: "pw_fail" with the minutes
// the lock has left, or the "pw_locked" of a service of the release before.
bool refusesForALock(const rapidjson::Value* body) {
    const std::string status = answer::text(body, "statusCode");
    const bool locked =
        status == "pw_locked" || (status == "pw_fail" && !answer::text(body, "lockMinutes").empty());
    return locked && !answer::text(body, "statusMessage").empty();
}

}  // namespace

bool ManagePwd::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    const float height = INPUT_SZ.height;
    const float step = 5 * SCALE + height;
    const float y0 = SCREEN_H - TOP_H - 50 * SCALE - height;
    // Position i of both arrays describes the same row, and i also becomes its tag. The order must
    // therefore match kTagLoginPwd to kTagGestureChange, 0 to 3, or taps would be routed to the
    // wrong case. Tag 0 sits highest and each later row one step lower.
    MoreBtn** rows[] = {&loginRow_, &tradeRow_, &switchRow_, &changeRow_};
    const MORETYPE types[] = {MORE_LOGIN_PWD, MORE_TRADE_PWD, MORE_GESTURE_SWITCH, MORE_GESTURE_CHANGE};
    for (int tag = 0; tag < 4; ++tag) {
        MoreBtn* row = MoreBtn::create(types[tag]);
        if (row == nullptr) return false;
        row->setPosition(CENTER_X, y0 - static_cast<float>(tag) * step);
        row->setTag(tag);
        row->onTouch([this](engine::Widget* sender, engine::TouchPhase type) { btnTouched(sender, type); });
        addChild(row, 0);
        *rows[tag] = row;
    }
    loginRow_->setBtnValue("修改");
    tradeRow_->setBtnValue("修改");
    changeRow_->setBtnValue("修改");
    // The switch reports here directly, apart from the row's own touch handler, which goes to
    // btnTouched.
    switchRow_->switchChanged = [this](MoreBtn*, bool on) { valueChanged(on); };
    return true;
}

MoreBtn* ManagePwd::getRow(int tag) const {
    switch (tag) {
        case kTagLoginPwd:
            return loginRow_;
        case kTagTradePwd:
            return tradeRow_;
        case kTagGestureSwitch:
            return switchRow_;
        case kTagGestureChange:
            return changeRow_;
        default:
            return nullptr;
    }
}

void ManagePwd::layerLoadStarted(const engine::Value& arg) {
    ZKLayer::layerLoadStarted(arg);
    showStoredLock();
}

void ManagePwd::showStoredLock() {
    const bool on = ZKDATA::isMimaOn();
    switchRow_->setBtnValue(on ? "Y" : "N");
    // The title names what the switch does next, also after a gesture set screen left without a pattern.
    switchRow_->setBtnTitle(switchTitle(on));
    changeRow_->stopAllActions();
    changeRow_->setOpacity(255);
    changeRow_->setVisible(on);
}

// Asked through the navigator that holds the screen, a screen leaving at shutdown needs no manager.
TPPopup* ManagePwd::shownTPPopup() const {
    auto* main = dynamic_cast<ZKMain*>(getParent());
    return main == nullptr ? nullptr : main->getTPPopup();
}

void ManagePwd::onEnter() {
    ZKLayer::onEnter();
    if (TPPopup* popup = shownTPPopup()) popup->tapEditBox();
}

void ManagePwd::onExit() {
    if (TPPopup* popup = shownTPPopup()) popup->closeKeyboard();
    ZKLayer::onExit();
}

// A signed-out user is sent to sign in from every row, before the tag is looked at.
void ManagePwd::btnTouched(engine::Widget* sender, engine::TouchPhase type) {
    if (type != engine::TouchPhase::Ended) return;
    ZKMain* main = screen::navigator();
    if (!ZKDATA::isLoginUser()) {
        main->pushLayer(ZKID_SIGN_PHONE, engine::Value::null(), false);
        return;
    }
    switch (sender->getTag()) {
        case kTagLoginPwd:
            main->pushLayer(ZKID_CHANGE_PWD, engine::Value::null(), false);
            break;
        case kTagTradePwd:
            // The trade password needs a bound identity: an empty card number leads to the
            // identity screen first, a stored one straight to the SMS check.
            main->pushLayer(ZKDATA::getIdCardNo().empty() ? ZKID_ID_CARD : ZKID_TP_SMS_VERIFY,
                            engine::Value::null(), false);
            break;
        case kTagGestureSwitch:
            // Nothing is stored here, because the flip comes back through switchChanged to
            // valueChanged.
            switchRow_->invertCSValue();
            break;
        case kTagGestureChange:
            // With no pattern stored there is nothing to protect, so a new one can be drawn
            // without the login password.
            if (ZKDATA::getMimaStr().empty()) {
                main->pushLayer(ZKID_MIMA_SET, engine::Value::null(), false);
            } else {
                askLoginPassword();
            }
            break;
        default:
            break;
    }
}

void ManagePwd::askLoginPassword() {
    ZKMsgBox* box = screen::navigator()->showMsgBox(
        MSG_PASSWORD, "请输入登陆密码", ZKUtils::maskMobileNo(ZKDATA::getMobileNo()), "确定", "取消", "");
    if (box == nullptr) return;
    box->callback = [this](int code, const std::string& message, const std::string& input) {
        // Cancel is tested first, so backing out ends quietly even if the box also passes a
        // message.
        if (code == ZKMsgBox::kCancelCode) return;
        if (!message.empty()) {
            screen::toast(message);
            return;
        }
        sendFastHttp({{kBaseUrlKey, PATH_CHECK_USER_PASSWD},
                      {"userName", ZKDATA::getUserNm()},
                      {"mobileNo", ZKDATA::getMobileNo()},
                      {"userPw", input}});
    };
}

void ManagePwd::valueChanged(bool on) {
    changeRow_->stopAllActions();
    if (on) {
        ZKDATA::setMimaOn(true);
        switchRow_->setBtnTitle(switchTitle(true));
        changeRow_->setVisible(true);
        changeRow_->setOpacity(0);
        changeRow_->runAction(engine::Sequence::create(
            engine::FadeIn::create(kFadeSeconds), engine::Call::create([] {
                screen::navigator()->pushLayer(ZKID_MIMA_SET, engine::Value::null(), false);
            })));
        return;
    }
    // Written at once: an app ended before the next save would otherwise come back locked.
    if (!ZKDATA::storeMimaSettings(false, "")) {
        showStoredLock();
        screen::saveFailedToast();
        return;
    }
    switchRow_->setBtnTitle(switchTitle(false));
    changeRow_->runAction(
        engine::Sequence::create(engine::FadeOut::create(kFadeSeconds),
                                 engine::Call::create([this] { changeRow_->setVisible(false); })));
}

void ManagePwd::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    if (body == nullptr) return;
    const std::string status = answer::text(body, "statusCode");
    if (status == "pw_success" && ev->getEventName() == PATH_CHECK_USER_PASSWD) {
        screen::navigator()->pushLayer(ZKID_MIMA_SET, engine::Value::null(), false);
    } else if (refusesForALock(body)) {
        // Another try cannot help while the account is locked; the service says for how long.
        screen::noticeBox(answer::text(body, "statusMessage"));
    } else if (status == "pw_fail") {
        screen::noticeBox("请输入正确的登录密码");
    } else {
        answer::logUnknown(body);
    }
}

}  // namespace tolvar
