#pragma once

namespace engine {

// The application's side of the life cycle; the runner calls it on the main thread.
class AppDelegate {
  public:
    virtual ~AppDelegate() = default;
    // The window exists; build the first scene. False stops the app.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
