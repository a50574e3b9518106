#include "core/screens/topup/RechargeResult.h"

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/screens/topup/TopupRows.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace tolvar {
namespace {

constexpr int kBalanceTag = 0;
constexpr int kInvestTag = 1;
constexpr int kHotlineTag = 2;
// The sheet's state is compared with this text, and httpReceived stores the same text for a
// credited order, so drawing needs only one test.
constexpr const char* kPaid = "SUCCESS";
constexpr const char* kNotPaid = "FAILURE";

// An argument of another type or a missing key gives an empty text. A screen opened without order
// details thus has an empty status and takes the path that asks the service.
std::string argText(const engine::Value& arg, int key) {
    if (arg.type() != engine::Value::Type::IntKeyMap) return "";
    const auto& map = arg.asIntKeyMap();
    const auto found = map.find(key);
    return found == map.end() ? std::string() : found->second.asString();
}

// Credited: a body without an error and with successYn "Y".
bool credited(const rapidjson::Value* body) {
    if (body == nullptr || !body->IsObject()) return false;
    const rapidjson::Value* error = answer::member(body, "errorMsg");
    if (error != nullptr && !error->IsNull()) return false;
    return answer::text(body, "successYn") == "Y";
}

}  // namespace

bool RechargeResult::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    orderNo_ = argText(arg, 1);
    amount_ = argText(arg, 2);
    status_ = argText(arg, 3);
    orderTime_ = argText(arg, 4);
    billNo_ = argText(arg, 5);
    if (status_ == kPaid) {
        drawResult();
        return true;
    }
    queryOrder();
    return true;
}

void RechargeResult::queryOrder() {
    sendFastHttp({{kBaseUrlKey, PATH_QUERY_RECHARGE},
                  {"userName", ZKDATA::getUserNm()},
                  {"mobileNo", ZKDATA::getMobileNo()},
                  {"no_order", orderNo_},
                  {"dt_order", orderTime_}});
}

void RechargeResult::refreshFigures() {
    if (!drawn_) queryOrder();
}

// The form was replaced by this screen, so going back leads to the balance and not to a form
// already used.
void RechargeResult::topLeftTouched() {
    screen::navigator()->replaceLayer(ZKID_MY_BALANCE, engine::Value::null(), false);
}

void RechargeResult::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    if (ev->getEventName() != PATH_QUERY_RECHARGE) return;
    // Two outcomes only: a missing body, an error or any successYn other than "Y" all become
    // "FAILURE", replacing the state the sheet reported.
    status_ = credited(answer::body(ev)) ? kPaid : kNotPaid;
    drawResult();
}

void RechargeResult::drawResult() {
    if (drawn_) return;
    drawn_ = true;
    // Paid or still processing, the balance is the service's to say again.
    ZKDATA::noteMoneyMoved();
    // A card that has paid counts as bound, so the next top-up offers it.
    if (status_ == kPaid) ZKDATA::setBindBankCard("Y");
    if (!drawRows()) engine::logLine("the recharge result page could not be built");
}

// Builds from top to bottom and returns false at the first piece that cannot be made; rows added
// until then stay on the screen.
bool RechargeResult::drawRows() {
    const float h = INPUT_SZ.height;
    const bool paid = status_ == kPaid;
    const float top = SCREEN_H - TOP_H - 50 * SCALE;

    engine::NineSliceSprite* statusRow = topup::addRow(this, top);
    engine::Sprite* icon = engine::Sprite::create(paid ? "img/sign_complete.png" : "img/img_warnning.png");
    if (statusRow == nullptr || icon == nullptr) return false;
    const float iconWidth = icon->getContentSize().width;
    // The text comes before the icon because the icon is placed from the text's left edge. With
    // SCALE 1 and an icon 40 wide, the text's centre lies 30 right of the middle and the icon ends
    // 20 left of the text, so the pair is centred.
    engine::Label* statusText =
        topup::addRowLabel(statusRow, paid ? "充值成功！" : "充值失败！", FS_MIDDLE, COLOR_RED, {0.5f, 0.5f},
                           CENTER_X + iconWidth / 2 + 10 * SCALE);
    if (statusText == nullptr) return false;
    icon->setScale(SCALE);
    icon->setAnchorPoint({1.0f, 0.5f});
    icon->setPosition(statusText->getBoundingBox().minX() - 20 * SCALE, h / 2);
    statusRow->addChild(icon);

    // After the loop rowTop is the hotline's place. With h 100 and SCALE 1, the lines hang at 150,
    // 255 and 360 below the status row's top, and the hotline at 465.
    float rowTop = top - (h + 50 * SCALE);
    for (const std::string& line :
         {"充值金额为" + amount_ + "元", "订单流水号" + billNo_, std::string("如有问题请联系客服")}) {
        engine::NineSliceSprite* row = topup::addRow(this, rowTop);
        if (row == nullptr || topup::addCaption(row, line) == nullptr) return false;
        rowTop -= h + 5 * SCALE;
    }

    engine::NineSliceSprite* hotlineRow = topup::addRow(this, rowTop);
    engine::Button* hotline = engine::Button::create("img/img_white.png", "img/img_gray.png", "");
    if (hotlineRow == nullptr || hotline == nullptr) return false;
    // Nine-slice mode lets the picture be stretched to the full row.
    hotline->setNineSlice(true);
    hotline->setContentSize({SCREEN_W, h});
    hotline->setPosition(CENTER_X, h / 2);
    hotline->setTag(kHotlineTag);
    hotline->onTouch([this](engine::Widget* sender, engine::TouchPhase type) { btnTouched(sender, type); });
    hotlineRow->addChild(hotline);
    // On the button, so a tap on the text is a tap on the row.
    if (topup::addCaption(hotline, "客服电话：" + serviceHotline()) == nullptr) return false;
    // An unpaid top-up ends with the hotline; the balance and invest buttons are for a paid one.
    if (!paid) return true;

    const float balanceTop = rowTop - (h + 50 * SCALE);
    if (addRoundButton(ZKUtils::createOrangeBtnRound("查看账户余额", {}), balanceTop, kBalanceTag) == nullptr)
        return false;
    return addRoundButton(ZKUtils::createRedBtnRound("直接去投资", {}), balanceTop - (h + 50 * SCALE),
                          kInvestTag) != nullptr;
}

// Accepts the result of a create call directly: null passes through, so the caller's single test
// covers a failed creation.
engine::Button* RechargeResult::addRoundButton(engine::Button* button, float top, int tag) {
    if (button == nullptr) return nullptr;
    button->setAnchorPoint({0.5f, 1.0f});
    button->setPosition(CENTER_X, top);
    button->setTag(tag);
    button->onTouch([this](engine::Widget* sender, engine::TouchPhase type) { btnTouched(sender, type); });
    addChild(button);
    return button;
}

// Reacts to the end of a touch only, so one tap acts once. Both buttons replace this page, while
// the hotline leaves it in place.
void RechargeResult::btnTouched(engine::Widget* sender, engine::TouchPhase type) {
    if (type != engine::TouchPhase::Ended) return;
    switch (sender->getTag()) {
        case kBalanceTag:
            screen::navigator()->replaceLayer(ZKID_MY_BALANCE, engine::Value::null(), false);
            break;
        case kInvestTag:
            screen::navigator()->replaceLayer(ZKID_HOME, engine::Value::null(), false);
            break;
        case kHotlineTag:
            ZKUtils::callServiceNumber();
            break;
        default:
            break;
    }
}

}  // namespace tolvar
