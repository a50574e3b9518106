#include "core/screens/topup/Recharge.h"

#include <cmath>
#include <limits>

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/EventLianLian.h"
#include "core/bridge/PaymentBridge.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerCheck.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/screens/topup/TopupRows.h"
#include "core/widgets/AmountText.h"
#include "core/widgets/CardNumber.h"
#include "core/widgets/FormRows.h"
#include "core/widgets/JQEditBox.h"
#include "core/widgets/ZKMsgBox.h"
#include "core/widgets/ZKTextBtn.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"

namespace tolvar {
namespace {

constexpr int kAmountTag = 1;
constexpr int kCardTag = 2;
constexpr int kRechargeButtonTag = 0;
// The bank limit is in units of 10,000 yuan.
constexpr long long kCentsPerLimitUnit = 10000 * 100;

// The first two characters, the mask, and everything from the sixteenth character on.
std::string maskedIdCardNo(const std::string& idCardNo) {
    if (idCardNo.empty()) return "";
    // An 18-character number shows its first two and last three characters. One of 15 characters
    // or fewer shows nothing after the mask; the size test keeps substr(15) from throwing on it.
    return idCardNo.substr(0, 2) + " **** **** **** " + (idCardNo.size() > 15 ? idCardNo.substr(15) : "");
}

int limitOf(const rapidjson::Value* body) {
    const rapidjson::Value* limit = answer::member(body, "limitAmtDay");
    return limit != nullptr && limit->IsInt() ? limit->GetInt() : 0;
}

// The part common to all requests of this form; callers add the card, amount or bank code to the
// returned map.
ParamMap userParams(const char* path) {
    return {{kBaseUrlKey, path}, {"userName", ZKDATA::getUserNm()}, {"mobileNo", ZKDATA::getMobileNo()}};
}

// An input field filling the row right of its caption.
JQEditBox* addRowField(engine::Node* row, const engine::Label* caption, int kind, int tag,
                       JQEditBoxDelegate* delegate) {
    // The caption's box is in row coordinates, so the field starts 30 S after the caption's text.
    // The width takes off 80 S, of which 50 S remain as the right margin, the same as addValue
    // keeps.
    const float right = caption->getBoundingBox().maxX();
    JQEditBox* field = JQEditBox::create(kind, {SCREEN_W - right - 80 * SCALE, INPUT_SZ.height});
    if (field == nullptr) return nullptr;
    field->setTag(tag);
    field->setDelegate(delegate);
    // An untouched field would show nothing at all; the empty text brings up its placeholder.
    field->setText("");
    field->setAnchorPoint({0.0f, 0.0f});
    field->setPosition(right + 30 * SCALE, 0);
    row->addChild(field);
    return field;
}

}  // namespace

// The registered callback holds a bare `this` inside the shared dispatcher, so it must be gone
// before the object is.
Recharge::~Recharge() {
    dropPaymentListener();
}

// Nothing is drawn here. The form waits for the answer to this request, since only that tells
// which of the two forms to build.
bool Recharge::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    ZKUtils::sendUmengEvent("p_1_0_0_recharge_hp");
    limit_ = 0;
    sendFastHttp(userParams(PATH_GO_RECHARGE));
    return true;
}

void Recharge::refreshFigures() {
    if (!drawn_) sendFastHttp(userParams(PATH_GO_RECHARGE));
}

void Recharge::askMoneyOutcome() {
    sendFastHttp(userParams(PATH_GO_RECHARGE));
}

void Recharge::topLeftTouched() {
    screen::navigator()->popLayer(engine::Value::null(), true);
}

void Recharge::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    // The event's name is the path of the request it answers, which is how the three answers are
    // told apart.
    const std::string& path = ev->getEventName();
    if (path == PATH_GO_RECHARGE) {
        cardsAnswered(body);
    } else if (path == PATH_QUERY_CARD) {
        cardQueried(body);
    } else if (path == PATH_RECHARGE) {
        orderAnswered(body);
    }
}

