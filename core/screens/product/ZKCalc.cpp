/*
 * Runs the calculator: a day bar picks the product, an edit box takes the amount, and
 * updateContents turns the two into rate, profit, bar and buy button. A chosen day arrives in
 * daySelected and a finished edit in editBoxEditingDidEnd, and both lead to updateContents. While
 * the keyboard is open the tip bar fades in where the progress bar was, and a refused amount
 * shakes it. The day index doubles as the index into ZKDATA's product list.
 */
#include "core/screens/product/ZKCalc.h"

#include <string>
#include <vector>

#include "core/app/ZKConst.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/screens/product/AmountRules.h"
#include "core/screens/product/PurchaseEntry.h"
#include "core/screens/product/ZKHomeProducts.h"
#include "core/widgets/FormRows.h"
#include "core/widgets/JQEditBox.h"
#include "engine/action/FadeActions.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"

namespace tolvar {
namespace {

// Above the other children, so the input bar covers them when moveLayerTo raises it.
constexpr int kInputBarZOrder = 10;
// The confirm button's close: the host ends the editing with the text typed.
constexpr int kCloseConfirming = 1;

}  // namespace

bool ZKCalc::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    keyboardOpen_ = false;
    const float dayBarY = SCREEN_H - TOP_H - DAYBAR_H;

    dayBar_ = DaySelBar::create();
    valuePanel_ = PiaoValuePanel::create();
    progress_ = PiaoProgress::create();
    tipBar_ = TipBar::create();
    if (!dayBar_ || !valuePanel_ || !progress_ || !tipBar_) return false;
    dayBar_->setPosition(0, dayBarY);
    dayBar_->onDayChosen = [this](int index) { daySelected(index); };
    // One period for each record, in list order; skipping or sorting records here would break the
    // match between day and product index.
    std::vector<std::string> periods;
    for (const engine::Value& record : ZKDATA::getInvestInfo())
        periods.push_back(productField(record, PRODUCT_PERIOD));
    dayBar_->buildDays(periods);
    addChild(dayBar_);

    valuePanel_->setPosition(0, dayBarY - PIAOVAL_H - 10 * SCALE);
    addChild(valuePanel_);
    progress_->setPosition(0, dayBarY - PIAOVAL_H - PROGRESS_H - 70 * SCALE);
    addChild(progress_);
    // Lies exactly on the progress bar and starts transparent; the keyboard handlers cross-fade
    // the two.
    tipBar_->setPosition(progress_->getPosition());
    tipBar_->setOpacity(0);
    addChild(tipBar_);
    if (!buildInputBar()) return false;

    buyButton_ =
        form::addRedButton(this, "立即购买", {CENTER_X, 100 * SCALE + CALBAR_H}, [this] { buyTouched(); });
    if (buyButton_ == nullptr) return false;

    // Comes after the widgets are built, because a reported day leads to updateContents, which
    // uses the amount field, both panels and the button. The calls below fill in the starting day
    // and replace the button's first title.
    dayBar_->scrollToDay(arg.asInt(), false);
    if (const engine::Value* record = currentRecord()) progress_->updateStatistics(*record);
    updateContents();
    registerTouches();
    return true;
}

bool ZKCalc::buildInputBar() {
    inputBar_ = engine::NineSliceSprite::create("img/img_white.png");
    amountField_ = JQEditBox::create(EDIT_BUY_AMOUNT, {650 * SCALE, 150 * SCALE});
    engine::Button* calc = ZKUtils::createRedBtnRect("计算", {320 * SCALE, 120 * SCALE}, FS_MIDDLE);
    if (!inputBar_ || !amountField_ || !calc) return false;
    inputBar_->setContentSize({SCREEN_W, CALBAR_H});
    inputBar_->setAnchorPoint({0, 0});
    inputBar_->setPosition(0, 0);
    addChild(inputBar_, kInputBarZOrder);

    amountField_->setText("");
    amountField_->setTextHAlignment(JQEditBox::ALIGN_LEFT);
    amountField_->setAnchorPoint({0, 0});
    amountField_->setPosition(50 * SCALE, 0);
    amountField_->setDelegate(this);
    amountField_->setOrgMoveY(static_cast<int>(SCALE * 50));
    amountField_->setAlwaysShowKeyboard(true);
    inputBar_->addChild(amountField_);

    calc->setAnchorPoint({1, 0.5f});
    calc->setPosition(SCREEN_W - 30 * SCALE, CALBAR_H / 2);
    form::onPressed(calc, [this] { calcTouched(); });
    inputBar_->addChild(calc);
    return true;
}

void ZKCalc::registerTouches() {
    // A drag anywhere on the screen scrolls the day bar.
    touchListener_ = engine::TouchListener::create();
    touchListener_->onTouchBegan = [](engine::Touch*, engine::TouchEvent*) { return true; };
    touchListener_->onTouchMoved = [this](engine::Touch* touch, engine::TouchEvent*) {
        dayBar_->handleTouchMove(touch);
    };
    touchListener_->onTouchEnded = [this](engine::Touch*, engine::TouchEvent*) { dayBar_->handleTouchEnd(); };
    // A cancelled drag is finished like a normal one, so the day bar isn't left in the middle of
    // it.
    touchListener_->onTouchCancelled = [this](engine::Touch*, engine::TouchEvent*) {
        dayBar_->handleTouchEnd();
    };
    engine::EventDispatcher::shared().addListenerForNode(touchListener_.get(), this);
}

