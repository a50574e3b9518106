#include "core/screens/wealth/CashDraw.h"

#include "core/app/MoneyOutcome.h"
#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerCheck.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/screens/wealth/WithdrawalAmounts.h"
#include "core/widgets/AmountText.h"
#include "core/widgets/CardNumber.h"
#include "core/widgets/TPPopup.h"
#include "core/widgets/ZKListDlgBox.h"
#include "core/widgets/ZKMsgBox.h"
#include "engine/action/FadeActions.h"
#include "engine/action/MoveActions.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Listeners.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"

namespace tolvar {
namespace {

constexpr float kEdge = 50;
constexpr float kFieldGap = 30;
constexpr float kFieldMargin = 80;
constexpr float kNameGap = 20;
constexpr float kRowGap = 5;
constexpr float kShowSeconds = 0.1f;
constexpr float kAfterPasswordSeconds = 0.1f;
constexpr const char* kSendTimer = "withdrawAfterPassword";
constexpr long long kCentsPerYuan = 100;

ParamMap userParams(const char* path) {
    return {{kBaseUrlKey, path}, {"userName", ZKDATA::getUserNm()}, {"mobileNo", ZKDATA::getMobileNo()}};
}

// {0: name, 1: code} of every element with both as strings, in order.
std::vector<engine::IntValueMap> readPlaces(const rapidjson::Value& body, const char* member) {
    std::vector<engine::IntValueMap> places;
    const rapidjson::Value* list = answer::member(body, member);
    if (list == nullptr || !list->IsArray()) return places;
    for (const auto& place : list->GetArray()) {
        const std::string name = answer::text(&place, "name");
        const std::string code = answer::text(&place, "code");
        if (name.empty() || code.empty()) continue;
        places.push_back({{0, engine::Value(name)}, {1, engine::Value(code)}});
    }
    return places;
}

std::string placeText(const engine::IntValueMap& place, int key) {
    const auto found = place.find(key);
    return found == place.end() ? std::string() : found->second.asString();
}

}  // namespace

bool CashDraw::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    ZKUtils::sendUmengEvent("p_1_0_0_withdraw_hp");
    if (!buildPage()) return false;
    buildDragging();
    return true;
}

// Hangs a full-width row on page_, which must already exist. The anchor is the middle of the
// bottom edge, so `bottom` is measured up from the page's lower edge and children can use screen x
// coordinates.
engine::Node* CashDraw::addRow(float bottom, bool plain) {
    const engine::Size size{SCREEN_W, INPUT_SZ.height};
    engine::Node* row = nullptr;
    if (plain) {
        row = engine::Node::create();
        if (row != nullptr) row->setContentSize(size);
    } else {
        auto* strip = engine::NineSliceSprite::create("img/img_white.png");
        if (strip != nullptr) strip->setContentSize(size);
        row = strip;
    }
    if (row == nullptr) return nullptr;
    row->setAnchorPoint({0.5f, 0});
    row->setPosition(CENTER_X, bottom);
    page_->addChild(row);
    return row;
}

engine::Label* CashDraw::addCaption(engine::Node* row, const std::string& text) {
    engine::Label* caption = ZKUtils::createLabel(text, FS_MIDDLE);
    if (caption == nullptr) return nullptr;
    caption->setColor(COLOR_DARK);
    caption->setAnchorPoint({0, 0.5f});
    caption->setPosition(kEdge * SCALE, INPUT_SZ.height / 2);
    row->addChild(caption);
    return caption;
}

JQEditBox* CashDraw::addField(engine::Node* row, const engine::Label* caption, int kind,
                              const std::string& hint) {
    // The caption must already be placed, since its right edge decides where the field starts. The
    // field begins 30 units past it and is 80 units narrower than the space left, so it ends 50
    // units from the screen edge, in line with kEdge.
    const float right = caption->getBoundingBox().maxX();
    JQEditBox* field = JQEditBox::create(kind, {SCREEN_W - right - kFieldMargin * SCALE, INPUT_SZ.height});
    if (field == nullptr) return nullptr;
    field->setDelegate(this);
    if (!hint.empty()) field->setPlaceHolder(hint);
    // An untouched field would show nothing at all; the empty text brings up its placeholder.
    field->setText("");
    field->setAnchorPoint({0, 0});
    field->setPosition(right + kFieldGap * SCALE, 0);
    row->addChild(field);
    return field;
}

