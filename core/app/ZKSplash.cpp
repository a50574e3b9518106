/*
 * Shows the splash artwork and then moves on by itself. initZKLayer places the images and starts a
 * timed action on the layer; when the delay ends, leaveSplash replaces the splash with the gesture
 * check or the home screen.
 */
#include "core/app/ZKSplash.h"

#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/data/ZKDATA.h"
#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"

namespace tolvar {

bool ZKSplash::initZKLayer(const engine::Value& arg) {
    // The timer starts only after the base set-up and all the artwork have succeeded.
    if (!ZKLayer::initZKLayer(arg) || !addArtwork()) return false;
    runAction(engine::Sequence::create(engine::Delay::create(kShowSeconds),
                                       engine::Call::create([this] { leaveSplash(); })));
    return true;
}

bool ZKSplash::addArtwork() {
    struct Piece {
        const char* file;
        engine::Vec2 anchor;
        engine::Vec2 position;
    };
    // Built on each call because the positions depend on screen metrics computed at start-up. The
    // title hangs by its top edge, so with SCALE 0.5 it sits 90 units below SCREEN_H.
    const Piece pieces[] = {
        {"img/splash_bg.png", {0.5f, 0.5f}, {CENTER_X, CENTER_Y}},
        {"img/splash_title.png", {0.5f, 1.0f}, {CENTER_X, SCREEN_H - 180 * SCALE}},
        {"img/splash_logo.png", {0.5f, 0.0f}, {CENTER_X, 0}},
    };
    for (const Piece& piece : pieces) {
        engine::Sprite* sprite = engine::Sprite::create(piece.file);
        if (sprite == nullptr) return false;
        sprite->setScale(SCALE);
        sprite->setAnchorPoint(piece.anchor);
        sprite->setPosition(piece.position);
        addChild(sprite);
    }
    return true;
}

void ZKSplash::leaveSplash() {
    ZKMain* main = ZKManager::getInstance()->getZKMain();
    // Same condition as in ZKManager::doCheckMima: a gesture must be both switched on and stored.
    if (ZKDATA::isMimaOn() && !ZKDATA::getMimaStr().empty()) {
        main->replaceLayer(ZKID_MIMA_CHECK, engine::Value(1), false);
    } else {
        ZKDATA::loadUserInfo();
        main->replaceLayer(ZKID_HOME, engine::Value::null(), false);
    }
}

}  // namespace tolvar
