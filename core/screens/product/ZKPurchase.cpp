/*
 * Runs the purchase form of one product, from its figures to the order. An account answer fills in
 * the balance and experience money and then triggers the request for the amount left, which
 * switches the buy button. A tap on that button goes through a chain of checks, freezes the
 * amounts in asked_ and, after a short delay, opens the trade password popup; an accepted password
 * sends the order. The answer leads to the success screen, a message, or, when it settles nothing,
 * a comparison of the account's figures before and after.
 */
#include "core/screens/product/ZKPurchase.h"

#include <cstdlib>

#include "core/app/MoneyOutcome.h"
#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerCheck.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/screens/product/AmountRules.h"
#include "core/screens/product/ZKHomeProducts.h"
#include "core/widgets/AmountText.h"
#include "core/widgets/FormRows.h"
#include "core/widgets/JQEditBox.h"
#include "core/widgets/TPPopup.h"
#include "core/widgets/ZKMsgBox.h"
#include "engine/action/Call.h"
#include "engine/action/Delay.h"
#include "engine/action/FadeActions.h"
#include "engine/action/Sequence.h"
#include "engine/event/EventDispatcher.h"

namespace tolvar {
namespace {

// Products of this term or longer take no experience money.
constexpr int kNoExperienceTerm = 360;
// Keeps the value panel above the availability row, whose place it shares: both sit at the same
// height in the content.
constexpr int kValuePanelZOrder = 1;
// Marks the delayed step that opens the popup, so that buyTouched() can find it while it is still
// waiting.
constexpr int kPopupStepTag = 0x50555243;
// The amount field's own word for a text that is not an amount.
constexpr const char* kWrongAmount = "请输入正确的金额";

// The strip is anchored at its lower left corner, so `bottom` is measured from the lower edge of
// the content and whatever is put on the strip uses coordinates of its own row. Null when the
// image gives no sprite; callers then give up building.
engine::NineSliceSprite* addStrip(engine::Node& content, float bottom, float height) {
    engine::NineSliceSprite* strip = engine::NineSliceSprite::create("img/img_white.png");
    if (strip == nullptr) return nullptr;
    strip->setContentSize({SCREEN_W, height});
    strip->setAnchorPoint({0, 0});
    strip->setPosition(0, bottom);
    content.addChild(strip);
    return strip;
}

engine::Label* addText(engine::Node& parent, const std::string& text, int size, engine::Rgb colour,
                       engine::Vec2 anchor, engine::Vec2 position) {
    engine::Label* label = ZKUtils::createLabel(text, size);
    if (label == nullptr) return nullptr;
    label->setColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent.addChild(label);
    return label;
}

std::string money(double value) {
    return amount::moneyText(value);
}

}  // namespace

// Fails, so that no screen is made, when the index is missing, negative or past the end of the
// list. With 4 products, 0 to 3 are accepted. The account is asked for last because its answer
// writes to labels and boxes that buildContent() has to make first.
bool ZKPurchase::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    ZKUtils::sendUmengEvent("p_1_0_0_buyDetail_hp");
    const engine::IntValueMap& fields = arg.asIntKeyMap();
    const auto index = fields.find(1);
    const std::vector<engine::Value>& products = ZKDATA::getInvestInfo();
    if (index == fields.end() || index->second.asInt() < 0 ||
        index->second.asInt() >= static_cast<int>(products.size())) {
        return false;
    }
    record_ = products[index->second.asInt()];
    if (!buildContent()) return false;
    registerTouches();
    requestAccount();
    return true;
}

void ZKPurchase::requestAccount() {
    sendFastHttp({{kBaseUrlKey, PATH_ACCOUNT_INFO},
                  {"userName", ZKDATA::getUserNm()},
                  {"mobileNo", ZKDATA::getMobileNo()}});
}

// Back from a top-up, or from wherever the balance changed: the checks go by the service's figures.
void ZKPurchase::refreshFigures() {
    requestAccount();
}

// The request is the ordinary one. While the outcome is unknown, accountReceived() passes the new
// figures on to judgePurchase().
void ZKPurchase::askMoneyOutcome() {
    requestAccount();
}

