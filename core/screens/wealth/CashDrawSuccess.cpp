/*
 * Builds the receipt screen shown for a withdrawal request. Initialisation turns the argument map
 * into a headline row with an icon and four caption and value rows, stacked downwards from the top
 * bar. Both kinds of row start from the same white strip helper, and the first piece that can't be
 * created makes initialisation fail. Nothing is requested or kept afterwards; going back just pops
 * the screen.
 */
#include "core/screens/wealth/CashDrawSuccess.h"

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/screens/wealth/WithdrawalAmounts.h"
#include "core/widgets/CardNumber.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"

namespace tolvar {
namespace {

constexpr float kRowHeight = 175;
constexpr float kEdge = 50;
// Positions are row centres, so with rows 175 high the headline starts 137.5 - 87.5 = 50 design
// pixels below the top bar. The 225 gap likewise leaves 50 clear under the headline, and the 177
// step leaves a 2 pixel line between rows.
constexpr float kFirstRowBelowTopBar = 137.5f;
constexpr float kFirstGap = 225;
constexpr float kRowStep = 177;
constexpr float kIconGap = 20;
constexpr float kTextShift = 10;

// A key the receipt lacks gives an empty string, so its row is still drawn.
std::string textOf(const engine::IntValueMap& receipt, int key) {
    const auto found = receipt.find(key);
    return found == receipt.end() ? std::string() : found->second.asString();
}

engine::NineSliceSprite* makeRow(engine::Node* screen, float y) {
    engine::NineSliceSprite* row = engine::NineSliceSprite::create("img/img_white.png");
    if (row == nullptr) return nullptr;
    row->setContentSize({SCREEN_W, kRowHeight * SCALE});
    row->setPosition(CENTER_X, y);
    screen->addChild(row);
    return row;
}

}  // namespace

bool CashDrawSuccess::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    const engine::IntValueMap& receipt = arg.asIntKeyMap();
    const float s = SCALE;
    const float textY = kRowHeight * s / 2;

    const float first = SCREEN_H - TOP_H - kFirstRowBelowTopBar * s;
    engine::NineSliceSprite* head = makeRow(this, first);
    engine::Sprite* icon = engine::Sprite::create("img/sign_complete.png");
    engine::Label* submitted = ZKUtils::createLabel(kSubmittedText, FS_MIDDLE);
    if (head == nullptr || icon == nullptr || submitted == nullptr) return false;
    icon->setScale(s);
    submitted->setColor(COLOR_RED);
    // Moving the text right by half the icon plus half of the 20 pixel gap centres icon, gap and
    // text as one group. The icon must be scaled before its width is read, and the text placed
    // before its left edge positions the icon.
    submitted->setPosition(CENTER_X + icon->getBoundingBox().size.width / 2 + kTextShift * s, textY);
    head->addChild(submitted);
    icon->setAnchorPoint({1, 0.5f});
    icon->setPosition(submitted->getBoundingBox().minX() - kIconGap * s, textY);
    head->addChild(icon);

    const std::string cardNo = textOf(receipt, 2);
    const float second = first - kFirstGap * s;
    // The chain stops at the first row that fails, and that failure becomes the result of
    // initialisation.
    return addRow(second, "银行名称", textOf(receipt, 1)) &&
           addRow(second - kRowStep * s, "银行卡号", "**********" + cardTail(cardNo)) &&
           addRow(second - 2 * kRowStep * s, "提现金额", receiptAmount(textOf(receipt, 3)) + "元") &&
           addRow(second - 3 * kRowStep * s, "预计到账日期", "1-2工作日");
}

bool CashDrawSuccess::addRow(float y, const std::string& caption, const std::string& value) {
    const float s = SCALE;
    engine::NineSliceSprite* row = makeRow(this, y);
    engine::Label* left = ZKUtils::createLabel(caption, FS_MIDDLE);
    engine::Label* right = ZKUtils::createLabel(value, FS_MIDDLE);
    if (row == nullptr || left == nullptr || right == nullptr) return false;
    left->setColor(COLOR_DARK);
    left->setAnchorPoint({0, 0.5f});
    left->setPosition(kEdge * s, kRowHeight * s / 2);
    row->addChild(left);
    right->setColor(COLOR_GRAY);
    right->setAnchorPoint({1, 0.5f});
    right->setPosition(SCREEN_W - kEdge * s, kRowHeight * s / 2);
    row->addChild(right);
    return true;
}

void CashDrawSuccess::topLeftTouched() {
    screen::navigator()->popLayer(engine::Value::null(), true);
}

}  // namespace tolvar
