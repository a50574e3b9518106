/*
 * Builds the unlock screen and decides what follows each drawn pattern. The pad reports a pattern
 * to patternDrawEnded, which has it compared with the stored digest off the main thread, and
 * patternChecked receives the answer. A match leads on to the home screen or back to the covered
 * one; a mismatch costs a try and shakes the message. The pad locks itself after every report, so
 * each path that stays on this screen has to end in clearPath. Running out of tries, the
 * other-account button and a confirmed forgotten pattern all end in signOut.
 */
#include "core/screens/gesture/MimaCheck.h"

#include <algorithm>

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/GestureDigest.h"
#include "core/data/ZKDATA.h"
#include "core/screens/gesture/GestureLook.h"
#include "core/screens/gesture/PatternLayer.h"
#include "core/widgets/ZKMsgBox.h"
#include "core/widgets/ZKTextBtn.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace tolvar {

bool MimaCheck::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg) || !gesture::addBackground(this)) return false;
    returnMode_ = arg.asInt();
    triesLeft_ = kTries;
    const bool compact = gesture::isCompact();
    const int size = gesture::textSize();

    const float y0 = SCREEN_H * 0.85f;
    engine::Sprite* face = engine::Sprite::create("img/mima_face.png");
    if (face == nullptr) return false;
    face->setScale(compact ? 0.8f * SCALE : SCALE);
    face->setAnchorPoint({0.5f, 0.5f});
    face->setPosition(CENTER_X, y0);
    addChild(face);

    const float y1 = y0 - (compact ? 150 : 190) * SCALE;
    engine::Label* greeting =
        ZKUtils::createLabel("欢迎您，" + ZKUtils::maskMobileNo(ZKDATA::getMobileNo()), size);
    if (greeting == nullptr) return false;
    greeting->setPosition(CENTER_X, y1);
    addChild(greeting);

    const float y2 = y1 - (compact ? 60 : 80) * SCALE;
    message_ = ZKUtils::createLabel("", size);
    if (message_ == nullptr) return false;
    message_->setColor(COLOR_RED);
    message_->setPosition(CENTER_X, y2);
    addChild(message_);

    const float margin = (compact ? 60 : 100) * SCALE;
    if (!addButtons(margin)) return false;

    // The pad is a square limited by the screen width or by the height between message and
    // buttons. In the second case side is y2 - 2 * margin and the y position works out at 1.5 *
    // margin, which leaves half a margin free both above the button row and below the message.
    const float side = std::min(y2 - 2 * margin, SCREEN_W);
    pad_ = PatternLayer::create(
        {side, side}, [this](const char* pattern) { patternDrawEnded(pattern); }, nullptr);
    if (pad_ == nullptr) return false;
    pad_->setPosition((SCREEN_W - side) * 0.5f, (y2 - side) * 0.5f + margin * 0.5f);
    addChild(pad_);

    // The screen lies above the bars; nothing under it may react.
    auto* shield = engine::TouchListener::create();
    shield->setSwallowTouches(true);
    shield->onTouchBegan = [](engine::Touch*, engine::TouchEvent*) { return true; };
    engine::EventDispatcher::shared().addListenerForNode(shield, this);
    return true;
}

bool MimaCheck::addButtons(float margin) {
    struct Link {
        const char* title;
        engine::Vec2 anchor;
        float x;
        int tag;
    };
    // The anchors sit on the outer edges, so each title grows toward the middle and keeps its 80
    // design pixels from the screen's side whatever its width.
    const Link links[] = {
        {"忘记手势密码", {0.0f, 0.5f}, 80 * SCALE, kForgotTag},
        {"用其他账号登录", {1.0f, 0.5f}, SCREEN_W - 80 * SCALE, kOtherAccountTag},
    };
    for (const Link& link : links) {
        ZKTextBtn* button =
            ZKTextBtn::create(ZKBTN_WHITE, link.title, static_cast<float>(gesture::textSize()));
        if (button == nullptr) return false;
        button->setAnchorPoint(link.anchor);
        button->setPosition(link.x, margin);
        button->setTag(link.tag);
        button->onTouch(
            [this](engine::Widget* widget, engine::TouchPhase type) { btnTouched(widget, type); });
        addChild(button);
    }
    return true;
}

// Once the job is cancelled patternChecked won't run, so nothing else would unlock the pad; it is
// cleared here for a new drawing. With no check pending the pad is left as it is.
void MimaCheck::layerUnloadStarted() {
    ZKLayer::layerUnloadStarted();
    if (!check_.isPending()) return;
    check_.cancel();
    pad_->clearPath();
}

void MimaCheck::patternDrawEnded(const char* pattern) {
    if (pattern == nullptr || *pattern == '\0') return;
    // The job is kept in check_ so that layerUnloadStarted can cancel it before the answer reaches
    // a screen that is being left.
    check_ = verifyGestureDigestOffMainThread(pattern, ZKDATA::getMimaStr(),
                                              [this](bool matches) { patternChecked(matches); });
}

void MimaCheck::patternChecked(bool matches) {
    if (matches) {
        ZKDATA::loadUserInfo();
        ZKMain* main = screen::navigator();
        // Opened from the splash screen there is no screen to return to, so home takes this one's
        // place; in the other modes the covered screen is uncovered by a pop.
        if (returnMode_ == kFromSplash) {
            main->replaceLayer(ZKID_HOME, engine::Value::null(), false);
        } else {
            main->popLayer(engine::Value::null(), true);
        }
        // A screen change still sliding drops the request; the user may draw again.
        if (main->getCurLayer() == this) pad_->clearPath();
        return;
    }
    // Starting from five, the first wrong pattern leaves 4 and the fifth leaves 0, which signs out
    // in the same call. The guard keeps the count from going below zero if another wrong answer
    // arrives after that.
    if (triesLeft_ > 0) {
        --triesLeft_;
        message_->setString("输入错误，您还可以重试" + std::to_string(triesLeft_) + "次");
        vibrateTitle();
    }
    if (triesLeft_ == 0) screen::signOut();
}

// The shake also ends the failed try: its last step clears the pad, so the red pattern stays and
// no new one can be drawn for 7 x 0.1 s.
void MimaCheck::vibrateTitle() {
    gesture::showWrong(pad_, message_);
}

void MimaCheck::btnTouched(engine::Widget* widget, engine::TouchPhase type) {
    if (type != engine::TouchPhase::Ended) return;
    if (widget->getTag() == kOtherAccountTag) {
        screen::signOut();
        return;
    }
    if (widget->getTag() != kForgotTag) return;
    // Added to this screen: the navigator's popups lie below it.
    ZKMsgBox* box =
        ZKMsgBox::create(MSG_CONFIRM, "提示", "忘记手势密码，您需要重新登录", "重新登录", "取消", "");
    if (box == nullptr) return;
    box->callback = [this](int code, const std::string&, const std::string&) {
        // Only the confirming button goes on; with another answer the lock and the remaining tries
        // stay as they were.
        if (code == ZKMsgBox::kOkCode) forgotConfirmed();
    };
    addChild(box, kMsgBoxZOrder);
}

void MimaCheck::forgotConfirmed() {
    ZKDATA::setMimaOn(false);
    ZKDATA::setMimaStr("");
    // The number's entry in the gesture file goes too: at start nobody is signed in yet, and the
    // logout below would leave the forgotten pattern there for the next login.
    ZKDATA::clearMimaInfo();
    screen::signOut();
}

}  // namespace tolvar
