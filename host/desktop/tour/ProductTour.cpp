#include "core/app/ZKConst.h"
#include "host/desktop/TextEntryDialog.h"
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

// The calculator of the 90-day term from the home screen's button, an amount typed with the keyboard
// kept up, so the tip bar shows in place of the tier bar.
testing_support::Outcome reachCalcTyping(testing_support::AppDriver& driver) {
    if (auto home = reachHome(driver); !home) return home;
    if (auto tapped = driver.tap({220 * tolvar::SCALE, tolvar::BOT_H + 100 * tolvar::SCALE}); !tapped)
        return tapped;
    driver.pump(kSettled);
    // The home screen starts on the 270-day term; the 90-day one comes into view a cell at a time.
    for (const char* term : {"180天", "90天"}) {
        if (auto tapped = driver.tapText(term); !tapped) return tapped;
        driver.pump(kSlide);
    }
    if (auto tapped = driver.tapText("请输入买入金额"); !tapped) return tapped;
    driver.pump(kSlide);
    if (auto typed = host::TextEntryDialog::shared().typeAndConfirm("50000"); !typed.empty())
        return testing_support::Outcome::failure(typed);
    driver.pump(kSlide);
    return driver.expectText("1047.95");
}

// The same amount confirmed with "计算": the keyboard closes and the tier bar is back.
testing_support::Outcome reachCalc(testing_support::AppDriver& driver) {
    if (auto typing = reachCalcTyping(driver); !typing) return typing;
    if (auto tapped = driver.tapText("计算"); !tapped) return tapped;
    driver.pump(kSlide);
    return driver.expectText("3万-10万");
}

}  // namespace

std::vector<TourScreen> productTourScreens() {
    return {
        {"home-1080x1920", tolvar::ZKID_HOME, "ZKHome", reachHome, {1080, 1920}},
        {"home-720x1280", tolvar::ZKID_HOME, "ZKHome", reachHome, {720, 1280}},
        {"home-tier-1080x1920", tolvar::ZKID_HOME, "ZKHome", reachHomeTier, {1080, 1920}},
        {"home-tier-720x1280", tolvar::ZKID_HOME, "ZKHome", reachHomeTier, {720, 1280}},
        {"calc", tolvar::ZKID_CALC, "ZKCalc", reachCalc},
        {"calc-typing", tolvar::ZKID_CALC, "ZKCalc", reachCalcTyping},
        {"calc-typing-720x1280", tolvar::ZKID_CALC, "ZKCalc", reachCalcTyping, {720, 1280}},
    };
}

}  // namespace host::tour
