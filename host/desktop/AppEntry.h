#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/AppDelegate.h"
#include "engine/base/Geometry.h"
#include "host/driver/AppDriver.h"

namespace host {

// One screen of the screenshot tour: how to reach it from a freshly booted app.
struct TourScreen {
    std::string name;  // the PNG's file name, without ".png"
    int screenId = 0;  // the screen identifier the page shows
    std::string className;
    std::function<testing_support::Outcome(testing_support::AppDriver&)> reach;
    // Zero: the tour's window size.
    engine::Size windowSize{};
};

// What the hosts need from the app: the delegate the runner calls, and the screens the tour shows.
class AppEntry {
  public:
    virtual ~AppEntry() = default;
    virtual std::unique_ptr<engine::AppDelegate> createDelegate() = 0;
    // Sets up the real network the app talks to (runs with the in-process network skip it).
    virtual void connectNetwork() {}
    // Each is rendered after a fresh boot; empty while the app has no screens.
    virtual std::vector<TourScreen> tourScreens() { return {}; }
    // The app's "renderer" setting ("auto", "gl" or "cpu"); empty where the app has none.
    virtual std::string rendererSetting() { return {}; }
};

// One definition per build: over the core library's delegate when the core is built
// (CoreAppEntry.cpp), else an empty scene (EmptyAppEntry.cpp).
std::unique_ptr<AppEntry> makeAppEntry();

}  // namespace host