void ZKCalc::layerLoadFinished() {
    ZKLayer::layerLoadFinished();
    // Paired with stopUpdates in layerUnloadStarted; the auto-scroll of the day bar depends on
    // update being called.
    startUpdates();
}

void ZKCalc::layerUnloadStarted() {
    ZKLayer::layerUnloadStarted();
    stopUpdates();
}

void ZKCalc::onExit() {
    // Puts back what an open keyboard changed. keyboardWillHide does nothing on an inactive
    // screen, so it can't be relied on for this when the screen is left.
    inputBar_->setPosition(0, 0);
    tipBar_->setOpacity(0);
    progress_->setOpacity(255);
    ZKLayer::onExit();
}

void ZKCalc::update(float dt) {
    dayBar_->updateAutoScroll(dt);
}

// Null when the index is outside the list, as it is with an empty list. The pointer leads into
// ZKDATA's list, so use it at once and don't keep it across a change of that list.
const engine::Value* ZKCalc::currentRecord() const {
    const std::vector<engine::Value>& products = ZKDATA::getInvestInfo();
    const int index = dayBar_->getCurrentIndex();
    if (index < 0 || index >= static_cast<int>(products.size())) return nullptr;
    return &products[index];
}

void ZKCalc::daySelected(int index) {
    const std::vector<engine::Value>& products = ZKDATA::getInvestInfo();
    if (index >= 0 && index < static_cast<int>(products.size())) progress_->updateStatistics(products[index]);
    updateContents();
}

void ZKCalc::updateContents() {
    // Something for record to refer to when no product is found; static, so it is built once.
    static const engine::Value noProduct;
    const engine::Value* found = currentRecord();
    const engine::Value& record = found != nullptr ? *found : noProduct;
    const int a = amount::parseYuan(amountField_->getText());
    // The amount selects which of the product's rates applies, so a new amount can change the rate
    // even when the day stays the same.
    const ProductKey rateKey =
        amount::tierRateKey(a, amount::kCalculatorLowBound, amount::kCalculatorHighBound);
    valuePanel_->updatePiaoValue(amount::recordFloat(record, rateKey), a,
                                 amount::recordInt(record, PRODUCT_PERIOD));
    progress_->updateProgress(a);
    // A product without an id can't be bought: the button goes dim, stops reacting and says so in
    // its title.
    const bool onSale = !productField(record, PRODUCT_PID).empty();
    buyButton_->setBright(onSale);
    buyButton_->setEnabled(onSale);
    buyButton_->setTitleText(onSale ? "购买" : "售罄");
}

void ZKCalc::keyboardWillShow(JQEditBox*, float duration, float) {
    if (!isActive()) return;
    keyboardOpen_ = true;
    // Old fades are stopped and both opacities set to their starting values, so a keyboard that
    // reopens in the middle of a fade doesn't leave two fades working against each other.
    progress_->stopAllActions();
    progress_->setOpacity(255);
    progress_->runAction(engine::FadeOut::create(duration));
    tipBar_->stopAllActions();
    tipBar_->setTip(TipBar::kTipMinimum);
    tipBar_->setOpacity(0);
    tipBar_->runAction(engine::FadeIn::create(duration));
}

void ZKCalc::keyboardWillHide(JQEditBox*, float duration, float) {
    if (!isActive()) return;
    // Cleared as the fade begins, so vibrate no longer reacts while the tip is on its way out.
    keyboardOpen_ = false;
    progress_->stopAllActions();
    progress_->setOpacity(0);
    progress_->runAction(engine::FadeIn::create(duration));
    tipBar_->stopAllActions();
    tipBar_->setTip(TipBar::kTipMinimum);
    tipBar_->setOpacity(255);
    tipBar_->runAction(engine::FadeOut::create(duration));
}

void ZKCalc::editBoxEditingDidEnd(JQEditBox*) {
    updateContents();
}

void ZKCalc::editBoxDidNotResign(JQEditBox*) {
    vibrate();
}

void ZKCalc::moveLayerTo(float dy) {
    engine::logLine("%f", dy);
    // dy is relative and calls add up: from 0, two calls with -100 put the bar at 200.
    inputBar_->setPositionY(inputBar_->getPositionY() - dy);
}

// Does nothing with the keyboard closed, when the tip is not on show. Otherwise the figures are
// refreshed first; then empty text or text that fails validation shakes the minimum line, valid
// text with a refused amount shakes the maximum line, and an accepted amount shakes nothing.
void ZKCalc::vibrate() {
    if (!keyboardOpen_) return;
    updateContents();
    const std::string text = amountField_->getText();
    int tip = TipBar::kTipMinimum;
    if (!text.empty() && amountField_->checkValidation().empty()) {
        if (amount::isAccepted(amount::parseYuan(text))) return;
        tip = TipBar::kTipMaximum;
    }
    tipBar_->setTip(tip);
    tipBar_->doVibrate();
}

void ZKCalc::calcTouched() {
    const std::string text = amountField_->getText();
    // Empty text may close the keyboard. A refused amount returns early, which keeps the keyboard
    // open for a correction.
    if (!text.empty() && !amount::isAccepted(amount::parseYuan(text))) {
        vibrate();
        return;
    }
    amountField_->closeKeyboard(kCloseConfirming);
}

void ZKCalc::buyTouched() {
    enterPurchase(dayBar_->getCurrentIndex());
}

}  // namespace tolvar
