#include "core/app/ZKConst.h"
#include "host/desktop/tour/TourPages.h"
#include "host/desktop/tour/TourSteps.h"

namespace host::tour {
namespace {

// The home screen's page in its middle amount tier: the circle tapped, then the tier's caption.
testing_support::Outcome reachHomeTier(testing_support::AppDriver& driver) {
    if (auto home = reachHome(driver); !home) return home;
    const float bandBottom = tolvar::BOT_H + 200 * tolvar::SCALE;
    const float bandTop = tolvar::SCREEN_H - tolvar::TOP_H - tolvar::DAYBAR_H;
    if (auto tapped = driver.tap({tolvar::CENTER_X, (bandBottom + bandTop) / 2}); !tapped) return tapped;
    driver.pump(kSlide);
    if (auto tapped = driver.tapText("投资金额在3万元与10万元之间"); !tapped) return tapped;
    driver.pump(kSlide);
    return driver.expectText("10.5");
}

}  // namespace

std::vector<TourScreen> productTourScreens() {
    return {
        {"home-1080x1920", tolvar::ZKID_HOME, "ZKHome", reachHome, {1080, 1920}},
        {"home-720x1280", tolvar::ZKID_HOME, "ZKHome", reachHome, {720, 1280}},
        {"home-tier-1080x1920", tolvar::ZKID_HOME, "ZKHome", reachHomeTier, {1080, 1920}},
        {"home-tier-720x1280", tolvar::ZKID_HOME, "ZKHome", reachHomeTier, {720, 1280}},
    };
}

}  // namespace host::tour
