#include <string>
#include <vector>

#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/data/GestureDigest.h"
#include "core/data/ZKDATA.h"
#include "core/screens/gesture/MimaCheck.h"
#include "core/screens/gesture/MimaSet.h"
#include "core/screens/gesture/PatternLayer.h"
#include "host/desktop/tour/TourPages.h"
#include "host/desktop/tour/TourSteps.h"

namespace host::tour {
namespace {

using testing_support::AppDriver;
using testing_support::Outcome;

// The pattern the tour's user has set; the pages draw it, or a wrong one.
constexpr const char* kStoredPattern = "01258";

template <class Screen>
Screen* currentScreen() {
    return dynamic_cast<Screen*>(tolvar::ZKManager::getInstance()->getZKMain()->getCurLayer());
}

// A finger through the pad's points of `pattern`, a fifth of a second a point, and the frame that
// brings the answer of the pattern's digest.
Outcome drawPattern(AppDriver& driver, tolvar::PatternLayer* pad, const std::string& pattern) {
    if (pad == nullptr) return Outcome::failure("no pattern pad on screen");
    std::vector<engine::Vec2> path;
    for (const char digit : pattern)
        path.push_back(pad->convertToWorldSpace(pad->getPointCentre(digit - '0')));
    Outcome drawn = driver.drag(path, 0.2 * static_cast<double>(pattern.size()));
    if (drawn) driver.pumpFrames(1);
    return drawn;
}

// Setting a lock starts with it switched on, as the password management screen does.
Outcome reachMimaSet(AppDriver& driver) {
    if (auto home = reachHome(driver); !home) return home;
    tolvar::ZKDATA::setMimaOn(true);
    tolvar::ZKManager::getInstance()->getZKMain()->pushLayer(tolvar::ZKID_MIMA_SET, engine::Value::null(),
                                                             false);
    driver.pump(kSettled);
    return driver.expectText("请绘制手势密码");
}

// The first drawing taken: its points fill the preview, and the confirmation is asked for.
Outcome reachMimaSetConfirm(AppDriver& driver) {
    if (auto set = reachMimaSet(driver); !set) return set;
    auto* screen = currentScreen<tolvar::MimaSet>();
    if (screen == nullptr) return Outcome::failure("the gesture set screen is not shown");
    if (auto drawn = drawPattern(driver, screen->getPad(), "03478"); !drawn) return drawn;
    return driver.expectText("请再绘制一次");
}

// A stored lock asked for after the splash screen, with a wrong pattern shown in red mid-shake.
Outcome reachMimaCheckWrong(AppDriver& driver) {
    tolvar::ZKDATA::setMobileNo("13812348000");
    tolvar::ZKDATA::setMimaOn(true);
    tolvar::ZKDATA::setMimaStr(tolvar::makeGestureDigest(kStoredPattern));
    driver.pump(kPastSplash + kSlide);
    auto* screen = currentScreen<tolvar::MimaCheck>();
    if (screen == nullptr) return Outcome::failure("the gesture check screen is not shown");
    if (auto drawn = drawPattern(driver, screen->getPad(), "2587"); !drawn) return drawn;
    driver.pump(0.25);
    return driver.expectText("输入错误，您还可以重试4次");
}

}  // namespace

std::vector<TourScreen> gestureTourScreens() {
    return {
        {"mima-set", tolvar::ZKID_MIMA_SET, "MimaSet", reachMimaSet},
        {"mima-set-confirm", tolvar::ZKID_MIMA_SET, "MimaSet", reachMimaSetConfirm},
        {"mima-check-wrong", tolvar::ZKID_MIMA_CHECK, "MimaCheck", reachMimaCheckWrong},
    };
}

}  // namespace host::tour
