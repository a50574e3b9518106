/*
 * Plugs the core library into the simulator: it supplies the app's delegate, the transport its
 * HTTP requests go through, the renderer named in the settings and the screens of the tour. The
 * entry has no fields of its own; what it needs it reads from the settings file or builds anew at
 * each call. The class is local to this file, so the rest of the host gets it through
 * makeAppEntry().
 */
#include <memory>
#include <string>
#include <utility>

#include "core/app/ZKAppDelegate.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/net/ServiceTransport.h"
#include "core/net/ZKEndpoints.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "host/desktop/AppEntry.h"
#include "host/desktop/DevelopmentNotices.h"
#include "host/desktop/tour/TourPages.h"

namespace host {
namespace {

// The app of the core library: its delegate, and the screens reached so far for the tour.
class CoreAppEntry : public AppEntry {
  public:
    // Each boot starts a fresh manager, so the screen metrics follow that boot's window (the tour
    // boots several sizes in one process).
    std::unique_ptr<engine::AppDelegate> createDelegate() override {
        // The old manager has to go before the delegate is made, or the new boot would start with
        // the metrics of the previous window.
        tolvar::ZKManager::destroyInstance();
        return tolvar::createAppDelegate();
    }
    void connectNetwork() override {
        const tolvar::AppSettings settings = tolvar::ZKManager::readSettingsFile();
        std::shared_ptr<engine::HttpTransport> transport = tolvar::makeServiceTransport(settings);
        const std::string apiBase = settings.get(tolvar::SETTING_API_BASE);
        if (isDevelopmentService(apiBase)) {
            engine::logLine(
                "desktop host: a development service: its codes and test cards show in the notices");
            // The wrapper takes over the service transport and passes requests on to it, so the
            // app still talks to the same service.
            transport = std::make_shared<DevelopmentNotices>(
                std::move(transport), apiBase,
                DevelopmentRequests{{tolvar::PATH_SEND_SMS_VERIFY, tolvar::PATH_SEND_VOICE_VERIFY},
                                    tolvar::PATH_GO_RECHARGE});
        }
        engine::HttpClient::shared().setTransport(std::move(transport));
    }

    // Reads the file itself, so the answer does not depend on connectNetwork() having run.
    std::string rendererSetting() override { return tolvar::ZKManager::readSettingsFile().get("renderer"); }

    std::vector<TourScreen> tourScreens() override {
        std::vector<TourScreen> pages;
        // The order of this list is the order of the screens in the result. The functions need one
        // common signature, since the loop variable has a single type.
        for (const auto folder : {
                 tour::appTourScreens,
                 tour::accountTourScreens,
                 tour::productTourScreens,
                 tour::topupTourScreens,
                 tour::wealthTourScreens,
                 tour::settingsTourScreens,
                 tour::gestureTourScreens,
                 tour::infoTourScreens,
             })
            for (TourScreen& page : folder())
                pages.push_back(std::move(page));
        return pages;
    }
};

}  // namespace

std::unique_ptr<AppEntry> makeAppEntry() {
    return std::make_unique<CoreAppEntry>();
}

}  // namespace host