bool ZKPurchase::buildContent() {
    const float h = INPUT_SZ.height;
    const float screenTop = SCREEN_H - TOP_H;
    // The sum of what is stacked below: six rows of h (the button and five strips), the
    // availability row, the amount row of 220, five thin gaps of 5, and three gaps of 50 at the
    // bottom, above the balance and at the top. A row added or resized below must be counted here
    // too, or the top edge no longer matches the content.
    const float height = 6 * h + PIAOVAL_H + 3 * 50 * SCALE + 25 * SCALE + 220 * SCALE;
    fits_ = height <= screenTop;
    // Content that is too tall rests with its lower edge at the bottom of the window, so the
    // button is in view; it still starts below with its top edge under the top bar.
    restY_ = fits_ ? screenTop - height : 0;
    // With the keyboard up, the upper edge of the balance row lies 50 scaled units under the top
    // bar: that edge is 2h + PIAOVAL_H + 280 scaled units above the content's bottom, and 330 are
    // taken off here. The rows above it move out past the bar, leaving the amount and the value
    // panel in view.
    raisedY_ = screenTop - 2 * h - 220 * SCALE - PIAOVAL_H - 100 * SCALE - 10 * SCALE;
    topY_ = screenTop;
    content_ = engine::ColorLayer::create({COLOR_BG.r, COLOR_BG.g, COLOR_BG.b, 255}, SCREEN_W, height);
    if (content_ == nullptr) return false;
    content_->setPosition(0, screenTop - height);
    addChild(content_);

    buyButton_ = ZKUtils::createRedBtnRound("立即购买", {});
    if (buyButton_ == nullptr) return false;
    buyButton_->setAnchorPoint({0.5f, 0});
    buyButton_->setPosition(CENTER_X, 50 * SCALE);
    form::onPressed(buyButton_, [this] { buyTouched(); });
    content_->addChild(buyButton_);

    const float availabilityBottom = 50 * SCALE + h;
    engine::NineSliceSprite* availabilityRow = addStrip(*content_, availabilityBottom, PIAOVAL_H);
    valuePanel_ = PiaoValuePanel::create();
    if (availabilityRow == nullptr || valuePanel_ == nullptr) return false;
    availability_ = addText(*availabilityRow, "1000元起购，还剩¥0", FS_SMALL, COLOR_GRAY, {0.5f, 0.5f},
                            {CENTER_X, PIAOVAL_H / 2});
    if (availability_ == nullptr) return false;
    valuePanel_->setPosition(0, availabilityBottom);
    // Invisible until the keyboard comes up or a purchase is tried; the availability text shows in
    // its place.
    valuePanel_->setOpacity(0);
    content_->addChild(valuePanel_, kValuePanelZOrder);

    // From here each row's bottom is worked out from the one before, going upwards, so changing
    // one height moves all rows above it.
    const float amountBottom = availabilityBottom + PIAOVAL_H + 5 * SCALE;
    if (!buildAmountRow(amountBottom)) return false;
    const float balanceBottom = amountBottom + 220 * SCALE + 5 * SCALE;
    const float noticeBottom = balanceBottom + h + 50 * SCALE;
    const float dateBottom = noticeBottom + h + 5 * SCALE;
    const float daysBottom = dateBottom + h + 5 * SCALE;
    const float termBottom = daysBottom + h + 5 * SCALE;
    engine::NineSliceSprite* notice = addStrip(*content_, noticeBottom, h);
    if (notice == nullptr || addText(*notice, "到期后本金和利息会自动赎回到您的账户", FS_SMALL, COLOR_GRAY,
                                     {0.5f, 0.5f}, {CENTER_X, h / 2}) == nullptr) {
        return false;
    }
    return addInfoRow(balanceBottom, h, "账户余额（元）", COLOR_DARK, "0.00", COLOR_ORANGE, &balanceLabel_) &&
           addInfoRow(dateBottom, h, "到期时间", COLOR_DARK, productField(record_, PRODUCT_END_DATE),
                      COLOR_DARK) &&
           addInfoRow(daysBottom, h, "实际投资期", COLOR_DARK,
                      productField(record_, PRODUCT_REAL_INVEST_DAYS) + "天", COLOR_ORANGE) &&
           addInfoRow(termBottom, h, "产品期限", COLOR_DARK, productField(record_, PRODUCT_PERIOD) + "天",
                      COLOR_DARK);
}

