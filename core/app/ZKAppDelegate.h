#pragma once

#include <memory>

#include "engine/app/AppDelegate.h"

namespace tolvar {

// The app's answer to the engine's life-cycle events.
class ZKAppDelegate : public engine::AppDelegate {
  public:
    // Opens the share kit, boots the manager and shows the first screen.
    bool applicationDidFinishLaunching() override;
    // Stops drawing and saves the user record.
    void applicationDidEnterBackground() override;
    // Resumes drawing and checks the gesture lock.
    void applicationWillEnterForeground() override;
};

// What a host hands to engine::Runner::setDelegate before Runner::launch.
std::unique_ptr<engine::AppDelegate> createAppDelegate();

}  // namespace tolvar