void Recharge::cardsAnswered(const rapidjson::Value* body) {
    // The order was not paid: the form is the service's again, and says once more that it failed.
    if (isMoneyOutcomeUnknown()) {
        if (body == nullptr) return;
        moneyOutcomeFound(false);
        if (screen::navigator()->getMsgBox() == nullptr)
            screen::navigator()->showMsgBox(MSG_NOTICE, "提示", kNoConnectionText, "确定", "取消", "");
    }
    if (body == nullptr) {
        ZKDATA::setBindBankCard("N");
        drawRecharge();
        return;
    }
    cardNo_ = answer::text(body, "cardNo");
    bankName_ = answer::text(body, "bankNm");
    const std::string bound = answer::text(body, "bindBankCardYn");
    ZKDATA::setBindBankCard(bound);
    bankCode_ = answer::text(body, "bankCode");
    if (!cardNo_.empty()) ZKUtils::sendUmengEvent("p_1_0_0_tips_card");
    if (bound == "Y") {
        ParamMap query = userParams(PATH_QUERY_CARD);
        query["cardNo"] = cardNo_;
        sendFastHttp(query);
    }
    drawRecharge();
}

// Serves both the bound card and a typed one. The bank code and limit kept here are what
// btnTouched sends and checks.
void Recharge::cardQueried(const rapidjson::Value* body) {
    if (body == nullptr) return;
    bankName_ = answer::text(body, "bankNm");
    bankCode_ = answer::text(body, "bankCode");
    limit_ = limitOf(body);
    // The labels exist only once the form has been built, hence the null tests. A limit of 5 is
    // shown as 5万, that is 50,000 yuan.
    if (bankLabel_ != nullptr) bankLabel_->setString(bankName_);
    if (limitLabel_ != nullptr) limitLabel_->setString("单笔限额" + std::to_string(limit_) + "万");
}

void Recharge::orderAnswered(const rapidjson::Value* body) {
    if (body == nullptr || !body->IsObject()) return;
    const rapidjson::Value* info = answer::member(body, "llPayPaymentInfo");
    if (info == nullptr || !info->IsObject()) {
        engine::logLine("recharge answer without a payment order; nothing is paid");
        return;
    }
    ParamMap order;
    for (const char* key : kPaymentOrderKeys) {
        const rapidjson::Value* field = answer::member(info, key);
        if (field == nullptr || !field->IsString()) {
            engine::logLine("payment order without %s; nothing is paid", key);
            return;
        }
        order[key] = std::string(field->GetString(), field->GetStringLength());
    }
    orderNo_ = order["no_order"];
    paymentUnderWay_ = true;
    // The sheet lies over every screen, the gesture check's too: it opens when this screen is seen.
    showWhenUncovered([this, order] {
        ZKUtils::paymentWithSignOrder(order);
        dropPaymentListener();
        paymentListener_ = engine::EventDispatcher::shared().addCustomListener(
            kLianLianEventName, [this](engine::CustomEvent* event) { lianlianReceived(event); });
    });
}

// The flag is set before building, so a failed build is logged and not tried again; a second try
// would lay new rows over those already added.
void Recharge::drawRecharge() {
    if (drawn_) return;
    drawn_ = true;
    const float top = SCREEN_H - TOP_H - 50 * SCALE;
    const bool drawnWell = ZKDATA::didBindBankCard() ? drawBoundCard(top) : drawNewCard(top);
    if (!drawnWell) engine::logLine("the recharge form could not be built");
}

// Leaves cardField_ null, which is how btnTouched knows to order with the bound card. Rows are
// placed by their top edges, each h + 5 S below the last.
bool Recharge::drawBoundCard(float top) {
    const float h = INPUT_SZ.height;
    engine::NineSliceSprite* cardRow = topup::addRow(this, top);
    if (cardRow == nullptr || topup::addCaption(cardRow, "银行卡") == nullptr) return false;
    cardValueLabel_ = topup::addValue(cardRow, bankName_ + "（" + cardTail(cardNo_) + "）", COLOR_ORANGE);

    const float amountTop = top - (h + 5 * SCALE);
    engine::NineSliceSprite* amountRow = topup::addRow(this, amountTop);
    if (amountRow == nullptr) return false;
    const engine::Label* caption = topup::addCaption(amountRow, "充值金额（元）");
    if (caption == nullptr) return false;
    amountField_ = addRowField(amountRow, caption, EDIT_RECHARGE_AMOUNT, kAmountTag, this);
    // Checked before the button is built, so a button on screen implies an amount field.
    // btnTouched relies on that and reads the field without a null test.
    if (cardValueLabel_ == nullptr || amountField_ == nullptr) return false;
    return !std::isnan(drawLimitAndButton(amountTop - (h + 5 * SCALE)));
}