engine::Button* CashDraw::addPlacePicker(engine::Node* row, const engine::Label* caption, int tag,
                                         engine::Label*& name) {
    const float s = SCALE;
    const float middle = INPUT_SZ.height / 2;
    engine::Sprite* arrow = engine::Sprite::create("img/scroll_down.png");
    // `name` is an output: it is set before the checks, so the caller's label member may be null
    // when this returns nullptr.
    name = ZKUtils::createLabel("", FS_MIDDLE);
    if (arrow == nullptr || name == nullptr) return nullptr;
    arrow->setAnchorPoint({1, 0.5f});
    arrow->setPosition(SCREEN_W - kEdge * s, middle);
    row->addChild(arrow);
    name->setColor(COLOR_GRAY);
    // Anchored at its right edge, the name grows leftwards from the arrow whatever its length.
    name->setAnchorPoint({1, 0.5f});
    name->setPosition(arrow->getBoundingBox().minX() - kNameGap * s, middle);
    row->addChild(name);
    // The width runs from the caption to the arrow's left edge, but the button's right edge is
    // placed on the arrow's right edge. It therefore covers the arrow and the name, and starts one
    // arrow's width past the caption.
    const float width = arrow->getBoundingBox().minX() - caption->getBoundingBox().maxX();
    engine::Button* button = ZKUtils::createEmptyBtn({width, INPUT_SZ.height});
    if (button == nullptr) return nullptr;
    button->setAnchorPoint({1, 0.5f});
    button->setPosition(SCREEN_W - kEdge * s, middle);
    button->setTag(tag);
    button->onTouch([this](engine::Widget* sender, engine::TouchPhase type) { btnTouched(sender, type); });
    row->addChild(button, 1);
    return button;
}

bool CashDraw::buildPage() {
    const float s = SCALE;
    const float h = INPUT_SZ.height;
    // Nine row heights plus the gaps between them. The card row's top lies at 9h + 75s, which
    // leaves 50s free above it; the bottoms below are counted up from the page's lower edge and
    // have to be adjusted with this sum.
    const float pageHeight = 9 * h + 125 * s;
    page_ = engine::ColorLayer::create(engine::Rgba(241, 241, 241, 255), SCREEN_W, pageHeight);
    if (page_ == nullptr) return false;
    page_->setPosition(0, SCREEN_H - TOP_H - pageHeight);
    addChild(page_, 1);
    // Dragging is allowed only when the page is taller than the area under the top bar.
    draggable_ = pageHeight > SCREEN_H - TOP_H;

    engine::Node* cardRow = addRow(8 * h + 75 * s, false);
    engine::Node* amountRow = addRow(7 * h + 70 * s, false);
    engine::Node* feeRow = addRow(6 * h + 65 * s, false);
    engine::Node* provinceRow = addRow(5 * h + 15 * s, false);
    // The city and branch rows start at the same height. The city row stays hidden there until
    // showCityRow() moves the branch row and what follows it down by one row.
    cityRow_ = addRow(4 * h + 10 * s, false);
    branchRow_ = addRow(4 * h + 10 * s, false);
    noteRow_ = addRow(3 * h + 5 * s, true);
    if (!cardRow || !amountRow || !feeRow || !provinceRow || !cityRow_ || !branchRow_ || !noteRow_)
        return false;

    engine::Label* cardCaption = addCaption(cardRow, "银行卡");
    cardLabel_ = ZKUtils::createLabel("", FS_MIDDLE);
    if (cardCaption == nullptr || cardLabel_ == nullptr) return false;
    cardLabel_->setColor(COLOR_ORANGE);
    cardLabel_->setAnchorPoint({1, 0.5f});
    cardLabel_->setHorizontalAlignment(engine::TextHAlignment::Right);
    cardLabel_->setPosition(SCREEN_W - kEdge * s, h / 2);
    cardRow->addChild(cardLabel_);

    engine::Label* amountCaption = addCaption(amountRow, "提现金额（元）");
    if (amountCaption == nullptr) return false;
    amountBox_ = addField(amountRow, amountCaption, EDIT_RECHARGE_AMOUNT, "请输入您的提现金额");

    // Stands in until cardReceived() writes the text again with the real balance.
    feeLabel_ = ZKUtils::createLabel(feeText("0"), FS_SMALL);
    if (amountBox_ == nullptr || feeLabel_ == nullptr) return false;
    feeLabel_->setColor(COLOR_GRAY);
    feeLabel_->setPosition(CENTER_X, h / 2);
    feeRow->addChild(feeLabel_);

    engine::Label* provinceCaption = addCaption(provinceRow, "所在地（省）");
    if (provinceCaption == nullptr) return false;
    provinceButton_ = addPlacePicker(provinceRow, provinceCaption, kTagProvince, provinceLabel_);

    engine::Label* cityCaption = addCaption(cityRow_, "所在地（市）");
    if (provinceButton_ == nullptr || cityCaption == nullptr) return false;
    cityButton_ = addPlacePicker(cityRow_, cityCaption, kTagCity, cityLabel_);
    if (cityButton_ == nullptr) return false;
    // Without this the fade would act on the row alone and not on its caption, name and arrow.
    cityRow_->setOpacityReachesChildren(true);
    cityRow_->setOpacity(0);
    cityRow_->setVisible(false);

    engine::Label* branchCaption = addCaption(branchRow_, "开户行");
    if (branchCaption == nullptr) return false;
    branchBox_ = addField(branchRow_, branchCaption, EDIT_BANK_BRANCH, "");

    engine::Label* note = ZKUtils::createLabel("若忘记开户行所在地，请咨询银行客服", FS_MIDDLE);
    nextButton_ = ZKUtils::createRedBtnRound("下一步", {});
    engine::Label* arrival = ZKUtils::createLabel("预计到账日期：1-2个工作日", FS_MIDDLE);
    if (branchBox_ == nullptr || note == nullptr || nextButton_ == nullptr || arrival == nullptr)
        return false;
    note->setColor(COLOR_GRAY);
    note->setPosition(CENTER_X, h / 2);
    noteRow_->addChild(note);
    nextButton_->setAnchorPoint({0.5f, 0});
    nextButton_->setPosition(CENTER_X, 2 * h + 5 * s);
    nextButton_->setTag(kTagNext);
    nextButton_->onTouch(
        [this](engine::Widget* sender, engine::TouchPhase type) { btnTouched(sender, type); });
    page_->addChild(nextButton_);
    arrival->setColor(COLOR_GRAY);
    arrival->setPosition(CENTER_X, 1.5f * h + 5 * s);
    page_->addChild(arrival);
    arrivalLabel_ = arrival;
    return true;
}

