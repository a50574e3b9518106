/*
 * Builds a strip of three fixed captions above three value labels and rewrites the values on
 * request. init creates all six through addLabel and keeps just the value labels as members.
 * updatePiaoValue uses those without null checks, so it needs an init that returned true.
 */
#include "core/screens/product/PiaoValuePanel.h"

#include <string>

#include "core/app/ZKConst.h"
#include "core/bridge/ZKUtils.h"
#include "core/screens/product/AmountRules.h"

namespace tolvar {
namespace {

// Takes x and y unscaled and multiplies them by SCALE itself, so callers must not do so. A label
// that can't be created gives null, and the panel stays as it was.
engine::Label* addLabel(engine::Node& panel, const std::string& text, int size, engine::Rgb color, float x,
                        float y) {
    engine::Label* label = ZKUtils::createLabel(text, size);
    if (label == nullptr) return nullptr;
    label->setColor(color);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(x * SCALE, y * SCALE);
    panel.addChild(label);
    return label;
}

}  // namespace

PiaoValuePanel* PiaoValuePanel::create() {
    return engine::createInitialized<PiaoValuePanel>();
}

bool PiaoValuePanel::init() {
    if (!engine::ColorLayer::init({COLOR_WHITE.r, COLOR_WHITE.g, COLOR_WHITE.b, 255}, {SCREEN_W, PIAOVAL_H}))
        return false;
    setOpacityReachesChildren(true);
    const bool captions = addLabel(*this, "年化收益率", FS_SMALL, COLOR_GRAY, 180, 180) &&
                          addLabel(*this, "买入金额（元）", FS_SMALL, COLOR_GRAY, 515, 180) &&
                          addLabel(*this, "预期收益（元）", FS_SMALL, COLOR_GRAY, 890, 180);
    rate_ = addLabel(*this, "0.0% ", FS_LARGE, COLOR_ORANGE, 180, 90);
    amount_ = addLabel(*this, "0", FS_LARGE, COLOR_ORANGE, 515, 90);
    profit_ = addLabel(*this, "0.00", FS_LARGE, COLOR_ORANGE, 890, 90);
    return captions && rate_ != nullptr && amount_ != nullptr && profit_ != nullptr;
}

void PiaoValuePanel::updatePiaoValue(float rate, int amount, int days) {
    rate_->setString(amount::rateText(rate));
    // The parameter doesn't get in the way of the namespace: a name in front of :: is looked up
    // only among namespaces and types.
    if (amount::isAccepted(amount)) {
        amount_->setString(std::to_string(amount));
        profit_->setString(amount::moneyText(amount::expectedProfit(amount, rate, days)));
    } else {
        amount_->setString("0");
        profit_->setString("0.00");
    }
}

}  // namespace tolvar
