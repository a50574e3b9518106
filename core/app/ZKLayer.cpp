#include "core/app/ZKLayer.h"

#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerCheck.h"
#include "core/net/AnswerReading.h"
#include "core/widgets/ZKMsgBox.h"
#include "engine/action/Call.h"
#include "engine/event/EventDispatcher.h"

namespace tolvar {
namespace {

ZKMain* navigator() {
    return ZKManager::getInstance()->getZKMain();
}

}  // namespace

ZKLayer::~ZKLayer() {
    // The dispatcher would otherwise call a screen that no longer exists.
    dropRequestListener();
}

bool ZKLayer::initZKLayer(const engine::Value&) {
    if (!engine::Layer::init()) return false;
    requestListener_ = nullptr;
    active_ = false;
    waitorDelay_ = 1.0f;
    moneySeen_ = ZKDATA::getMoneyMoves();
    requestDropped_ = false;
    background_ = engine::NineSliceSprite::create("img/img_white.png");
    if (background_ == nullptr) return false;
    background_->setContentSize({SCREEN_W, SCREEN_H});
    background_->setColor(COLOR_BG);
    background_->setAnchorPoint({0.5f, 0.5f});
    background_->setPosition(CENTER_X, CENTER_Y);
    addChild(background_);
    return true;
}

void ZKLayer::topLeftTouched() {
    navigator()->popLayer(engine::Value::null(), true);
}

void ZKLayer::topRightTouched() {}

void ZKLayer::layerLoadStarted(const engine::Value&) {
    active_ = true;
}

void ZKLayer::layerLoadFinished() {
    if (!requestDropped_ && moneySeen_ == ZKDATA::getMoneyMoves()) return;
    requestDropped_ = false;
    moneySeen_ = ZKDATA::getMoneyMoves();
    refreshFigures();
}

void ZKLayer::refreshFigures() {}

void ZKLayer::layerUnloadStarted() {
    active_ = false;
    // Under the lock the user has not left the screen: its answer still comes, shown once unlocked.
    ZKMain* main = navigator();
    if (main != nullptr && main->isLockArriving()) return;
    requestDropped_ = requestDropped_ || requestListener_ != nullptr;
    // A money request whose answer will reach no one now has an outcome to be found out.
    if (money_ == MoneyState::Out) money_ = MoneyState::Unknown;
    dropRequestListener();
    // No answer will take the spinner down now; a covered screen must not come back under it.
    dropWaitor();
}

void ZKLayer::layerUnloadFinished() {}

// One press closes one popup, tried in the order list, dialog, message, TP. The screen is left
// when no slot is filled, so with a dialog over a message box it takes three presses.
void ZKLayer::layerBackPressed() {
    ZKMain* main = navigator();
    if (main->getListDlgBox()) {
        main->removeListDlgBox();
    } else if (main->getDlgBox()) {
        main->removeDlgBox();
    } else if (main->getMsgBox()) {
        main->removeMsgBox();
    } else if (main->getTPPopup()) {
        main->removeTPPopup();
    } else {
        main->popLayer(engine::Value::null(), true);
    }
}

void ZKLayer::deliverAnswer(engine::CustomEvent* ev) {
    ZKMain* main = navigator();
    if (main == nullptr || (main->getCurLayer() == this && !main->isTransitioning())) {
        receiveAnswer(ev);
        return;
    }
    main->answerWhileCovered(this, [this, ev] { receiveAnswer(ev); });
    // The check screen reloads the stored user record when it lets the user back in.
    ZKDATA::saveUserInfo();
}

void ZKLayer::receiveAnswer(engine::CustomEvent* ev) {
    const bool moneyAnswer = money_ == MoneyState::Out && ev->getEventName() == moneyPath_;
    if (moneyAnswer) money_ = MoneyState::None;
    httpReceived(ev);
    if (moneyAnswer && answer::lost(ev)) moneyAnswerUnclear();
}

bool ZKLayer::sendMoneyHttp(const ParamMap& params) {
    if (!mayMoveMoney() || requestListener_ != nullptr) return false;
    const auto path = params.find(kBaseUrlKey);
    moneyPath_ = path == params.end() ? std::string() : path->second;
    money_ = MoneyState::Out;
    sendFastHttp(params);
    return true;
}

bool ZKLayer::mayMoveMoney() {
    if (money_ == MoneyState::Out) return false;
    if (money_ == MoneyState::Unknown) {
        ZKMain* main = navigator();
        if (main != nullptr) main->showToast(kMoneyCheckingText);
        // A check whose own answer was lost is asked again.
        if (requestListener_ == nullptr) askMoneyOutcome();
        return false;
    }
    return true;
}

void ZKLayer::moneyAnswerUnclear() {
    money_ = MoneyState::Unknown;
    if (requestListener_ == nullptr) askMoneyOutcome();
}

void ZKLayer::askMoneyOutcome() {}

void ZKLayer::moneyOutcomeFound(bool made) {
    if (money_ == MoneyState::Unknown) money_ = MoneyState::None;
    ZKMain* main = navigator();
    ZKMsgBox* box = main == nullptr ? nullptr : main->getMsgBox();
    if (!made || box == nullptr) return;
    const std::string& text = box->getMessageLabel()->getString();
    if (text == kNoConnectionText || text == kBadAnswerText) main->removeMsgBox();
}

void ZKLayer::showWhenUncovered(std::function<void()> task) {
    uncoveredTasks_.push_back(std::move(task));
    runAction(engine::Call::create([this] { runUncoveredTasks(); }));
}

void ZKLayer::runUncoveredTasks() {
    ZKMain* main = navigator();
    if (main == nullptr) return;
    // A task may navigate, which ends the screen's turn on display; the rest wait for the next one.
    while (!uncoveredTasks_.empty() && main->getCurLayer() == this && !main->isTransitioning()) {
        const std::function<void()> task = std::move(uncoveredTasks_.front());
        uncoveredTasks_.erase(uncoveredTasks_.begin());
        task();
    }
}

void ZKLayer::dropRequestListener() {
    // Makes repeated calls harmless: the destructor calls this again after layerUnloadStarted has
    // already done the work.
    if (requestListener_ == nullptr) return;
    // Unregister first, because the release may free the listener.
    engine::EventDispatcher::shared().removeListener(requestListener_);
    requestListener_->release();
    requestListener_ = nullptr;
}

}  // namespace tolvar