void CashDraw::buildDragging() {
    auto* listener = engine::TouchListener::create();
    if (listener == nullptr) return;
    listener->onTouchBegan = [this](engine::Touch* touch, engine::TouchEvent*) {
        // Touches that begin in the top bar are not taken for dragging.
        return draggable_ && touch->getLocation().y < SCREEN_H - TOP_H;
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::TouchEvent*) {
        if (touch->getLocation().y >= SCREEN_H - TOP_H) return;
        float dy = touch->getDelta().y;
        const float barEdge = SCREEN_H - TOP_H;
        const engine::Rect page = page_->getBoundingBox();
        // The page's top may not sink below the bar: with both at 1000, a pull of -30 would give
        // 970, so dy becomes 0.
        if (page.maxY() + dy < barEdge) dy = barEdge - page.maxY();
        // While the city row is hidden the page's last row sits one row higher.
        const float bottom = page.minY() + (cityShown_ ? 0 : INPUT_SZ.height + kRowGap * SCALE);
        // The other limit: the last visible row may rise no higher than the screen's bottom edge.
        if (bottom + dy > 0) dy = -bottom;
        page_->setPositionY(page_->getPositionY() + dy);
    };
    engine::EventDispatcher::shared().addListenerForNode(listener, this);
}

void CashDraw::layerLoadFinished() {
    ZKLayer::layerLoadFinished();
    // The answer fills the card, the balance and the province list; until it is in, the province
    // button does nothing because provinces_ is empty.
    sendFastHttp(userParams(PATH_GO_WITHDRAWALS));
}

void CashDraw::askMoneyOutcome() {
    sendFastHttp(userParams(PATH_GO_WITHDRAWALS));
}

void CashDraw::topLeftTouched() {
    screen::navigator()->popLayer(engine::Value::null(), true);
}

void CashDraw::btnTouched(engine::Widget* sender, engine::TouchPhase type) {
    // Only a finished touch counts, so one press opens one dialog or runs next() once.
    if (type != engine::TouchPhase::Ended || sender == nullptr) return;
    ZKMain* main = screen::navigator();
    if (main == nullptr) return;
    switch (sender->getTag()) {
        case kTagProvince:
            if (provinces_.empty()) return;
            ZKUtils::hideAllEditBoxes();
            if (ZKListDlgBox* box = main->showListDlgBox(provinces_, provinceIndex_))
                box->callback = [this](int index) { dlgControlProvinceCallback(index); };
            break;
        case kTagCity:
            if (cities_.empty()) return;
            ZKUtils::hideAllEditBoxes();
            if (ZKListDlgBox* box = main->showListDlgBox(cities_, cityIndex_))
                box->callback = [this](int index) { dlgControlCityCallback(index); };
            break;
        case kTagNext:
            next();
            break;
        default:
            break;
    }
}

