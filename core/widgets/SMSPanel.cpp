/*
 * Runs the sending and checking of a one-time code from a single row. A tap leads through
 * sendSMSCode to startSending, which checks the number, starts the countdown, locks the button and
 * sends the request through the parent screen. While time remains, update refreshes the caption,
 * and at zero it unlocks the button. The countdown and s_isSound are static, so all panels share
 * them, and codeMatchedIn interprets the answers the screen receives.
 */
#include "core/widgets/SMSPanel.h"

#include <new>

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKLayer.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/widgets/JQEditBox.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"

namespace tolvar {
namespace {

constexpr const char* kIdleButton = "img/img_red.png";
constexpr const char* kCountingButton = "img/img_disable.png";
constexpr const char* kSendCaption = "发送验证码";
constexpr const char* kVoiceCaption = "语音验证码";

// The fraction is cut off, so 59.9 seconds show as 59.
std::string countdownCaption(float secondsLeft) {
    return "（" + std::to_string(static_cast<int>(secondsLeft)) + "）重试";
}

void toast(const std::string& text) {
    if (ZKMain* main = ZKManager::getInstance()->getZKMain()) main->showToast(text);
}

}  // namespace

bool SMSPanel::s_isSound = false;

SMSPanel* SMSPanel::createPanel(ZKID screenId) {
    auto* panel = new (std::nothrow) SMSPanel();
    if (panel == nullptr) return nullptr;
    if (!panel->initPanel(screenId)) {
        delete panel;
        return nullptr;
    }
    // The autorelease pool now holds the panel, so the caller has to add it to a parent to keep
    // it.
    panel->autorelease();
    return panel;
}

bool SMSPanel::initPanel(ZKID screenId) {
    engine::Texture* strip = engine::TextureCache::shared().load("img/img_white.png");
    if (strip == nullptr || !init(strip, {})) return false;
    // Both values outlive a panel, so without this reset a new one would start with the countdown
    // and voice state of the last.
    s_isSound = false;
    ZKDATA::smsTime = 0;
    screenId_ = screenId;
    const float rowY = 85 * SCALE;
    setContentSize({SCREEN_W, INPUT_SZ.height});

    engine::Label* label = ZKUtils::createLabel("验证码", FS_MIDDLE);
    engine::Sprite* separator = engine::Sprite::create("img/img_vline.png");
    codeField_ = JQEditBox::create(EDIT_SMS_CODE, {460 * SCALE, INPUT_SZ.height});
    sendButton_ = ZKUtils::createRedBtnRect(kSendCaption, {280 * SCALE, 110 * SCALE}, FS_MIDDLE);
    // All four parts are checked before the first is added, so a failure leaves no half-filled
    // row.
    if (label == nullptr || separator == nullptr || codeField_ == nullptr || sendButton_ == nullptr) {
        return false;
    }
    label->setColor(COLOR_DARK);
    label->setAnchorPoint({1.0f, 0.5f});
    label->setPosition(240 * SCALE, rowY);
    addChild(label);

    separator->setScale(SCALE);
    separator->setAnchorPoint({0.0f, 0.5f});
    // Each part is placed from the bounding box of the one before, so the order matters: with
    // SCALE 1 the label ends at 240 and the separator starts at 270.
    separator->setPosition(label->getBoundingBox().maxX() + 30 * SCALE, rowY);
    addChild(separator);

    // An untouched field would show nothing at all; the empty text brings up its placeholder.
    codeField_->setText("");
    codeField_->setAnchorPoint({0.0f, 0.0f});
    codeField_->setPosition(separator->getBoundingBox().maxX() + 10 * SCALE, 0);
    addChild(codeField_);

    sendButton_->loadTextureDisabled(kCountingButton);
    sendButton_->setAnchorPoint({1.0f, 0.5f});
    sendButton_->setPosition(SCREEN_W - 30 * SCALE, rowY);
    sendButton_->onTouch(
        [this](engine::Widget* sender, engine::TouchPhase type) { btnTouched(sender, type); });
    addChild(sendButton_);
    return true;
}

std::string SMSPanel::getCurSMSInput() const {
    return codeField_->getText();
}

std::string SMSPanel::checkSMSValidation() const {
    return codeField_->checkValidation();
}

// Only a lifted finger counts, and taps during a countdown are ignored. An empty number gets its
// own message before the general check in startSending.
void SMSPanel::btnTouched(engine::Widget*, engine::TouchPhase type) {
    if (type != engine::TouchPhase::Ended || ZKDATA::smsTime > 0) return;
    if (mobileNo_.empty()) {
        toast("手机号码不能为空");
        return;
    }
    sendSMSCode();
}

// The first send asks for a text message; startSending then sets s_isSound, so later ones ask for
// a voice code.
void SMSPanel::sendSMSCode() {
    startSending(s_isSound);
}

// Does not come through btnTouched, so it has to check the countdown itself.
void SMSPanel::sendSoundCode() {
    if (ZKDATA::smsTime > 0) return;
    startSending(true);
}

// Clears s_isSound first, because sendSMSCode would otherwise ask for a voice code after an
// earlier send.
void SMSPanel::sendSMSAutomatically() {
    if (mobileNo_.empty()) return;
    ZKDATA::smsTime = 0;
    s_isSound = false;
    sendSMSCode();
}

// The number is checked before anything changes, so a refusal leaves the button and countdown as
// they were.
bool SMSPanel::startSending(bool voice) {
    const std::string refusal = codeField_->checkMobileNo(mobileNo_);
    if (!refusal.empty()) {
        toast(refusal);
        return false;
    }
    // Set before the next two calls: the caption is made from this value, and an update that found
    // 0 would end the countdown at once.
    ZKDATA::smsTime = kCountdownSeconds;
    startUpdates();
    showCountingDown();
    // Affects the next send only; this request follows the voice argument.
    s_isSound = true;
    sendRequest(voice ? PATH_SEND_VOICE_VERIFY : PATH_SEND_SMS_VERIFY);
    return true;
}

// The parent is looked up at each send, and without a ZKLayer as direct parent nothing goes out.
void SMSPanel::sendRequest(const char* path) {
    auto* screen = dynamic_cast<ZKLayer*>(getParent());
    if (screen == nullptr) return;
    screen->sendFastHttp({{kBaseUrlKey, path}, {"mobileNo", mobileNo_}, {"busiType", busiType_}});
}

void SMSPanel::sendCodeCheck() {
    if (const std::string message = checkSMSValidation(); !message.empty()) {
        screen::toast(message);
        return;
    }
    auto* screen = dynamic_cast<ZKLayer*>(getParent());
    if (screen == nullptr) return;
    screen->sendFastHttp(
        {{kBaseUrlKey, PATH_CHECK_SMS_CODE}, {"mobileNo", mobileNo_}, {"smsCode", getCurSMSInput()}});
}

bool codeMatchedIn(const std::string& path, const rapidjson::Value& body) {
    const std::string status = answer::text(&body, "statusCode");
    // Told apart by path first, so the answer to a send can never count as a matched code,
    // whatever its status.
    if (path == PATH_SEND_SMS_VERIFY || path == PATH_SEND_VOICE_VERIFY) {
        screen::noticeBox(answer::text(&body, "statusMessage"));
    } else if (status == "check_smscode_success") {
        return true;
    } else if (status == "check_smscode_expire" || status == "check_smscode_wrong") {
        screen::noticeBox(answer::text(&body, "statusMessage"));
    } else {
        answer::logUnknown(&body);
    }
    return false;
}

// The elapsed time is ignored because the countdown is lowered elsewhere; this only displays it.
// Once it runs out, a send has already happened, so the voice code is offered.
void SMSPanel::update(float) {
    if (ZKDATA::smsTime <= 0) {
        stopUpdates();
        showIdle(kVoiceCaption);
        return;
    }
    sendButton_->setTitleText(countdownCaption(ZKDATA::smsTime));
}

// A screen covered with 40 seconds left shows 25 when it returns after 15 seconds, and the voice
// caption when it returns after 50.
void SMSPanel::screenEntered() {
    if (ZKDATA::smsTime > 0) {
        startUpdates();
        showCountingDown();
    } else {
        showIdle(s_isSound ? kVoiceCaption : kSendCaption);
    }
}

void SMSPanel::resetSMSPanel() {
    // Stopped first, since an update that found the countdown at 0 would put the voice caption
    // over the one set here.
    stopUpdates();
    s_isSound = false;
    ZKDATA::smsTime = 0;
    showIdle(kSendCaption);
}

void SMSPanel::showCountingDown() {
    sendButton_->loadTextureNormal(kCountingButton);
    sendButton_->setEnabled(false);
    sendButton_->setTitleText(countdownCaption(ZKDATA::smsTime));
}

// Reverses each change made by showCountingDown; a new change there needs its counterpart here.
void SMSPanel::showIdle(const std::string& caption) {
    sendButton_->loadTextureNormal(kIdleButton);
    sendButton_->setEnabled(true);
    sendButton_->setTitleText(caption);
}

}  // namespace tolvar
