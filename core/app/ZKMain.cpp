/*
 * Switches between screens: a change makes the new screen, slides it in while the old one slides
 * out, and sets the two bars to match. curLayer_ and stack_, which keeps the covered screens, are
 * updated once updateLayer has started the slide. Until slideEnded, transitioning_ refuses further
 * changes and lockAsked_ keeps a due lock waiting; answering_ turns changes into tasks queued on a
 * covered screen.
 */
#include "core/app/ZKMain.h"

#include <algorithm>

#include "core/app/BarTable.h"
#include "core/app/BotBar.h"
#include "core/app/TopBar.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKLayer.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/widgets/JQEditBox.h"
#include "engine/action/Actions.h"
#include "engine/app/Runner.h"
#include "engine/base/Log.h"

namespace tolvar {
namespace {

constexpr const char* kMimaTimerKey = "updateMimaScreen";

bool coversBars(ZKID id) {
    return id == ZKID_SPLASH || id == ZKID_MIMA_CHECK;
}

}  // namespace

ZKMain* ZKMain::create() {
    auto* main = new (std::nothrow) ZKMain();
    if (main) main->autorelease();
    return main;
}

bool ZKMain::initZKMain() {
    if (!engine::Scene::init(engine::Runner::shared().getWindowSize())) return false;
    transitioning_ = false;
    lockAsked_ = false;
    msgBox_ = nullptr;
    dlgBox_ = nullptr;
    listDlgBox_ = nullptr;
    tpPopup_ = nullptr;
    curLayer_ = nullptr;
    stack_.clear();

    topBar_ = TopBar::create();
    botBar_ = BotBar::create();
    if (topBar_ == nullptr || botBar_ == nullptr) return false;
    topBar_->setPosition(0, SCREEN_H - TOP_H);
    addChild(topBar_, kZBars);
    botBar_->setPosition(0, 0);
    addChild(botBar_, kZBars);

    startUpdates();
    return true;
}

// Null when no factory is set or it makes nothing; callers then return before touching curLayer_,
// stack_ or the bars.
ZKLayer* ZKMain::makeLayer(ZKID id, const engine::Value& arg) {
    ZKLayer* layer = layerFactory_ ? layerFactory_(id, arg) : nullptr;
    if (layer == nullptr) {
        engine::logLine("no screen %d can be made; staying on screen %d", static_cast<int>(id),
                        static_cast<int>(getCurLayerID()));
    }
    return layer;
}

void ZKMain::pushLayer(ZKID id, const engine::Value& arg, bool back) {
    // Tested before transitioning_, which would drop a change that an answer asks for mid-slide
    // instead of queueing it. The lambda copies arg because it may outlive the caller's value.
    if (heldForCoveredScreen([this, id, arg, back] { pushLayer(id, arg, back); })) return;
    if (transitioning_) return;
    ZKLayer* newLayer = makeLayer(id, arg);
    if (newLayer == nullptr) return;
    ZKLayer* oldLayer = curLayer_;
    updateLayer(oldLayer, newLayer, arg, back);
    // The old screen must be on the stack by the time its slide ends, because updateLayer's
    // callback looks there to decide whether to keep it.
    if (oldLayer) stack_.emplace_back(oldLayer);
    curLayer_ = newLayer;
}

// With 13 and 14 stacked under 15, this reveals 14 and leaves 13 stacked; 15, not found on the
// stack, is removed with cleanup after its slide. An empty stack falls back to a new home screen.
void ZKMain::popLayer(const engine::Value& arg, bool back) {
    if (heldForCoveredScreen([this, arg, back] { popLayer(arg, back); })) return;
    if (transitioning_) return;
    // Held here so the revealed screen outlives its removal from the stack below.
    engine::Retained<ZKLayer> newLayer;
    if (stack_.empty()) {
        engine::logLine("when try pop-screen, stack must not be empty!!!");
        newLayer = makeLayer(ZKID_HOME, engine::Value::null());
        if (!newLayer) return;
    } else {
        newLayer = stack_.back();
    }
    updateLayer(curLayer_, newLayer.get(), arg, back);
    curLayer_ = newLayer.get();
    if (!stack_.empty()) stack_.pop_back();
}

// Leaves stack_ alone, so a later pop skips the replaced screen: 16 put in place of 15 over 13
// pops to 13.
void ZKMain::replaceLayer(ZKID id, const engine::Value& arg, bool back) {
    if (heldForCoveredScreen([this, id, arg, back] { replaceLayer(id, arg, back); })) return;
    if (transitioning_) return;
    ZKLayer* newLayer = makeLayer(id, arg);
    if (newLayer == nullptr) return;
    updateLayer(curLayer_, newLayer, arg, back);
    curLayer_ = newLayer;
}

void ZKMain::showLayer(ZKID id, const engine::Value& arg, bool back) {
    if (heldForCoveredScreen([this, id, arg, back] { showLayer(id, arg, back); })) return;
    if (transitioning_) return;
    ZKLayer* newLayer = makeLayer(id, arg);
    if (newLayer == nullptr) return;
    updateLayer(curLayer_, newLayer, arg, back);
    curLayer_ = newLayer;
    stack_.clear();
}

bool ZKMain::holds(const ZKLayer* screen) const {
    return screen != nullptr &&
           (screen == curLayer_ || std::any_of(stack_.begin(), stack_.end(),
                                               [screen](const auto& held) { return held.get() == screen; }));
}

ZKID ZKMain::getCurLayerID() {
    return curLayer_ ? curLayer_->getZKID() : ZKID_NONE;
}

// Forward sends the old screen to -SCREEN_W and brings the new one from SCREEN_W; back mirrors
// this. With no old screen, the new one is placed without a slide or load hooks.
void ZKMain::updateLayer(ZKLayer* oldLayer, ZKLayer* newLayer, const engine::Value& arg, bool back) {
    ZKID leftID = ZKID_NONE;
    if (oldLayer) {
        leftID = oldLayer->getZKID();
        oldLayer->layerUnloadStarted();
        const float outX = back ? SCREEN_W : -SCREEN_W;
        oldLayer->runAction(engine::Sequence::create(
            engine::MoveTo::create(kSlideSeconds, {outX, 0}), engine::Call::create([this, oldLayer] {
                oldLayer->layerUnloadFinished();
                // A covered screen keeps its listeners and timers for when it is revealed again.
                const bool covered = std::any_of(stack_.begin(), stack_.end(), [oldLayer](const auto& held) {
                    return held.get() == oldLayer;
                });
                oldLayer->removeFromParent(!covered);
            })));
    }
    if (newLayer) {
        addChild(newLayer, coversBars(newLayer->getZKID()) ? kZCoveringScreen : kZScreen);
        if (oldLayer) {
            // Set before layerLoadStarted, so a change asked for from that hook is refused rather
            // than nested in this one.
            transitioning_ = true;
            newLayer->layerLoadStarted(arg);
            newLayer->setPosition(back ? -SCREEN_W : SCREEN_W, 0);
            newLayer->runAction(
                engine::Sequence::create(engine::MoveTo::create(kSlideSeconds, {0, 0}),
                                         engine::Call::create([this, newLayer] { slideEnded(newLayer); })));
        }
        updateBars(newLayer, leftID, back);
    } else {
        botBar_->setVisible(false);
        botBar_->setEnabled(false);
    }
}

void ZKMain::updateBars(ZKLayer* newLayer, ZKID leftID, bool back) {
    const BarConfig config =
        barConfigFor(newLayer->getZKID(), newLayer->getOwnTitle(), leftID, ZKDATA::isLoginUser());
    if (config.updateTop) topBar_->updateTop(config.layout, config.left, config.title, config.right, back);
    if (config.tab != BarConfig::kNoTab) {
        botBar_->setCurBtn(config.tab);
        botBar_->setVisible(true);
        botBar_->setEnabled(true);
    } else {
        botBar_->setVisible(false);
        // Hiding is not enough: BotBar::btnTouched tests the enabled flag, not visibility.
        botBar_->setEnabled(false);
    }
}

void ZKMain::update(float dt) {
    if (ZKDATA::smsTime > 0) {
        ZKDATA::smsTime -= dt;
        if (ZKDATA::smsTime < 0) ZKDATA::smsTime = 0;
    }
}

// transitioning_ clears first so that layerLoadFinished may navigate; if it does, the lock and the
// queued tasks see the new slide and wait. The lock goes before the tasks, so once it is pushed
// they stay queued until this screen is revealed again.
void ZKMain::slideEnded(ZKLayer* arrived) {
    transitioning_ = false;
    arrived->layerLoadFinished();
    showAskedLock();
    arrived->runUncoveredTasks();
}

void ZKMain::updateMimaScreen(float) {
    cancelTimer(kMimaTimerKey);
    lockAsked_ = true;
    showAskedLock();
}

void ZKMain::showAskedLock() {
    // The screen arriving now may itself navigate on arrival; the lock then waits for that slide.
    if (!lockAsked_ || transitioning_) return;
    // Cleared before the test below, so a request made on the splash or check screen is dropped,
    // not kept for the next screen.
    lockAsked_ = false;
    // The splash leads to the check screen itself; a second one over it would be left on the stack.
    if (getCurLayerID() == ZKID_MIMA_CHECK || getCurLayerID() == ZKID_SPLASH) return;
    // The host's text-entry dialog lies above every screen: nothing may be typed behind the lock.
    JQEditBox::closeOpenDialog();
    // pushLayer calls the covered screen's layerUnloadStarted before it returns, and that hook
    // reads this flag to keep the running request. Left set, it would make later screens keep
    // theirs too.
    lockArriving_ = true;
    pushLayer(ZKID_MIMA_CHECK, engine::Value(static_cast<int>(getCurLayerID())), false);
    lockArriving_ = false;
}

// A push, pop, replace or show made inside handle is queued on the given screen; the previous
// value is put back afterwards so that calls can nest.
void ZKMain::answerWhileCovered(ZKLayer* screen, const std::function<void()>& handle) {
    ZKLayer* const outer = answering_;
    answering_ = screen;
    handle();
    answering_ = outer;
}

// True means the change is queued and the caller must return without making it.
bool ZKMain::heldForCoveredScreen(std::function<void()> change) {
    if (answering_ == nullptr) return false;
    answering_->showWhenUncovered(std::move(change));
    return true;
}

void ZKMain::scheduleMimaScreen(float delay) {
    after([this](float dt) { updateMimaScreen(dt); }, delay, kMimaTimerKey);
}

bool ZKMain::isBotBarEnable() {
    return botBar_->isEnabled();
}

// Holds back bar touches and the back key while the request is out: leaving would drop its
// listener and make the outcome unknown. Changes made by code are not stopped.
bool ZKMain::waitsForMoneyAnswer() const {
    return curLayer_ != nullptr && curLayer_->isMoneyRequestOut();
}

void ZKMain::topTouched(ZKEVENT ev) {
    if (transitioning_ || curLayer_ == nullptr || waitsForMoneyAnswer()) return;
    if (ev == ZKEVENT_TOP_LEFT) {
        curLayer_->topLeftTouched();
    } else if (ev == ZKEVENT_TOP_RIGHT) {
        curLayer_->topRightTouched();
    }
}

void ZKMain::botTouched(ZKEVENT ev) {
    if (transitioning_ || waitsForMoneyAnswer()) return;
    engine::logLine("BotBar Touch Event: %d", static_cast<int>(ev));
    switch (ev) {
        case ZKEVENT_HOME:
            ZKUtils::sendUmengEvent("c_1_0_0_menu_tolvar");
            showLayer(ZKID_HOME, engine::Value::null(), true);
            break;
        case ZKEVENT_WEALTH:
            ZKUtils::sendUmengEvent("c_1_0_0_menu_wealth");
            if (ZKDATA::isLoginUser()) {
                // Slides follow the order of the tabs: wealth (1) lies left of more (2), so from
                // there it arrives as back, and from home (0) as forward.
                showLayer(ZKID_MINE, engine::Value::null(), getCurLayerID() == ZKID_MORE);
            } else {
                showLayer(ZKID_LOGIN, engine::Value::null(), false);
            }
            break;
        case ZKEVENT_MORE:
            ZKUtils::sendUmengEvent("c_1_0_0_menu_info");
            showLayer(ZKID_MORE, engine::Value::null(), false);
            break;
        default:
            break;
    }
}

// The splash and check screens ignore the key, so it cannot dismiss the lock. The three tab
// screens take it whatever isBackFlag says, the others only when the left button leads back.
void ZKMain::backButtonPressed() {
    if (curLayer_ == nullptr || waitsForMoneyAnswer()) return;
    switch (curLayer_->getZKID()) {
        case ZKID_SPLASH:
        case ZKID_MIMA_CHECK:
            return;
        case ZKID_HOME:
        case ZKID_MINE:
        case ZKID_MORE:
            curLayer_->layerBackPressed();
            return;
        default:
            if (topBar_->isBackFlag()) curLayer_->layerBackPressed();
            return;
    }
}

}  // namespace tolvar
