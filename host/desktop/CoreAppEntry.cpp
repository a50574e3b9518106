#include "core/app/ZKAppDelegate.h"
#include "host/desktop/AppEntry.h"

namespace host {
namespace {

constexpr double kSplashShown = 0.5;

// The app of the core library: its delegate, and the screens reached so far for the tour.
class CoreAppEntry : public AppEntry {
  public:
    std::unique_ptr<engine::AppDelegate> createDelegate() override { return tolvar::createAppDelegate(); }

    std::vector<TourScreen> tourScreens() override {
        return {
            {"splash",
             [](testing_support::AppDriver& driver) {
                 driver.pump(kSplashShown);
                 return testing_support::Outcome::success();
             }},
        };
    }
};

}  // namespace

std::unique_ptr<AppEntry> makeAppEntry() {
    return std::make_unique<CoreAppEntry>();
}

}  // namespace host
