/*
 * Builds a row of boxes, each with a hidden dot, and then turns dots on from the left to match the
 * length of the text it is handed. The kept text and the dots are set together in
 * updatePanelWithStr, so they agree. It must follow a successful initPanel, which fills the dot
 * pointers it uses.
 */
#include "core/widgets/TPPanel.h"

#include "core/app/ZKConst.h"
#include "engine/scene/NineSliceSprite.h"

namespace tolvar {

TPPanel* TPPanel::createPanel() {
    auto* panel = new (std::nothrow) TPPanel();
    if (panel == nullptr) return nullptr;
    if (!panel->initPanel()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool TPPanel::initPanel() {
    if (!engine::Layer::init()) return false;
    const float side = 140 * SCALE;
    setContentSize({kDigits * side, side});
    for (int i = 0; i < kDigits; ++i) {
        const char* file = i == 0             ? "img/tp_left.png"
                           : i == kDigits - 1 ? "img/tp_right.png"
                                              : "img/tp_mid.png";
        engine::NineSliceSprite* box = engine::NineSliceSprite::create(file);
        dots_[i] = engine::Sprite::create("img/about_circle.png");
        if (box == nullptr || dots_[i] == nullptr) return false;
        box->setContentSize({side, side});
        box->setAnchorPoint({0, 0});
        box->setPosition(static_cast<float>(i) * side, 0);
        addChild(box);
        dots_[i]->setColor(COLOR_DARK);
        dots_[i]->setScale(1.6f * SCALE);
        // The dot is a child of its box, so its position counts from the box's corner and is the
        // same for each of them.
        dots_[i]->setPosition(side / 2, side / 2);
        dots_[i]->setVisible(false);
        box->addChild(dots_[i]);
    }
    return true;
}

void TPPanel::updatePanelWithStr(const std::string& text) {
    // Longer text is cut, so "1234567" is kept as "123456"; empty text hides all the dots.
    text_ = text.substr(0, kDigits);
    for (int i = 0; i < kDigits; ++i)
        dots_[i]->setVisible(i < static_cast<int>(text_.size()));
}

int TPPanel::shownDots() const {
    int shown = 0;
    for (const engine::Sprite* dot : dots_)
        shown += dot->isVisible() ? 1 : 0;
    return shown;
}

}  // namespace tolvar