// The value is anchored at its right end, so a longer text grows to the left and keeps its margin.
// `rightLabel` is for a value that changes later, as the balance does; the other rows pass
// nothing.
bool ZKPurchase::addInfoRow(float bottom, float height, const std::string& left, engine::Rgb leftColour,
                            const std::string& right, engine::Rgb rightColour, engine::Label** rightLabel) {
    engine::NineSliceSprite* row = addStrip(*content_, bottom, height);
    if (row == nullptr) return false;
    engine::Label* value =
        addText(*row, right, FS_MIDDLE, rightColour, {1, 0.5f}, {SCREEN_W - 50 * SCALE, height / 2});
    if (addText(*row, left, FS_MIDDLE, leftColour, {0, 0.5f}, {50 * SCALE, height / 2}) == nullptr ||
        value == nullptr) {
        return false;
    }
    if (rightLabel != nullptr) *rightLabel = value;
    return true;
}

bool ZKPurchase::buildAmountRow(float bottom) {
    engine::NineSliceSprite* row = addStrip(*content_, bottom, 220 * SCALE);
    if (row == nullptr) return false;
    engine::Label* caption =
        addText(*row, "买入金额", FS_MIDDLE, COLOR_DARK, {0, 0.5f}, {50 * SCALE, 135 * SCALE});
    if (caption == nullptr) return false;
    const float captionRight = caption->getBoundingBox().maxX();
    // The field starts 50 scaled units right of the caption and is 100 narrower than the space
    // beside it, which leaves a margin of 50 at the right edge of the screen.
    amountField_ =
        JQEditBox::create(EDIT_PURCHASE_AMOUNT, {SCREEN_W - captionRight - 100 * SCALE, 140 * SCALE});
    if (amountField_ == nullptr) return false;
    amountField_->setText("");
    amountField_->setAnchorPoint({0, 0});
    amountField_->setPosition(captionRight + 50 * SCALE, 80 * SCALE);
    amountField_->setDelegate(this);
    row->addChild(amountField_, 0, kAmountFieldTag);

    // The experience line is laid out from right to left: the amount, then the caption at its left
    // edge, then the box at the caption's left edge. accountReceived() repeats these steps
    // whenever the texts change.
    experienceAmount_ =
        addText(*row, "0元", FS_SMALL, COLOR_ORANGE, {1, 0.5f}, {SCREEN_W - 50 * SCALE, 40 * SCALE});
    if (experienceAmount_ == nullptr) return false;
    experienceAmount_->setVisible(false);
    experienceCaption_ = addText(*row, "使用体验金", FS_SMALL, COLOR_GRAY, {1, 0.5f},
                                 {experienceAmount_->getBoundingBox().minX(), 40 * SCALE});
    experienceBox_ = engine::CheckBox::create("img/sign_check.png", "img/sign_check_cross.png");
    if (experienceCaption_ == nullptr || experienceBox_ == nullptr) return false;
    experienceBox_->setScale(SCALE);
    experienceBox_->setAnchorPoint({1, 0.5f});
    experienceBox_->setPosition(experienceCaption_->getBoundingBox().minX(), 40 * SCALE);
    // Selected from the start, so experience money is used by default once it is offered. While
    // the box is hidden the selection has no effect, because usesExperience() asks for both.
    experienceBox_->setSelected(true);
    experienceBox_->setVisible(false);
    row->addChild(experienceBox_);
    return true;
}

void ZKPurchase::registerTouches() {
    touchListener_ = engine::TouchListener::create();
    touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::TouchEvent*) {
        return touchBegan(touch);
    };
    touchListener_->onTouchMoved = [this](engine::Touch* touch, engine::TouchEvent*) { touchMoved(touch); };
    engine::EventDispatcher::shared().addListenerForNode(touchListener_.get(), this);
}

