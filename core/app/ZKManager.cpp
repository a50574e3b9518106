/*
 * Owns the process-wide manager and drives start-up and the return to the foreground. The first
 * getInstance reads the settings, then computes the screen metrics, sets up the user data and
 * caches the waiting animation. startRun comes after that: it builds the navigator, makes it the
 * running scene and shows the splash screen on it. doCheckMima later uses that same navigator to
 * bring up the gesture check, and skips this step while there is none.
 */
#include "core/app/ZKManager.h"

#include <string>
#include <vector>

#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/data/ZKDATA.h"
#include "core/net/ZKEndpoints.h"
#include "core/widgets/ZKMsgBox.h"
#include "engine/app/Runner.h"
#include "engine/base/AssetPaths.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Animation.h"
#include "engine/scene/TextureCache.h"

namespace tolvar {
namespace {

ZKManager* instance = nullptr;

constexpr const char* kSettingsFile = "settings.conf";
constexpr int kWaitFrames = 12;
constexpr float kWaitFrameSeconds = 0.15f;

// The 12-frame spinner the waitors play, cached as "waiting".
void buildWaitingAnimation() {
    engine::Texture* first = engine::TextureCache::shared().load("img/wait_0.png");
    if (first == nullptr) {
        engine::logLine("img/wait_0.png is missing; the waiting animation is not available");
        return;
    }
    // The first image sets the rectangle for all twelve frames, so the other images need the same
    // size as wait_0.
    const engine::Size frameSize(static_cast<float>(first->width()), static_cast<float>(first->height()));
    std::vector<engine::SpriteFrame*> frames;
    for (int index = 0; index < kWaitFrames; ++index) {
        const std::string file = "img/wait_" + std::to_string(index) + ".png";
        engine::Texture* texture = engine::TextureCache::shared().load(file);
        if (texture == nullptr) {
            engine::logLine("%s is missing; the waiting animation is not available", file.c_str());
            return;
        }
        frames.push_back(engine::SpriteFrame::create(texture, {0, 0, frameSize.width, frameSize.height}));
    }
    // Reached only when every image has loaded. One pass takes 12 * 0.15 = 1.8 seconds.
    engine::AnimationCache::shared().addAnimation(
        engine::Animation::createFromFrames(frames, kWaitFrameSeconds, 1), "waiting");
}

}  // namespace

ZKManager* ZKManager::getInstance() {
    if (instance == nullptr) {
        // The pointer is set before initZKManager runs, so a getInstance call made during the
        // set-up gets this object and does not create a second one.
        instance = new ZKManager();
        instance->initZKManager();
    }
    return instance;
}

void ZKManager::destroyInstance() {
    delete instance;
    instance = nullptr;
}

AppSettings ZKManager::readSettingsFile() {
    std::string error;
    if (auto settings = AppSettings::load(engine::resolveAssetPath(kSettingsFile), &error)) return *settings;
    engine::logLine("%s; using the built-in defaults", error.c_str());
    return AppSettings::fromText("");
}

ZKManager::ZKManager() : settings_(readSettingsFile()) {}

ZKManager::~ZKManager() {
    // Requests still running would otherwise complete into a manager that is gone.
    engine::HttpClient::shared().cancelAll(this);
    if (main_) main_->release();
}

void ZKManager::initZKManager() {
    const engine::Size window = engine::Runner::shared().getWindowSize();
    computeScreenMetrics(window);
    engine::logLine("SCREEN = (%.0f, %.0f), SCALE = %.2f", SCREEN_W, SCREEN_H, SCALE);
    if (!serviceAddressIsSafe())
        engine::logLine("api_base \"%s\" is not an https:// address: no request will be sent",
                        settings_.get(SETTING_API_BASE).c_str());
    ZKDATA::initZKData();
    buildWaitingAnimation();
}

void ZKManager::startRun() {
    ZKMain* main = ZKMain::create();
    if (main == nullptr || !main->initZKMain()) {
        engine::logLine("the navigator could not be built");
        return;
    }
    engine::Runner::shared().runWithScene(main);
    // This is the manager's own reference, given up in the destructor or when a later startRun
    // replaces the navigator. A failed build returns above and leaves the earlier navigator in
    // main_.
    main->retain();
    if (main_) main_->release();
    main_ = main;
    main_->showLayer(ZKID_SPLASH, engine::Value::null(), false);
}

void ZKManager::doCheckMima() {
    ZKDATA::needUpdateInvest = true;
    // Without an active lock the user record is reloaded at once. With one, the check screen is
    // asked for 0.1 seconds from now, unless it is already on display. The event below goes out in
    // all cases, so its listeners run before a check screen scheduled here appears.
    if (!ZKDATA::isMimaOn() || ZKDATA::getMimaStr().empty()) {
        ZKDATA::loadUserInfo();
    } else if (main_ && main_->getCurLayerID() != ZKID_MIMA_CHECK) {
        main_->scheduleMimaScreen(0.1f);
    }
    engine::EventDispatcher::shared().dispatchCustom(kForegroundEventName);
}

}  // namespace tolvar