// Shows the user's stored name and masked identity number as plain values; only the card number
// and the amount can be typed. As in drawBoundCard, the fields are checked before the button is
// created.
bool Recharge::drawNewCard(float top) {
    const float h = INPUT_SZ.height;
    engine::NineSliceSprite* nameRow = topup::addRow(this, top);
    if (nameRow == nullptr || topup::addCaption(nameRow, "姓名") == nullptr) return false;
    std::string realName = ZKDATA::getRealNm();
    ZKUtils::encryptRealName(realName);
    nameValueLabel_ = topup::addValue(nameRow, realName, COLOR_ORANGE);

    engine::NineSliceSprite* idRow = topup::addRow(this, top - (h + 5 * SCALE));
    if (idRow == nullptr || topup::addCaption(idRow, "身份证号") == nullptr) return false;
    if (topup::addValue(idRow, maskedIdCardNo(ZKDATA::getIdCardNo()), COLOR_GRAY) == nullptr) return false;

    const float cardTop = top - 2 * (h + 5 * SCALE);
    engine::NineSliceSprite* cardRow = topup::addRow(this, cardTop);
    if (cardRow == nullptr) return false;
    const engine::Label* cardCaption = topup::addCaption(cardRow, "银行卡号");
    if (cardCaption == nullptr) return false;
    cardField_ = addRowField(cardRow, cardCaption, EDIT_BANK_CARD, kCardTag, this);

    const float amountTop = cardTop - (h + 2 * SCALE);
    engine::NineSliceSprite* amountRow = topup::addRow(this, amountTop);
    if (amountRow == nullptr) return false;
    const engine::Label* amountCaption = topup::addCaption(amountRow, "充值金额（元）");
    if (amountCaption == nullptr) return false;
    amountField_ = addRowField(amountRow, amountCaption, EDIT_RECHARGE_AMOUNT, kAmountTag, this);
    if (nameValueLabel_ == nullptr || cardField_ == nullptr || amountField_ == nullptr) return false;
    amountField_->setPlaceHolder("请输入充值金额");

    const float buttonTop = drawLimitAndButton(amountTop - (h + 5 * SCALE));
    if (std::isnan(buttonTop)) return false;
    noteLabel_ = ZKUtils::createLabel("为保障资金安全，提现时会要求您使用同张卡进行提现", FS_SMALL);
    if (noteLabel_ == nullptr) return false;
    noteLabel_->setColor(COLOR_GRAY);
    noteLabel_->setAnchorPoint({0.5f, 1.0f});
    // The button hangs from its top edge, so its height is taken off first and the note starts 30
    // S below its bottom.
    noteLabel_->setPosition(CENTER_X, buttonTop - (rechargeButton_->getContentSize().height + 30 * SCALE));
    addChild(noteLabel_);
    return true;
}

float Recharge::drawLimitAndButton(float limitTop) {
    // A coordinate may be 0 or negative, so neither can mark failure. Callers must test with
    // isnan, as NaN is unequal even to itself.
    constexpr float kFailed = std::numeric_limits<float>::quiet_NaN();
    const float h = INPUT_SZ.height;
    engine::NineSliceSprite* limitRow = topup::addRow(this, limitTop);
    if (limitRow == nullptr) return kFailed;
    // Both labels start empty and get their text in cardQueried.
    bankLabel_ = topup::addRowLabel(limitRow, "", FS_MIDDLE, COLOR_GRAY, {0.0f, 0.5f}, 100 * SCALE);
    limitLabel_ = topup::addRowLabel(limitRow, "", FS_MIDDLE, COLOR_GRAY, {0.5f, 0.5f}, CENTER_X);
    ZKTextBtn* limitInfo = ZKTextBtn::create(ZKBTN_BLUE, "限额说明", static_cast<float>(FS_MIDDLE));
    if (bankLabel_ == nullptr || limitLabel_ == nullptr || limitInfo == nullptr) return kFailed;
    limitInfo->setAnchorPoint({1.0f, 0.5f});
    limitInfo->setPosition(SCREEN_W - 50 * SCALE, h / 2);
    form::onPressed(limitInfo, [this] { limitInfoTouched(); });
    limitRow->addChild(limitInfo);

    const float buttonTop = limitTop - (h + 50 * SCALE);
    rechargeButton_ = ZKUtils::createRedBtnRound("前往充值", {});
    if (rechargeButton_ == nullptr) return kFailed;
    rechargeButton_->setAnchorPoint({0.5f, 1.0f});
    rechargeButton_->setPosition(CENTER_X, buttonTop);
    rechargeButton_->setTag(kRechargeButtonTag);
    rechargeButton_->onTouch(
        [this](engine::Widget* sender, engine::TouchPhase type) { btnTouched(sender, type); });
    addChild(rechargeButton_);
    return buttonTop;
}