// Content taller than the screen is dragged between its top edge under the top bar and its bottom
// edge at the bottom of the window.
bool ZKPurchase::touchBegan(const engine::Touch* touch) {
    // No drag begins when all the content fits, or when the touch starts at or above the lower
    // edge of the top bar.
    return !fits_ && touch->getLocation().y < topY_;
}

void ZKPurchase::touchMoved(const engine::Touch* touch) {
    if (touch->getLocation().y >= topY_) return;
    float dy = touch->getLocation().y - touch->getPreviousLocation().y;
    const engine::Rect box = content_->getBoundingBox();
    // Both limits shorten the step instead of dropping it, so a fast drag ends exactly at the
    // edge. With the content's top at 1000 and topY_ at 900, a step of -150 becomes -100.
    if (box.maxY() + dy < topY_) dy = topY_ - box.maxY();
    if (box.minY() + dy > 0) dy = -box.minY();
    content_->setPositionY(content_->getPositionY() + dy);
}

// The navigator is the screen's parent; asked through it, a screen leaving at shutdown needs no manager.
TPPopup* ZKPurchase::shownPopup() const {
    // Without a parent, or with one that is not a ZKMain, the cast gives null and the screen
    // counts as having no popup.
    auto* main = dynamic_cast<ZKMain*>(getParent());
    return main == nullptr ? nullptr : main->getTPPopup();
}

// A popup that is still up when the screen comes back has its edit box tapped again, the
// counterpart of closing its keyboard in onExit().
void ZKPurchase::onEnter() {
    ZKLayer::onEnter();
    if (TPPopup* popup = shownPopup()) popup->tapEditBox();
}

void ZKPurchase::onExit() {
    if (TPPopup* popup = shownPopup()) popup->closeKeyboard();
    ZKLayer::onExit();
}

void ZKPurchase::topRightTouched() {
    screen::navigator()->pushLayer(ZKID_RECHARGE, engine::Value::null(), false);
}

bool ZKPurchase::popupShowing() const {
    return shownPopup() != nullptr;
}

bool ZKPurchase::usesExperience() const {
    return experienceBox_->isVisible() && experienceBox_->isSelected();
}

// Read afresh from the field and the box at each call. 5000 typed with 200 of experience money
// selected gives own 5000 and total 5200.
ZKPurchase::Amounts ZKPurchase::amounts() const {
    Amounts amounts;
    amounts.own = amount::parseYuan(amountField_->getText());
    amounts.withExperience = usesExperience();
    // A typed amount saturates at the int range, so the sum is taken in the wider type.
    amounts.total = static_cast<long long>(amounts.own) + (amounts.withExperience ? experience_ : 0);
    return amounts;
}

// Also sets rateKey_, the record key of the rate for this total's tier, which purchaseMade() later
// uses to pass the rate on. Both callers check the total's range first, which the cast to int
// relies on.
void ZKPurchase::showValue(long long total) {
    rateKey_ = amount::productTierRateKey(total, record_);
    valuePanel_->updatePiaoValue(amount::recordFloat(record_, static_cast<ProductKey>(rateKey_)),
                                 static_cast<int>(total),
                                 amount::recordInt(record_, PRODUCT_REAL_INVEST_DAYS));
}

// A keyboard that appears while a popup is up does not move the form; keyboardWillHide() has the
// same guard, so the two moves stay paired.
void ZKPurchase::keyboardWillShow(JQEditBox*, float duration, float) {
    if (popupShowing() || !isActive()) return;
    content_->setPositionY(raisedY_);
    valuePanel_->stopAllActions();
    valuePanel_->runAction(engine::FadeIn::create(duration));
}

