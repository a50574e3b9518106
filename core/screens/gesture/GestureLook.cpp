#include "core/screens/gesture/GestureLook.h"

#include <vector>

#include "core/app/ZKConst.h"
#include "core/screens/gesture/PatternLayer.h"
#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"

namespace tolvar::gesture {
namespace {

constexpr float kShakeStepSeconds = 0.1f;
// The label's sideways steps, in design pixels; they add up to nothing.
constexpr float kShakeSteps[] = {-50, 100, -100, 100, -100, 100, -50};

}  // namespace

bool isCompact() {
    return SCREEN_H / SCREEN_W < 1.5f;
}

int textSize() {
    return isCompact() ? FS_SMALL : FS_MIDDLE;
}

bool addBackground(engine::Node* screen) {
    engine::Sprite* background = engine::Sprite::create("img/mima_bg.jpg");
    if (background == nullptr) return false;
    background->setScale(SCALE);
    background->setAnchorPoint({0.5f, 0.5f});
    background->setPosition(CENTER_X, CENTER_Y);
    screen->addChild(background);
    return true;
}

void showWrong(PatternLayer* pad, engine::Label* label) {
    pad->setRedPath();
    std::vector<engine::IntervalAction*> steps;
    for (const float step : kShakeSteps)
        steps.push_back(engine::MoveBy::create(kShakeStepSeconds, {step * SCALE, 0}));
    // The pad is the screen's child, like the label; it lives as long as the action can run.
    steps.push_back(engine::Call::create([pad] { pad->clearPath(); }));
    label->runAction(engine::Sequence::createFromParts(steps));
}

}  // namespace tolvar::gesture
