/*
 * Builds the whole indicator in init from the step it is given. Each pass of the loop adds a name,
 * a dot and, from the second pass on, the line back to the dot before. No child is remembered in a
 * field, so showing another step takes a new SignProgress.
 */
#include "core/widgets/SignProgress.h"

#include "core/app/ZKConst.h"
#include "core/bridge/ZKUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace tolvar {
namespace {

constexpr const char* kStepNames[SignProgress::kSteps] = {"验证手机号", "设置登录密码", "身份认证"};
constexpr engine::Rgb kToComeColor{193, 193, 193};
// The line picture is this many pixels wide, so a horizontal scale of gap / width spans a gap.
constexpr float kLinePictureWidth = 9;

const char* dotPicture(int index, int step) {
    if (index < step) return "img/sp_point_prev.png";
    if (index == step) return "img/sp_point_cur.png";
    return "img/sp_point_next.png";
}

}  // namespace

SignProgress* SignProgress::create(SPSTEP step) {
    return engine::createInitialized<SignProgress>(step);
}

bool SignProgress::init(SPSTEP step) {
    if (!engine::Layer::init()) return false;
    // The outer dots keep 150 scaled units from the screen edges and the rest is split in two,
    // which fits three steps. With SCALE 1 and a width of 1080 the gap is 390 and the dots stand
    // at 150, 540 and 930.
    const float gap = (SCREEN_W - 300 * SCALE) / 2;
    const float dotY = 90 * SCALE;
    setContentSize({SCREEN_W, 120 * SCALE});
    for (int i = 0; i < kSteps; ++i) {
        const float x = 150 * SCALE + static_cast<float>(i) * gap;
        const engine::Rgb color = i <= step ? COLOR_ORANGE : kToComeColor;

        engine::Label* name = ZKUtils::createLabel(kStepNames[i], FS_SMALL);
        engine::Sprite* dot = engine::Sprite::create(dotPicture(i, step));
        if (name == nullptr || dot == nullptr) return false;
        name->setColor(color);
        name->setAnchorPoint({0.5f, 0.0f});
        name->setPosition(x, 0);
        addChild(name);
        dot->setScale(SCALE);
        dot->setPosition(x, dotY);
        addChild(dot, 1);

        if (i == 0) continue;
        engine::Sprite* line = engine::Sprite::create("img/img_white.png");
        if (line == nullptr) return false;
        line->setScaleX(gap / kLinePictureWidth);
        line->setScaleY(SCALE);
        // Anchored by its right end at this dot, the line reaches back one gap. Its colour is that
        // of the step it leads to: at step 1 the first line is orange and the second grey.
        line->setAnchorPoint({1.0f, 0.5f});
        line->setPosition(x, dotY);
        line->setColor(color);
        addChild(line, 0);
    }
    return true;
}

}  // namespace tolvar
