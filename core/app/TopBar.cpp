/*
 * Draws the bar's items and turns its button touches and the back key into calls on the navigator.
 * updateTop sends the old items away, builds those of the requested layout and, if there was
 * something to replace, lets the new ones fade in. Three pointers hold the current items and are
 * null for a part that the layout lacks or that could not be made. A button carries its ZKEVENT as
 * its tag, which btnTouched reads back. The screen metrics must be computed before init and
 * updateTop run, since sizes and positions are taken from them.
 */
#include "core/app/TopBar.h"

#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/bridge/ZKUtils.h"
#include "core/widgets/ZKTextBtn.h"
#include "engine/action/Actions.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"

namespace tolvar {
namespace {

constexpr ZKBTN kBarTextStyle = ZKBTN_WHITE;

ZKMain* navigator() {
    return ZKManager::getInstance()->getZKMain();
}

// Fades `item` out over the item time, then removes it; the title also slides away by `slide`.
void fadeAway(engine::Node* item, float slide) {
    engine::IntervalAction* fade = engine::FadeOut::create(TopBar::kItemSeconds);
    if (slide != 0)
        fade = engine::Spawn::create(fade, engine::MoveBy::create(TopBar::kItemSeconds, {slide, 0}));
    // Removal is the last step of the sequence, so the node stays in the bar until its fade has
    // played.
    item->runAction(
        engine::Sequence::create(fade, engine::Call::create([item] { item->removeFromParent(); })));
}

}  // namespace

TopBar* TopBar::create() {
    return engine::createInitialized<TopBar>();
}

bool TopBar::init() {
    if (!engine::ColorLayer::init(engine::Rgba(COLOR_RED, 255), {SCREEN_W, TOP_H})) return false;
    // Touches on the bar never reach the screen under it.
    engine::Button* catcher = engine::Button::create("img/img_empty.png");
    if (catcher == nullptr) return false;
    catcher->setNineSlice(true);
    catcher->setContentSize({SCREEN_W, TOP_H});
    catcher->setAnchorPoint({0.5f, 0.5f});
    catcher->setPosition(CENTER_X, TOP_H * 0.5f);
    catcher->setTouchEnabled(true);
    // The handler is empty: a touch on the bare bar sends no ZKEVENT.
    catcher->onTouch([](engine::Widget*, engine::TouchPhase) {});
    addChild(catcher);

    auto* keys = engine::KeyListener::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::KeyEvent* event) { onKeyReleased(key, event); };
    engine::EventDispatcher::shared().addListenerForNode(keys, this);
    return true;
}

void TopBar::onKeyReleased(engine::KeyCode key, engine::KeyEvent*) {
    if (key == engine::KeyCode::Back) navigator()->backButtonPressed();
}

void TopBar::btnTouched(engine::Widget* widget, engine::TouchPhase type) {
    // Acts on the end of a touch alone, so one tap sends one event.
    if (type != engine::TouchPhase::Ended) return;
    navigator()->topTouched(static_cast<ZKEVENT>(widget->getTag()));
}

// Returns null if the button cannot be created; the caller adds it to the bar. With a 540 px wide
// window SCALE is 0.5 and updateTop passes 30, which puts the centre at (30, 32.5).
engine::Node* TopBar::makeBackButton(float centerY) {
    engine::Button* button = engine::Button::create("img/top_back.png", "img/top_back_s.png");
    if (button == nullptr) return nullptr;
    button->setScale(SCALE);
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(60 * SCALE, centerY + 5 * SCALE);
    button->setTag(ZKEVENT_TOP_LEFT);
    button->setTouchEnabled(true);
    button->onTouch([this](engine::Widget* w, engine::TouchPhase t) { btnTouched(w, t); });
    return button;
}

engine::Node* TopBar::makeTextButton(const std::string& text, engine::Vec2 anchor, engine::Vec2 position,
                                     int tag) {
    ZKTextBtn* button = ZKTextBtn::create(kBarTextStyle, text, static_cast<float>(FS_MIDDLE));
    if (button == nullptr) return nullptr;
    button->setAnchorPoint(anchor);
    button->setPosition(position);
    button->setTag(tag);
    button->setTouchEnabled(true);
    button->onTouch([this](engine::Widget* w, engine::TouchPhase t) { btnTouched(w, t); });
    return button;
}

