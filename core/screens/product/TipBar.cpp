/*
 * Holds two prebuilt lines of coloured text and shows one at a time. makeRow joins several labels
 * into a line, since each label has a single colour here; setTip switches the visible row, and
 * doVibrate moves the row that tip_ names. The bar is as large as PiaoProgress, whose place it
 * takes in the calculator. The rows are used unchecked, so init must have succeeded first.
 */
#include "core/screens/product/TipBar.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "core/app/ZKConst.h"
#include "core/bridge/ZKUtils.h"
#include "engine/action/MoveActions.h"
#include "engine/action/Sequence.h"
#include "engine/scene/Label.h"

namespace tolvar {
namespace {

using Part = std::pair<const char*, engine::Rgb>;

// A line of labels side by side, centred across the bar.
engine::Node* makeRow(std::initializer_list<Part> parts) {
    engine::Node* row = engine::Node::create();
    if (row == nullptr) return nullptr;
    row->setOpacityReachesChildren(true);
    float x = 0;
    for (const Part& part : parts) {
        engine::Label* label = ZKUtils::createLabel(part.first, FS_MIDDLE);
        if (label == nullptr) return nullptr;
        label->setColor(part.second);
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(x, 170 * SCALE);
        x += label->getContentSize().width;
        row->addChild(label);
    }
    // By now x is the total width. Labels 100, 200 and 150 wide on a bar of 1000 give left = 275,
    // so they start at 275, 375 and 575.
    const float left = (SCREEN_W - x) / 2;
    for (engine::Node* label : row->getChildren())
        label->setPositionX(label->getPositionX() + left);
    return row;
}

}  // namespace

TipBar* TipBar::create() {
    return engine::createInitialized<TipBar>();
}

bool TipBar::init() {
    if (!engine::ColorLayer::init({COLOR_WHITE.r, COLOR_WHITE.g, COLOR_WHITE.b, 255}, {SCREEN_W, PROGRESS_H}))
        return false;
    setOpacityReachesChildren(true);
    rows_[0] = makeRow({{"1000", COLOR_ORANGE}, {"元起购，还剩", COLOR_GRAY}, {"¥5,200", COLOR_ORANGE}});
    rows_[1] = makeRow({{"金额须小于", COLOR_GRAY},
                        {"1000", COLOR_ORANGE},
                        {"万，高于", COLOR_GRAY},
                        {"1000", COLOR_ORANGE}});
    if (rows_[0] == nullptr || rows_[1] == nullptr) return false;
    addChild(rows_[0]);
    addChild(rows_[1]);
    setTip(kTipMinimum);
    return true;
}

void TipBar::setTip(int tip) {
    rows_[0]->setVisible(tip == kTipMinimum);
    rows_[1]->setVisible(tip == kTipMaximum);
    tip_ = tip;
}

void TipBar::doVibrate() {
    struct Step {
        float dx;
        float seconds;
    };
    // A dx counts from where the step before ended: before scaling, the row passes -60, 60, -30,
    // 30, -15 and 15 and ends at 0. The dx values must add up to 0, or each shake would leave the
    // row displaced; the times add up to the 0.30 of kShakeSeconds.
    constexpr Step kSteps[] = {{-60, 0.04f}, {120, 0.08f}, {-90, 0.06f}, {60, 0.03f},
                               {-45, 0.04f}, {30, 0.03f},  {-15, 0.02f}};
    std::vector<engine::IntervalAction*> moves;
    for (const Step& step : kSteps)
        moves.push_back(engine::MoveBy::create(step.seconds, {step.dx * SCALE, 0}));
    getRow(tip_)->runAction(engine::Sequence::createFromParts(moves));
}

}  // namespace tolvar
