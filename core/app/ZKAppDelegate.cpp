/*
 * Connects the engine's life-cycle events to the manager, the stored user data and the host's
 * share kit. Launching sets the frame rate, opens the share kit from the settings and then starts
 * the manager; going to the background and coming back stop and restart the frames around a save
 * and a lock check.
 */
#include "core/app/ZKAppDelegate.h"

#include <string>

#include "core/app/ZKManager.h"
#include "core/bridge/HostActivity.h"
#include "core/data/ZKDATA.h"
#include "engine/app/Runner.h"

namespace tolvar {
namespace {

// The share kit gets its keys from the settings; they are never logged.
void openShareKit(const AppSettings& settings) {
    HostActivity* host = currentHost();
    // Without a host the share kit is left unopened and launching goes on.
    if (host == nullptr) return;
    host->openShareKit(settings.get("share_app_key"), false);
    const ShareDict weChat = {
        {"app_id", settings.get("wechat_app_id")},
        {"app_secret", settings.get("wechat_app_secret")},
        {"redirect_uri", settings.get("wechat_redirect_uri")},
    };
    host->setPlatformConfig(kSharePlatformWeChatMoments, &weChat);
    host->setPlatformConfig(kSharePlatformWeChatFriends, &weChat);
    // SMS is registered without a dictionary, while both WeChat targets share the same one.
    host->setPlatformConfig(kSharePlatformSms, nullptr);
}

}  // namespace

bool ZKAppDelegate::applicationDidFinishLaunching() {
    engine::Runner::shared().setAnimationInterval(1.0 / 60.0);
    openShareKit(ZKManager::readSettingsFile());
    ZKManager* manager = ZKManager::getInstance();
    manager->startRun();
    // Success means that startRun has left a navigator behind.
    return manager->getZKMain() != nullptr;
}

void ZKAppDelegate::applicationDidEnterBackground() {
    engine::Runner::shared().stopAnimation();
    ZKDATA::saveUserInfo();
}

void ZKAppDelegate::applicationWillEnterForeground() {
    // Frames run again before the lock check, which may bring up a screen.
    engine::Runner::shared().startAnimation();
    ZKManager::getInstance()->doCheckMima();
}

std::unique_ptr<engine::AppDelegate> createAppDelegate() {
    return std::make_unique<ZKAppDelegate>();
}

}  // namespace tolvar
