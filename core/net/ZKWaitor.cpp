/*
 * Builds the loading overlay: a translucent dark box, a title, a spinner and a touch listener that
 * claims what reaches it. create makes the node and initWaitor fills it, so a caller gets either a
 * complete overlay or null. Showing and hiding is left to the owner.
 */
#include "core/net/ZKWaitor.h"

#include <new>

#include "core/app/ZKConst.h"
#include "core/bridge/ZKUtils.h"
#include "engine/action/Animate.h"
#include "engine/action/Forever.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"

namespace tolvar {
namespace {

constexpr std::uint8_t kBoxOpacity = 200;

}  // namespace

ZKWaitor* ZKWaitor::create() {
    auto* waitor = new (std::nothrow) ZKWaitor();
    if (waitor == nullptr) return nullptr;
    if (!waitor->initWaitor()) {
        // Not yet autoreleased at this point, so a half-built overlay has to be deleted by hand.
        delete waitor;
        return nullptr;
    }
    waitor->autorelease();
    return waitor;
}

bool ZKWaitor::initWaitor() {
    if (!engine::Layer::init()) return false;

    engine::NineSliceSprite* box = engine::NineSliceSprite::create("img/imgr_white.png");
    if (box == nullptr) return false;
    box->setColor(COLOR_DARK);
    box->setOpacity(kBoxOpacity);
    box->setContentSize({400 * SCALE, 250 * SCALE});
    box->setAnchorPoint({0.5f, 0.5f});
    box->setPosition(CENTER_X, CENTER_Y);
    addChild(box);

    engine::Label* title = ZKUtils::createLabel("正在加载", FS_SMALL);
    if (title == nullptr) return false;
    title->setColor(COLOR_WHITE);
    title->setAnchorPoint({0.5f, 0.5f});
    // Title and spinner sit 50 scaled units either side of the centre, well inside the box, which
    // reaches 125 each way.
    title->setPosition(CENTER_X, CENTER_Y - 50 * SCALE);
    addChild(title);

    engine::Sprite* spinner = engine::Sprite::create("img/wait_0.png");
    if (spinner == nullptr) return false;
    spinner->setScale(SCALE);
    spinner->setPosition(CENTER_X, CENTER_Y + 50 * SCALE);
    // Without the cached animation the spinner stays a still picture; the overlay works all the
    // same.
    if (engine::Animation* waiting = engine::AnimationCache::shared().getAnimation("waiting")) {
        spinner->runAction(engine::Forever::create(engine::Animate::create(waiting)));
    }
    addChild(spinner);

    // Modal from the moment it is attached: the first second it is invisible but still takes touches.
    engine::TouchListener* catcher = engine::TouchListener::create();
    catcher->setSwallowTouches(true);
    catcher->setHearsWhileHidden(true);
    // Returning true claims the touch, and only a claimed touch is swallowed.
    catcher->onTouchBegan = [](engine::Touch*, engine::TouchEvent*) { return true; };
    engine::EventDispatcher::shared().addListenerForNode(catcher, this);
    return true;
}

}  // namespace tolvar