void ZKPurchase::keyboardWillHide(JQEditBox*, float duration, float) {
    if (popupShowing() || !isActive()) return;
    // Goes down by the distance between the raised and the resting place: from raisedY_ this ends
    // at restY_.
    content_->setPositionY(content_->getPositionY() - (raisedY_ - restY_));
    const Amounts typed = amounts();
    // A fade-in may still be running from keyboardWillShow(); left alone it would work against the
    // opacity set below.
    valuePanel_->stopAllActions();
    if (amountField_->checkValidation().empty() && amount::isAccepted(typed.total)) {
        showValue(typed.total);
        valuePanel_->setOpacity(255);
    } else {
        valuePanel_->updatePiaoValue(0, 0, 0);
        valuePanel_->runAction(engine::FadeOut::create(duration));
    }
}

void ZKPurchase::editBoxEditingDidEnd(JQEditBox*) {
    if (popupShowing()) return;
    if (const std::string m = amountField_->checkValidation(); !m.empty()) screen::toast(m);
}

// The checks run in a fixed order and the first that fails ends the tap with its own message. Only
// when all have passed are the amounts handed to askTradePassword().
void ZKPurchase::buyTouched() {
    // A second tap while the popup is on its way or up asks for nothing more.
    if (getActionByTag(kPopupStepTag) != nullptr || popupShowing() || !mayMoveMoney()) return;
    // Whole yuan only: a typed "1000.5" would otherwise buy 1,000 under the field's eyes.
    const std::string typed = amountField_->getText();
    // An empty field is let through here, since the limits below judge the total and not the typed
    // part.
    if (!typed.empty() && !plainAmount(typed, 0)) {
        screen::toast(kWrongAmount);
        return;
    }
    const Amounts wanted = amounts();
    // The limits apply to the total, experience money included: 900 typed with 200 of experience
    // money makes 1100 and passes a minimum of 1000.
    if (wanted.total < amount::kMinimumYuan) {
        screen::toast("您购买的金额需要大于1000元");
        return;
    }
    if (wanted.total > amount::kMaximumYuan) {
        screen::toast("您购买的金额需要小于1000万元");
        return;
    }
    // amountLeft_ is 0 until the service has answered, so a tap before that stops here at the
    // latest.
    if (wanted.total > amountLeft_) {
        screen::toast("您购买的金额超过可购买金额，请尝试减少购买金额，重新购买");
        return;
    }
    // Done before the remaining checks so that the panel, and the rate key kept for the success
    // screen, match the total being bought.
    showValue(wanted.total);
    valuePanel_->setOpacity(255);
    // Only the own part is paid from the balance, so experience money is left out of this
    // comparison.
    if (wanted.own > balance_) {
        ZKMsgBox* box = screen::navigator()->showMsgBox(
            MSG_CONFIRM, "提示", "账户可用余额不足，是否前往充值？", "去充值", "取消", "");
        if (box != nullptr) {
            box->callback = [](int code, const std::string&, const std::string&) {
                if (code == ZKMsgBox::kOkCode)
                    screen::navigator()->pushLayer(ZKID_RECHARGE, engine::Value::null(), false);
            };
        }
        return;
    }
    // What the success screen shows as remaining when the purchase is confirmed directly.
    // judgePurchase() replaces it with the balance the service reports.
    remainingText_ = money(balance_ - wanted.own);
    // A remainder too small for anyone to buy is refused, while buying everything is allowed. With
    // 5000 left and a minimum of 1000, a total of 4500 leaves 500 and is refused; 4000 and 5000
    // both pass.
    const long long rest = amountLeft_ - wanted.total;
    if (rest >= 1 && rest < amount::kMinimumYuan) {
        screen::navigator()->showMsgBox(
            MSG_NOTICE, "提示", "由于您购买后所剩余额不足1,000元，请购买全部产品。", "确定", "取消", "");
        return;
    }
    // This tap ends with the setup screen; the order is not kept, so the buy button has to be
    // tapped again afterwards.
    if (ZKDATA::getHasTradePw() == "N") {
        screen::navigator()->pushLayer(ZKID_TP_SETUP, engine::Value::null(), false);
        return;
    }
    askTradePassword(wanted);
}