void TopBar::removeOldItems(bool back) {
    if (leftWidget_) fadeAway(leftWidget_, 0);
    if (rightWidget_) fadeAway(rightWidget_, 0);
    // The title leaves the way the screens slide. At SCALE 1 it goes from x 540 to 840 when
    // `back`, else to 240.
    if (titleLabel_) fadeAway(titleLabel_, (back ? 1.0f : -1.0f) * kTitleSlide * SCALE);
    // The pointers are emptied at once although the nodes live on until their fades end. A part
    // that the next layout does not fill then reads as absent, and no pointer is left to a node
    // that fadeAway removes.
    leftWidget_ = nullptr;
    titleLabel_ = nullptr;
    rightWidget_ = nullptr;
}

void TopBar::animateNewItems(bool back) {
    for (engine::Node* item : {leftWidget_, rightWidget_}) {
        if (item == nullptr) continue;
        item->setOpacity(0);
        item->runAction(engine::FadeIn::create(kItemSeconds));
    }
    if (titleLabel_) {
        const float slide = kTitleSlide * SCALE;
        titleLabel_->setOpacity(0);
        // Starts the title one slide away from the centre, and the move below covers the same
        // distance in the other direction. At SCALE 1 a `back` change starts it at 240 and any
        // other at 840; both end at 540.
        titleLabel_->setPositionX(back ? CENTER_X - slide : CENTER_X + slide);
        titleLabel_->runAction(
            engine::Spawn::create(engine::FadeIn::create(kItemSeconds),
                                  engine::MoveBy::create(kItemSeconds, {back ? slide : -slide, 0})));
    }
}

void TopBar::updateTop(ZKTOP layout, const std::string& left, const std::string& title,
                       const std::string& right, bool back) {
    const float y = 60 * SCALE;
    backFlag_ = false;
    // Must be read before removeOldItems, which empties the three pointers.
    const bool hadItems = leftWidget_ || titleLabel_ || rightWidget_;
    removeOldItems(back);

    const auto makeTitle = [&] {
        titleLabel_ = ZKUtils::createLabel(title, FS_LARGE);
        if (titleLabel_ == nullptr) return;
        titleLabel_->setAnchorPoint({0.5f, 0.5f});
        titleLabel_->setPosition(CENTER_X, y);
        addChild(titleLabel_);
    };
    const auto makeRight = [&] {
        // The anchor is the button's right edge, so a longer text grows to the left and stays on
        // the screen's edge. The left text button mirrors this.
        rightWidget_ = makeTextButton(right, {1.0f, 0.5f}, {SCREEN_W, y}, ZKEVENT_TOP_RIGHT);
        if (rightWidget_) addChild(rightWidget_);
    };
    const auto makeBack = [&] {
        // Set before the button is made: even if makeBackButton returns null, the back key still
        // works on this screen.
        backFlag_ = true;
        leftWidget_ = makeBackButton(y);
        if (leftWidget_) addChild(leftWidget_);
    };

    switch (layout) {
        case ZKTOP_BACK:
            makeBack();
            makeTitle();
            break;
        case ZKTOP_TITLE_RIGHT:
            makeTitle();
            makeRight();
            break;
        case ZKTOP_LEFT_RIGHT:
            // The word "back" selects the arrow; any other text becomes a text button.
            if (left == "back") {
                makeBack();
            } else {
                leftWidget_ = makeTextButton(left, {0.0f, 0.5f}, {0, y}, ZKEVENT_TOP_LEFT);
                if (leftWidget_) addChild(leftWidget_);
                // A cancel button counts as leading back, so ZKMain::backButtonPressed lets the
                // back key through. Any other text leaves the flag false.
                backFlag_ = left == "取消";
            }
            makeTitle();
            makeRight();
            break;
        default:
            makeTitle();
            break;
    }
    if (hadItems) animateNewItems(back);
}

}  // namespace tolvar