// Stores the choice, then drops everything that belonged to the former province. An index outside
// the list changes nothing.
void CashDraw::dlgControlProvinceCallback(int index) {
    if (index < 0 || index >= static_cast<int>(provinces_.size())) return;
    provinceIndex_ = index;
    provinceCode_ = placeText(provinces_[static_cast<std::size_t>(index)], 1);
    onDrawProvinceText();
    // The cities of the province before are no choice for this one.
    cities_.clear();
    cityIndex_ = -1;
    // The empty code is what makes next() stop with kNoPlace until a city of the new province is
    // picked.
    cityCode_.clear();
    cityLabel_->setString("");
    // Set before the call because requestCities() may return without sending; the flag then stays
    // up and httpReceived() tries again.
    citiesWanted_ = true;
    requestCities();
}

void CashDraw::onDrawProvinceText() {
    if (provinceIndex_ < 0 || provinceIndex_ >= static_cast<int>(provinces_.size())) return;
    provinceLabel_->setString(placeText(provinces_[static_cast<std::size_t>(provinceIndex_)], 0));
}

void CashDraw::dlgControlCityCallback(int index) {
    if (index < 0 || index >= static_cast<int>(cities_.size())) return;
    cityIndex_ = index;
    cityCode_ = placeText(cities_[static_cast<std::size_t>(index)], 1);
    onDrawCityText();
}

void CashDraw::onDrawCityText() {
    if (cityIndex_ < 0 || cityIndex_ >= static_cast<int>(cities_.size())) return;
    cityLabel_->setString(placeText(cities_[static_cast<std::size_t>(cityIndex_)], 0));
}

void CashDraw::requestCities() {
    // The screen's one request is still out; the cities are asked for when its answer is in.
    if (getRequestListener() != nullptr) return;
    citiesWanted_ = false;
    // Remembered apart from provinceCode_, which can change while the request is under way. Choose
    // A, then B before A's answer: this still holds A, so citiesReceived() drops that list and the
    // raised flag brings a request for B.
    citiesAskedFor_ = provinceCode_;
    ParamMap params = userParams(PATH_QUERY_CITY);
    params["privateCd"] = provinceCode_;
    sendFastHttp(params);
}

void CashDraw::httpReceived(engine::CustomEvent* ev) {
    // The base class goes first, since the city request at the end is sent only if
    // getRequestListener() is null by then.
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    const std::string& path = ev->getEventName();
    if (body != nullptr && body->IsObject()) {
        if (path == PATH_GO_WITHDRAWALS) {
            cardReceived(*body);
        } else if (path == PATH_QUERY_CITY) {
            citiesReceived(*body);
        } else if (path == PATH_WITHDRAWALS) {
            withdrawalReceived(*body);
            // The receipt may have replaced this screen by now, so no further request is started
            // from it.
            return;
        }
    }
    // Also reached when the body is missing or no object, so a failed answer does not hold back a
    // waiting city request.
    if (citiesWanted_ && !provinceCode_.empty()) requestCities();
}

void CashDraw::showRefusal(const std::string& message) {
    screen::navigator()->showMsgBox(MSG_NOTICE, "提示", message, "确认", "", "");
}

void CashDraw::cardReceived(const rapidjson::Value& body) {
    const std::string refusal = answer::text(&body, "errorMsg");
    if (!refusal.empty()) {
        showRefusal(refusal);
        return;
    }
    const std::string cardNo = answer::text(&body, "cardNo");
    const std::string available = answer::text(&body, "avlAmt");
    const auto cents = parseCents(available);
    if (cardNo.empty() || !cents) {
        answer::logUnknown(&body);
        return;
    }
    provinces_ = readPlaces(body, "allProvince");
    cardNo_ = cardNo;
    cardName_ = answer::text(&body, "cardName");
    availableCents_ = *cents;
    cardLabel_->setString(cardName_ + "（" + cardTail(cardNo_) + "）");
    feeLabel_->setString(feeText(available));
    onDrawProvinceText();
    if (isMoneyOutcomeUnknown()) judgeWithdrawal();
}

// Made, the balance fell by the amount and the fee.
void CashDraw::judgeWithdrawal() {
    const MoneyOutcome outcome =
        judgeMoneyOutcome({{balanceAtWithdrawal_, availableCents_, -(sentCents_ + kFeeCents)}});
    if (outcome == MoneyOutcome::Unclear) return;
    moneyOutcomeFound(outcome == MoneyOutcome::Made);
    if (outcome == MoneyOutcome::Made) {
        showReceipt(cardName_, cardNo_, sentAmount_);
    } else if (screen::navigator()->getMsgBox() == nullptr) {
        screen::navigator()->showMsgBox(MSG_NOTICE, "提示", kNoConnectionText, "确定", "取消", "");
    }
}