void ZKPurchase::askTradePassword(Amounts amounts) {
    // Frozen here because the field and the box can change before the password is accepted. The
    // popup, the order, the later judgement and the success screen all use this copy.
    asked_ = amounts;
    engine::Action* ask = engine::Sequence::create(
        engine::Delay::create(kPopupDelay), engine::Call::create([this] {
            TPPopup* popup = screen::navigator()->showTPPopup(
                TPKIND_PURCHASE, productField(record_, PRODUCT_PERIOD), std::to_string(asked_.total));
            if (popup == nullptr) return;
            // The popup's callback holds a reference to the screen, so the object still exists
            // when the result comes. It may have left the navigator by then, which sendPurchase()
            // checks.
            const engine::Retained<ZKPurchase> self(this);
            popup->resultCallback = [self](int result) {
                if (result == TPPopup::kResultAccepted) self->sendPurchase(self->asked_);
            };
        }));
    ask->setTag(kPopupStepTag);
    runAction(ask);
}

// The amounts the checks passed are the ones bought, whatever the field holds now. A password accepted
// while the gesture lock covers the screen still buys: the user has not left it.
void ZKPurchase::sendPurchase(Amounts amounts) {
    ZKMain* main = screen::navigator();
    if (main == nullptr || !main->holds(this)) return;
    // Must be taken before the order goes out: the next account answer overwrites figures_, and
    // judgePurchase() needs the state from before the purchase to compare with.
    figuresAtPurchase_ = figures_;
    // originAmt is the own part alone; experience money goes along only as the useRed flag. The
    // purchase event is counted only if the request was really sent.
    if (!sendMoneyHttp({{kBaseUrlKey, PATH_INVEST},
                        {"userName", ZKDATA::getUserNm()},
                        {"mobileNo", ZKDATA::getMobileNo()},
                        {"pid", productField(record_, PRODUCT_PID)},
                        {"originAmt", std::to_string(amounts.own)},
                        {"useRed", amounts.withExperience ? "Y" : "N"}}))
        return;
    ZKUtils::sendUmengEvent("c_1_0_0_buyDetail_buy");
}

void ZKPurchase::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    if (body == nullptr) return;
    const std::string& path = ev->getEventName();
    if (path == PATH_ACCOUNT_INFO) {
        accountReceived(body);
    } else if (path == PATH_LEFT_AMT) {
        leftAmountReceived(body);
    } else if (path == PATH_INVEST) {
        purchaseReceived(body);
    }
}

// Takes in the figures, lays out the experience line again, settles an open purchase if there is
// one, and then asks for the amount left.
void ZKPurchase::accountReceived(const rapidjson::Value* body) {
    const std::string available = answer::text(body, "avlAmt");
    const std::string red = answer::text(body, "redAmt");
    // A text without a number reads as 0, so any own amount would then lead to the top-up
    // question.
    balance_ = std::strtod(available.c_str(), nullptr);
    balanceLabel_->setString(available);
    experience_ = amount::parseYuan(red);
    // Kept in cents beside the double above, so that judgePurchase() compares whole numbers
    // without rounding.
    figures_ = {parseCents(available), parseCents(answer::text(body, "investingAmt")), parseCents(red)};
    const bool longTerm = amount::recordInt(record_, PRODUCT_PERIOD) >= kNoExperienceTerm;
    // With 200 of experience money, a 90-day product offers it and a 360-day one does not. The
    // captions below tell the two reasons for not offering it apart.
    const bool offered = !longTerm && experience_ > 0;
    experienceAmount_->setString(offered ? red + "元" : "0元");
    experienceAmount_->setVisible(offered);
    experienceCaption_->setString(offered    ? "使用体验金"
                                  : longTerm ? "360天产品不可使用体验金"
                                             : "可使用体验金0");
    // The texts are set before this because the edges depend on their widths. With the amount
    // hidden, the caption moves to the amount's own right-hand anchor and fills its place.
    experienceCaption_->setPositionX(offered ? experienceAmount_->getBoundingBox().minX()
                                             : experienceAmount_->getPositionX());
    experienceBox_->setVisible(offered);
    experienceBox_->setPositionX(experienceCaption_->getBoundingBox().minX());
    // A purchase found made leaves for its success screen; otherwise the form's figures go on loading.
    if (isMoneyOutcomeUnknown() && judgePurchase() == MoneyOutcome::Made) return;
    sendFastHttp({{kBaseUrlKey, PATH_LEFT_AMT}, {"pid", productField(record_, PRODUCT_PID)}});
}

