/*
 * Shows the outcome of an accepted purchase from the values the purchase screen passes in. Opening
 * it marks the product list for reloading; the expected profit is computed here from amount, rate
 * and days. The remaining balance isn't displayed but kept until the user goes on to the trade
 * records, when it is written to the shared data.
 */
#include "core/screens/product/ZKPurchaseSuccess.h"

#include <cstdlib>

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/screens/product/AmountRules.h"
#include "core/widgets/FormRows.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"

namespace tolvar {
namespace {

// A missing key gives an empty string, so an incomplete argument leads to blank texts and not to a
// failure.
std::string field(const engine::IntValueMap& fields, int key) {
    const auto found = fields.find(key);
    return found == fields.end() ? std::string() : found->second.asString();
}

// Centred and as wide as the screen, so x positions inside the panel equal those on the screen.
engine::NineSliceSprite* addPanel(engine::Node& screen, float bottom, float height) {
    engine::NineSliceSprite* panel = engine::NineSliceSprite::create("img/img_white.png");
    if (panel == nullptr) return nullptr;
    panel->setContentSize({SCREEN_W, height});
    panel->setAnchorPoint({0.5f, 0});
    panel->setPosition(CENTER_X, bottom);
    screen.addChild(panel);
    return panel;
}

}  // namespace

bool ZKPurchaseSuccess::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    ZKDATA::needUpdateInvest = true;
    const engine::IntValueMap& fields = arg.asIntKeyMap();
    const std::string amountText = field(fields, 2);
    const std::string days = field(fields, 4);
    remaining_ = field(fields, 5);
    // The values arrive as text and are parsed back to numbers; a rate without a leading number
    // counts as 0.
    const float profit =
        amount::expectedProfit(amount::parseYuan(amountText), std::strtof(field(fields, 3).c_str(), nullptr),
                               amount::parseYuan(days));

    const float h = INPUT_SZ.height;
    // The header is 240 high and its bottom lies 290 under the top bar, which leaves a gap of 50
    // above it.
    const float y0 = SCREEN_H - TOP_H - 290 * SCALE;
    engine::NineSliceSprite* header = addPanel(*this, y0, 240 * SCALE);
    engine::Sprite* icon = engine::Sprite::create("img/sign_complete.png");
    engine::Label* title = ZKUtils::createLabel("购买成功！", FS_LARGE);
    if (header == nullptr || icon == nullptr || title == nullptr) return false;
    icon->setScale(SCALE);
    icon->setAnchorPoint({1, 0.5f});
    // The icon ends 70 left of the centre and the title begins 45 left of it, so they stay 25
    // apart whatever the title's length.
    icon->setPosition(CENTER_X - 70 * SCALE, 120 * SCALE);
    header->addChild(icon);
    title->setColor(COLOR_RED);
    title->setAnchorPoint({0, 0.5f});
    title->setPosition(CENTER_X - 45 * SCALE, icon->getPositionY());
    header->addChild(title);

    // One row height plus the gap: 55 below the header, then 5 between rows.
    const float y1 = y0 - (55 * SCALE + h);
    const float y2 = y1 - (5 * SCALE + h);
    const float y3 = y2 - (5 * SCALE + h);
    if (!addRow(y1, "投资金额：¥" + amountText) || !addRow(y2, "投资期限：" + days + "天") ||
        !addRow(y3, "预期收益：¥" + amount::moneyText(profit))) {
        return false;
    }
    return form::addRedButton(this, "查看交易记录", {CENTER_X, 140 * SCALE}, [this] { recordsTouched(); }) !=
           nullptr;
}

bool ZKPurchaseSuccess::addRow(float bottom, const std::string& text) {
    const float h = INPUT_SZ.height;
    engine::NineSliceSprite* row = addPanel(*this, bottom, h);
    return row != nullptr &&
           form::addDarkLabel(row, text, FS_MIDDLE, {0, 0.5f}, {60 * SCALE, h / 2}) != nullptr;
}

// The balance and the flag are stored before the records screen is created, so they are in place
// when it starts.
void ZKPurchaseSuccess::recordsTouched() {
    ZKDATA::setAvlAmt(remaining_);
    ZKDATA::setTransFlag(true);
    screen::navigator()->replaceLayer(ZKID_TRADE_RECORD, engine::Value::null(), false);
}

void ZKPurchaseSuccess::topLeftTouched() {
    screen::navigator()->popLayer(engine::Value::null(), true);
}

}  // namespace tolvar
