/*
 * Asks for the trade password in a panel and has the service check it. Typing goes through the
 * host's dialog, opened for an edit box placed off screen; text changes come back to
 * editBoxTextChanged, which updates the dots and, at six characters, sends the check. The answer
 * arrives as an event in httpReceived: success is reported through resultCallback and removes the
 * popup, while a refusal opens a message box that leads to a retry or to the reset screen.
 * checkListener_ and spinner_ exist for one check and are cleared when its answer arrives.
 */
#include "core/widgets/TPPopup.h"

#include <algorithm>

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/net/ZKWaitor.h"
#include "core/widgets/FormRows.h"
#include "core/widgets/JQEditBox.h"
#include "core/widgets/TPPanel.h"
#include "core/widgets/ZKMsgBox.h"
#include "core/widgets/ZKTextBtn.h"
#include "engine/base/Retained.h"
#include "engine/event/EventDispatcher.h"
#include "engine/ui/Button.h"

namespace tolvar {
namespace {

constexpr float kPanelWidth = 920;
constexpr float kPanelHeight = 550;
constexpr std::uint8_t kPanelOpacity = 220;
constexpr const char* kRefusedText = "交易密码输入错误！";

// Takes the popup off the navigator, or off its parent when the navigator holds another one.
void removePopup(TPPopup* popup) {
    ZKMain* main = screen::navigator();
    // The comparison keeps another popup in the navigator's slot from being removed instead of
    // this one. Either branch may drop the last reference, so callers that still need the popup
    // retain it first.
    if (main != nullptr && main->getTPPopup() == popup) {
        main->removeTPPopup();
    } else {
        popup->removeFromParent(true);
    }
}

void pushReset() {
    screen::navigator()->pushLayer(ZKID_TP_SMS_VERIFY, engine::Value(true), false);
}

}  // namespace

TPPopup* TPPopup::createPopup(int kind, const std::string& purchaseTerm, const std::string& purchaseAmount) {
    auto* popup = new (std::nothrow) TPPopup();
    if (popup == nullptr) return nullptr;
    if (!popup->initPopup(kind, purchaseTerm, purchaseAmount)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

TPPopup::~TPPopup() {
    dropCheckListener();
}

std::string TPPopup::maskedMobile(const std::string& mobileNo) {
    std::string masked = mobileNo;
    // Overwrites up to four characters after the third: "13812345678" becomes "138****5678", and
    // "12345" becomes "123****". Texts of three characters or fewer stay as they are.
    if (masked.size() > 3) masked.replace(3, std::min<std::size_t>(4, masked.size() - 3), "****");
    return masked;
}

bool TPPopup::initPopup(int kind, const std::string& purchaseTerm, const std::string& purchaseAmount) {
    if (!engine::ColorLayer::init({0, 0, 0, 80}, {SCREEN_W, SCREEN_H})) return false;
    kind_ = kind;
    background_ = engine::NineSliceSprite::create("img/imgr_white.png");
    editBox_ = JQEditBox::create(EDIT_TRADE_PWD, {850 * SCALE, 120 * SCALE});
    if (background_ == nullptr || editBox_ == nullptr) return false;
    background_->setContentSize({kPanelWidth * SCALE, kPanelHeight * SCALE});
    background_->setOpacity(kPanelOpacity);
    background_->setAnchorPoint({0.5f, 1});
    background_->setPosition(CENTER_X, SCREEN_H - TOP_H - 100 * SCALE);
    addChild(background_);
    // The order matters: buildTexts places its labels above panel_, which buildPanel makes, and
    // reads kind_, which is set above.
    if (!buildPanel(*background_) || !buildTexts(*background_, purchaseTerm, purchaseAmount) ||
        !buildClose(*background_)) {
        return false;
    }

    // Off screen: only the host's dialog is seen.
    editBox_->setText("");
    editBox_->setTextHAlignment(JQEditBox::ALIGN_LEFT);
    editBox_->setAnchorPoint({0, 0});
    editBox_->setPosition(0, -200 * SCALE);
    editBox_->setAlwaysShowKeyboard(true);
    editBox_->setISTPFlag(true);
    editBox_->setDelegate(this);
    addChild(editBox_);

    auto* blocker = engine::TouchListener::create();
    if (blocker == nullptr) return false;
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [](engine::Touch*, engine::TouchEvent*) { return true; };
    engine::EventDispatcher::shared().addListenerForNode(blocker, this);
    return true;
}

bool TPPopup::buildPanel(engine::Node& background) {
    ZKTextBtn* forgot = ZKTextBtn::create(ZKBTN_DARK, "忘记交易密码", FS_SMALL);
    panel_ = TPPanel::createPanel();
    if (forgot == nullptr || panel_ == nullptr) return false;
    forgot->setAnchorPoint({1, 0});
    forgot->setPosition((kPanelWidth - 10) * SCALE, 10 * SCALE);
    form::onPressed(forgot, [this] { forgotTouched(); });
    background.addChild(forgot);

    // The dots rest on the top edge of the link, and an empty button of the same size lies over
    // them, so tapping the dots opens the keyboard.
    panel_->setPosition(40 * SCALE, forgot->getBoundingBox().maxY());
    background.addChild(panel_);
    engine::Button* tapArea = ZKUtils::createEmptyBtn(panel_->getContentSize());
    if (tapArea == nullptr) return false;
    tapArea->setAnchorPoint({0, 0});
    tapArea->setPosition(panel_->getPosition());
    form::onPressed(tapArea, [this] { tapEditBox(); });
    background.addChild(tapArea);
    return true;
}

bool TPPopup::buildTexts(engine::Node& background, const std::string& purchaseTerm,
                         const std::string& purchaseAmount) {
    const bool purchase = kind_ == TPKIND_PURCHASE;
    const std::string subtitle =
        purchase ? "购买" + purchaseTerm + "天产品\n¥" + purchaseAmount : maskedMobile(ZKDATA::getMobileNo());
    subtitle_ = engine::Label::create(subtitle, kFontFile, static_cast<float>(FS_SMALL), {},
                                      engine::TextHAlignment::Center);
    title_ = ZKUtils::createLabel(kind_ == TPKIND_CURRENT ? "请输入原交易密码" : "请输入交易密码", FS_MIDDLE);
    if (subtitle_ == nullptr || title_ == nullptr) return false;
    const float panelTop = panel_->getBoundingBox().maxY();
    subtitle_->setColor(COLOR_DARK);
    subtitle_->setAnchorPoint({0.5f, 0});
    // The purchase subtitle has two lines and gets tighter gaps, 20 below and 30 above instead of
    // 50 and 50. It must be placed before the title, whose position is read from its box.
    subtitle_->setPosition(460 * SCALE, panelTop + (purchase ? 20 : 50) * SCALE);
    background.addChild(subtitle_);
    title_->setColor(COLOR_DARK);
    title_->setAnchorPoint({0.5f, 0});
    title_->setPosition(460 * SCALE, subtitle_->getBoundingBox().maxY() + (purchase ? 30 : 50) * SCALE);
    background.addChild(title_);
    return true;
}

bool TPPopup::buildClose(engine::Node& background) {
    engine::Sprite* icon = engine::Sprite::create("img/icon_close.png");
    engine::Button* button = ZKUtils::createEmptyBtn({100 * SCALE, 100 * SCALE});
    if (icon == nullptr || button == nullptr) return false;
    const engine::Vec2 corner{(kPanelWidth - 40) * SCALE, (kPanelHeight - 40) * SCALE};
    icon->setScale(SCALE);
    icon->setAnchorPoint({1, 1});
    icon->setPosition(corner);
    background.addChild(icon);
    button->setAnchorPoint({0.5f, 0.5f});
    // Centred on the icon's top right corner, (880, 510) before scaling, so the touch area reaches
    // 50 units past that corner each way.
    button->setPosition(corner);
    form::onPressed(button, [this] { closeTouched(); });
    background.addChild(button);
    return true;
}

void TPPopup::tapEditBox() {
    editBox_->openKeyboard();
}

void TPPopup::closeKeyboard() {
    editBox_->closeKeyboard(0);
}

void TPPopup::editBoxTextChanged(JQEditBox*, const std::string& text) {
    // Changes during a check are ignored, so the dots keep matching the password that was sent and
    // no second request starts. Otherwise five digits only move the dots, and the sixth sends the
    // check without a confirming tap.
    if (isChecking()) return;
    panel_->updatePanelWithStr(text);
    if (static_cast<int>(text.size()) < TPPanel::kDigits) return;
    sendCheck();
}

void TPPopup::sendCheck() {
    // Registered before the request goes out, so the answer finds its listener. The extra retain
    // keeps the pointer valid until dropCheckListener releases it.
    checkListener_ = engine::EventDispatcher::shared().addCustomListener(
        PATH_CHECK_TRADE_PW, [this](engine::CustomEvent* ev) { httpReceived(ev); });
    if (checkListener_ != nullptr) checkListener_->retain();
    spinner_ = ZKWaitor::create();
    // A spinner that cannot be made does not stop the check.
    if (spinner_ != nullptr) addChild(spinner_, kSpinnerZOrder);
    ZKManager::getInstance()->sendHttpImmediate({{kBaseUrlKey, PATH_CHECK_TRADE_PW},
                                                 {"mobileNo", ZKDATA::getMobileNo()},
                                                 {"userName", ZKDATA::getUserNm()},
                                                 {"tradePw", panel_->getText()}});
}

void TPPopup::dropCheckListener() {
    // Clearing the pointer below makes a repeated call harmless, so the answer, onExit and the
    // destructor can all come here without a double release.
    if (checkListener_ == nullptr) return;
    engine::EventDispatcher::shared().removeListener(checkListener_);
    checkListener_->release();
    checkListener_ = nullptr;
}

void TPPopup::onExit() {
    // A popup taken away while its check runs hears nothing more.
    dropCheckListener();
    engine::ColorLayer::onExit();
}

void TPPopup::httpReceived(engine::CustomEvent* ev) {
    // The result callback and removePopup can both let go of the popup, so it is held until this
    // function returns.
    const engine::Retained<TPPopup> keep(this);
    ev->stopPropagation();
    dropCheckListener();
    if (spinner_ != nullptr) {
        spinner_->removeFromParent(true);
        spinner_ = nullptr;
    }
    const rapidjson::Value* body = answer::body(ev);
    if (answer::text(body, "statusCode") == "pw_success") {
        if (resultCallback) resultCallback(kResultAccepted);
        removePopup(this);
        return;
    }
    // A lock or a password never set is the service's to explain; a mistyped password, an unknown
    // refusal and a failed check all read as a wrong password.
    const std::string status = answer::text(body, "statusCode");
    const std::string message = answer::text(body, "statusMessage");
    // The service's own words are shown only for these two statuses; "pw_locked" with an empty
    // message still falls back to kRefusedText.
    const bool explained = (status == "pw_locked" || status == "pw_unset") && !message.empty();
    showRefusal(explained ? message : kRefusedText);
}

void TPPopup::showRefusal(const std::string& message) {
    closeKeyboard();
    ZKMsgBox* box =
        screen::navigator()->showMsgBox(MSG_CONFIRM, "提示", message, "重新输入", "忘记交易密码", "");
    if (box == nullptr) return;
    // The box's callback holds its own reference, because the popup may be removed while the box
    // is still open and a bare this would then dangle.
    const engine::Retained<TPPopup> popup(this);
    box->callback = [popup](int code, const std::string&, const std::string&) {
        if (code == ZKMsgBox::kOkCode) {
            popup->retry();
        } else {
            popup->forgotAfterRefusal();
        }
    };
}

void TPPopup::retry() {
    // Still shown: the back key may have taken the popup away meanwhile.
    if (getParent() == nullptr) return;
    editBox_->stopAllActions();
    editBox_->cancelTimers();
    // Emptied before the keyboard opens, so that the refused password is not the text the new
    // dialog starts from.
    editBox_->setText("");
    tapEditBox();
    panel_->updatePanelWithStr("");
}

void TPPopup::forgotAfterRefusal() {
    const engine::Retained<TPPopup> keep(this);
    // As in retry, a popup already taken away does nothing: no result is reported and no screen is
    // pushed.
    if (getParent() == nullptr) return;
    if (resultCallback) resultCallback(kResultForgot);
    removePopup(this);
    pushReset();
}

void TPPopup::forgotTouched() {
    const engine::Retained<TPPopup> keep(this);
    removePopup(this);
    pushReset();
}

void TPPopup::closeTouched() {
    const engine::Retained<TPPopup> keep(this);
    // Copied so that it can run after the removal: the navigator has let go of this popup by then,
    // and a popup opened by the callback is not affected by it.
    const std::function<void(int)> callback = resultCallback;
    removePopup(this);
    if (callback) callback(kResultClosed);
}

}  // namespace tolvar