// Made, the balance fell by the own amount and the money invested rose by it and the experience
// money that went with it.
MoneyOutcome ZKPurchase::judgePurchase() {
    // Yuan turned into cents. For 3000 of own money with 200 of experience money, the balance
    // should have changed by -300000 and the invested sum by +320000.
    const long long own = static_cast<long long>(asked_.own) * 100;
    const long long experience = asked_.withExperience ? figuresAtPurchase_.experience.value_or(0) : 0;
    const MoneyOutcome outcome =
        judgeMoneyOutcome({{figuresAtPurchase_.balance, figures_.balance, -own},
                           {figuresAtPurchase_.invested, figures_.invested, own + experience}});
    // Nothing is settled or shown, and the caller carries on loading the form; a later account
    // answer can judge again.
    if (outcome == MoneyOutcome::Unclear) return outcome;
    moneyOutcomeFound(outcome == MoneyOutcome::Made);
    if (outcome == MoneyOutcome::Made) {
        // The balance just received already has the purchase taken off, so nothing is subtracted
        // here.
        remainingText_ = money(balance_);
        // Not made: the notice is shown only if no message box is up already, and the form stays
        // for another try.
        purchaseMade();
    } else if (screen::navigator()->getMsgBox() == nullptr) {
        screen::navigator()->showMsgBox(MSG_NOTICE, "提示", kNoConnectionText, "确定", "取消", "");
    }
    return outcome;
}

void ZKPurchase::leftAmountReceived(const rapidjson::Value* body) {
    const std::string left = answer::text(body, "leftAmt");
    amountLeft_ = amount::parseYuan(left);
    availability_->setString("1000元起购，还剩¥" + left);
    // Works in both directions: a later answer with something left enables the button again and
    // restores its title.
    const bool onSale = amountLeft_ > 0;
    buyButton_->setBright(onSale);
    buyButton_->setEnabled(onSale);
    buyButton_->setTitleText(onSale ? "立即购买" : "售罄");
}

// Three cases by errorMsg: missing or not a string settles nothing, a non-empty text is a refusal
// shown to the user with the form left in place, and an empty string means bought.
void ZKPurchase::purchaseReceived(const rapidjson::Value* body) {
    // Only an answer that says so in full counts as bought.
    const rapidjson::Value* errorMsg = answer::member(body, "errorMsg");
    if (errorMsg == nullptr || !errorMsg->IsString()) {
        answer::logUnknown(body);
        // Neither made nor refused in so many words: the account's figures tell.
        moneyAnswerUnclear();
        return;
    }
    const std::string message = answer::text(body, "errorMsg");
    if (!message.empty()) {
        screen::navigator()->showMsgBox(MSG_NOTICE, "提示", message, "确定", "取消", "");
        return;
    }
    purchaseMade();
}

// Reached from a clear answer and from judgePurchase(); both need remainingText_, asked_ and
// rateKey_ set beforehand, as the success screen gets its total, rate and remaining balance from
// them. Every value is passed as a string under the keys 1 to 5.
void ZKPurchase::purchaseMade() {
    ZKDATA::noteMoneyMoved();
    screen::navigator()->replaceLayer(
        ZKID_PURCHASE_SUCCESS,
        engine::Value(
            engine::IntValueMap{{1, engine::Value(productField(record_, PRODUCT_PERIOD))},
                                {2, engine::Value(std::to_string(asked_.total))},
                                {3, engine::Value(productField(record_, static_cast<ProductKey>(rateKey_)))},
                                {4, engine::Value(productField(record_, PRODUCT_REAL_INVEST_DAYS))},
                                {5, engine::Value(remainingText_)}}),
        false);
}

}  // namespace tolvar