void Recharge::limitInfoTouched() {
    screen::navigator()->pushLayer(
        ZKID_WEB,
        engine::IntValueMap{{11, engine::Value("限额说明")}, {1, engine::Value(webPageUrl(PAGE_BANK_LIMIT))}},
        false);
}

void Recharge::btnTouched(engine::Widget* sender, engine::TouchPhase type) {
    if (type != engine::TouchPhase::Ended || sender->getTag() != kRechargeButtonTag) return;
    // One tap, one order: none more until the sheet has closed with the result of this one.
    if (paymentUnderWay_ || !mayMoveMoney()) return;
    if (cardField_ != nullptr) {
        if (cardField_->getText().empty()) {
            screen::toast("请输入您的银行卡号");
            return;
        }
        cardNo_ = cardField_->getText();
    }
    if (limit_ == 0) {
        screen::toast("请输入正确的银行卡号");
        return;
    }
    const std::string amount = amountField_->getText();
    // Only a plain amount of at most two decimals above 0 can be paid; the order carries it as typed.
    const auto cents = parseCents(amount);
    if (!cents || *cents == 0) {
        screen::toast("请输入正确的充值金额");
        return;
    }
    if (*cents > limit_ * kCentsPerLimitUnit) {
        screen::toast("充值额超过该银行限额，请重新输入");
        return;
    }
    ParamMap order = userParams(PATH_RECHARGE);
    order["cardNo"] = cardNo_;
    order["rechargeAmt"] = amount;
    order["bankCode"] = bankCode_;
    sendMoneyHttp(order);
}

// The amount field reports here too, so the tag lets only the card field through. checkValidation
// gives an empty text for an acceptable number; otherwise its message is shown and no query is
// sent.
void Recharge::editBoxEditingDidEnd(JQEditBox* box) {
    if (box == nullptr || box->getTag() != kCardTag) return;
    const std::string message = box->checkValidation();
    if (!message.empty()) {
        screen::toast(message);
        return;
    }
    ParamMap query = userParams(PATH_QUERY_CARD);
    query["cardNo"] = box->getText();
    sendFastHttp(query);
}

void Recharge::lianlianReceived(engine::CustomEvent* event) {
    const auto* result = static_cast<EventLianLian*>(event);
    const std::string retFlag = result->retFlag;
    const std::string noOrder = result->noOrder;
    const std::string moneyOrder = result->moneyOrder;
    const std::string resultPay = result->resultPay;
    const std::string dtOrder = result->dtOrder;
    const std::string retMsg = result->retMsg;
    const std::string oidPaybill = result->oidPaybill;
    engine::logLine(
        "lianlianReceived: retFlag=%s, noOrder=%s, moneyOrder=%s, payResult=%s, dtOrder=%s, retMsg=%s, "
        "oidPaybill=%s",
        retFlag.c_str(), noOrder.c_str(), moneyOrder.c_str(), resultPay.c_str(), dtOrder.c_str(),
        retMsg.c_str(), oidPaybill.c_str());
    const bool paid = retFlag == "Y";
    // A sheet that failed before it knew the order may report none; any other order is not ours.
    if (noOrder != orderNo_ && !(noOrder.empty() && !paid)) {
        engine::logLine("payment result for order %s ignored: the order under way is %s", noOrder.c_str(),
                        orderNo_.c_str());
        return;
    }
    dropPaymentListener();
    paymentUnderWay_ = false;
    // Covered by the gesture lock or another screen, the result waits until the user sees this one.
    if (!paid) {
        engine::logLine("Recharge Failed!!!");
        showWhenUncovered(
            [retMsg] { screen::navigator()->showMsgBox(MSG_NOTICE, "提示", retMsg, "确认", "取消", ""); });
        return;
    }
    const engine::IntValueMap paidOrder = {{1, engine::Value(noOrder)},
                                           {2, engine::Value(moneyOrder)},
                                           {3, engine::Value(resultPay)},
                                           {4, engine::Value(dtOrder)},
                                           {5, engine::Value(oidPaybill)}};
    showWhenUncovered([paidOrder] {
        engine::logLine("Recharge Succeed, go to RechargeResult!!!");
        screen::navigator()->replaceLayer(ZKID_RECHARGE_RESULT, paidOrder, false);
    });
}

// Does nothing without a listener, so it may be called at any point. Clearing the handle also
// makes hasPaymentListener() false.
void Recharge::dropPaymentListener() {
    if (!paymentListener_) return;
    engine::EventDispatcher::shared().removeListener(paymentListener_.get());
    paymentListener_ = {};
}

}  // namespace tolvar
