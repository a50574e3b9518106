#include "core/app/BotBar.h"

#include <cstdio>
#include <string>

#include "core/app/ZKConst.h"
#include "core/app/ZKID.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace tolvar {
namespace {

std::string tabImage(const char* format, int index) {
    char name[32];
    std::snprintf(name, sizeof name, format, index + 1);
    return name;
}

std::string normalImage(int index) {
    return tabImage("img/bot_btn%d.png", index);
}
std::string selectedImage(int index) {
    return tabImage("img/bot_btn%d_s.png", index);
}

}  // namespace

BotBar* BotBar::create() {
    return engine::createInitialized<BotBar>();
}

bool BotBar::init() {
    if (!engine::ColorLayer::init(engine::Rgba(COLOR_WHITE, 255), {SCREEN_W, BOT_H})) return false;
    enabled_ = true;
    curBtn_ = kNoTab;

    // A 9-pixel line stretched by SCREEN_W / 9 spans the bar's top edge.
    engine::Sprite* line = engine::Sprite::create("img/bot_line.png");
    if (line == nullptr) return false;
    line->setScaleX(SCREEN_W / 9);
    line->setScaleY(SCALE);
    line->setAnchorPoint({0.5f, 0.5f});
    line->setPosition(CENTER_X, BOT_H);
    addChild(line);

    // Touches on the bar never reach the screen under it.
    engine::Button* catcher = engine::Button::create("img/img_empty.png");
    if (catcher == nullptr) return false;
    catcher->setNineSlice(true);
    catcher->setContentSize({SCREEN_W, BOT_H});
    catcher->setAnchorPoint({0.5f, 0.5f});
    catcher->setPosition(CENTER_X, BOT_H * 0.5f);
    catcher->setTouchEnabled(true);
    catcher->onTouch([](engine::Widget*, engine::TouchPhase) {});
    addChild(catcher);

    for (int i = 0; i < kTabCount; ++i) {
        engine::Button* tab = engine::Button::create(normalImage(i), selectedImage(i));
        if (tab == nullptr) return false;
        tab->setScale(SCALE);
        tab->setAnchorPoint({0.5f, 0.5f});
        tab->setPosition(SCREEN_W / 6 + static_cast<float>(i) * SCREEN_W / 3, BOT_H * 0.5f);
        tab->setTouchEnabled(true);
        tab->onTouch([this](engine::Widget* w, engine::TouchPhase t) { btnTouched(w, t); });
        addChild(tab, 0, i);
        tabs_[static_cast<std::size_t>(i)] = tab;
    }
    return true;
}

void BotBar::setCurBtn(int index) {
    if (index < 0 || index >= kTabCount) return;
    if (curBtn_ != kNoTab)
        getTabButton(curBtn_)->loadTextures(normalImage(curBtn_), selectedImage(curBtn_), "");
    // The selected tab shows its "_s" picture at rest.
    getTabButton(index)->loadTextures(selectedImage(index), normalImage(index), "");
    curBtn_ = index;
}

void BotBar::btnTouched(engine::Widget* widget, engine::TouchPhase type) {
    if (!enabled_ || type != engine::TouchPhase::Ended) return;
    const int tag = widget->getTag();
    if (tag == curBtn_) return;
    // The tab is selected by the screen it leads to once that is shown; a screen that cannot be made
    // leaves the tab of the one on display selected.
    ZKManager::getInstance()->getZKMain()->botTouched(static_cast<ZKEVENT>(tag + ZKEVENT_HOME));
}

}  // namespace tolvar