void CashDraw::citiesReceived(const rapidjson::Value& body) {
    // A list for a province the user has since left is no list for the one chosen now.
    if (citiesAskedFor_ != provinceCode_) return;
    const std::string refusal = answer::text(&body, "errorMsg");
    if (!refusal.empty()) {
        showRefusal(refusal);
        return;
    }
    cities_ = readPlaces(body, "cityList");
    // Shown even when the list is empty; the city button then does not open a dialog.
    if (!cityShown_) showCityRow();
}

// Must run once only, which cityShown_ ensures: the moves are relative, and a second run would
// push the rows down again. The branch row goes from 4h + 10s to 3h + 5s, where the note was, the
// note to 2h and the button to h. buildDragging() reads cityShown_ to find the page's new lower
// end.
void CashDraw::showCityRow() {
    cityShown_ = true;
    cityRow_->setVisible(true);
    cityRow_->runAction(engine::FadeIn::create(kShowSeconds));
    const engine::Vec2 down{0, -(INPUT_SZ.height + kRowGap * SCALE)};
    for (engine::Node* node : {branchRow_, noteRow_, static_cast<engine::Node*>(nextButton_), arrivalLabel_})
        node->runAction(engine::MoveBy::create(kShowSeconds, down));
}

void CashDraw::next() {
    if (withdrawalDue_ || !mayMoveMoney()) return;
    // Less than one yuan, or anything but a plain amount of at most two decimals, is refused before
    // the password is asked for.
    const auto cents = parseCents(amountBox_->getText());
    if (!amountBox_->checkValidation().empty() || !cents || *cents < kCentsPerYuan) {
        screen::toast(kWrongAmount);
        return;
    }
    if (cityCode_.empty()) {
        screen::toast(kNoPlace);
        return;
    }
    const std::string branchProblem = branchBox_->checkValidation();
    if (!branchProblem.empty()) {
        screen::toast(branchProblem);
        return;
    }
    ZKMain* main = screen::navigator();
    if (ZKDATA::getIdCardNo().empty()) {
        main->pushLayer(ZKID_ID_CARD, engine::Value::null(), false);
    } else if (ZKDATA::getHasTradePw() != "Y") {
        main->pushLayer(ZKID_TP_SMS_VERIFY, engine::Value::null(), false);
    } else if (TPPopup* popup = main->showTPPopup(TPKIND_WITHDRAW, "", "")) {
        popup->resultCallback = [this](int code) { tradePasswordChecked(code); };
    }
}

void CashDraw::tradePasswordChecked(int code) {
    if (code != TPPopup::kResultAccepted) return;
    withdrawalDue_ = true;
    after([this](float) { sendWithdrawal(); }, kAfterPasswordSeconds, kSendTimer);
}

void CashDraw::sendWithdrawal() {
    withdrawalDue_ = false;
    const std::string amount = amountBox_->getText();
    const auto cents = parseCents(amount);
    if (!cents || *cents + kFeeCents > availableCents_) {
        screen::toast(kOverBalance);
        return;
    }
    ParamMap params = userParams(PATH_WITHDRAWALS);
    params["cardNo"] = cardNo_;
    params["openBankNm"] = branchBox_->getText();
    params["moneyOrder"] = amount;
    // The popup has already had the password checked.
    params["tradePw"] = "";
    params["cityCode"] = cityCode_;
    if (!sendMoneyHttp(params)) return;
    sentAmount_ = amount;
    sentCents_ = *cents;
    balanceAtWithdrawal_ = availableCents_;
}

void CashDraw::withdrawalReceived(const rapidjson::Value& body) {
    const std::string refusal = answer::text(&body, "errorMsg");
    if (!refusal.empty()) {
        showRefusal(refusal);
        return;
    }
    showReceipt(answer::text(&body, "bankNm"), answer::text(&body, "cardNo"),
                answer::text(&body, "moneyOrder"));
}

void CashDraw::showReceipt(const std::string& bankName, const std::string& cardNo,
                           const std::string& amount) {
    engine::IntValueMap receipt{
        {1, engine::Value(bankName)}, {2, engine::Value(cardNo)}, {3, engine::Value(amount)}};
    ZKDATA::noteMoneyMoved();
    screen::navigator()->replaceLayer(ZKID_CASH_DRAW_SUCCESS, engine::Value(std::move(receipt)), false);
}

}  // namespace tolvar
