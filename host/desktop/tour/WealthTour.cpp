#include "core/app/BotBar.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/data/ZKDATA.h"
#include "engine/ui/Button.h"
#include "host/desktop/tour/TourPages.h"
#include "host/desktop/tour/TourSteps.h"
#include "host/driver/SceneSearch.h"

namespace host::tour {
namespace {

// An answer without a check value is taken as it is, so the tour needs no signing key.
std::string unsigned_(const std::string& body) {
    return R"({"code":101,"cVal":"","body":)" + body + "}";
}

// A user signed in who has seen a balance of 0.00 and no experience money yet.
void signIn() {
    tolvar::ZKDATA::setMobileNo("13800138000");
    tolvar::ZKDATA::setUserNm("TV3k9d2x7q1m");
    tolvar::ZKDATA::setIdCardNo("110101199001011237");
    tolvar::ZKDATA::setAvlAmt("0.00");
    tolvar::ZKDATA::setExpValue("0.00");
    tolvar::ZKDATA::setTransFlag(false);
}

// The wealth tab opened from the bottom bar, its figures answered: the balance and the experience
// money both differ from what the user saw, so both rows carry their mark.
testing_support::Outcome reachMine(testing_support::AppDriver& driver) {
    if (auto home = reachHome(driver); !home) return home;
    signIn();
    tolvar::ZKMain* main = tolvar::ZKManager::getInstance()->getZKMain();
    const engine::Rect tab = testing_support::worldRect(*main->getBotBar()->getTabButton(1));
    if (auto tapped = driver.tap({tab.midX(), tab.midY()}); !tapped) return tapped;
    driver.pump(kSlide);
    if (auto answered = driver.answer(
            "/user/accountInfo.bl", 200,
            unsigned_(R"({"avlAmt":"1500.00","accuAmt":"128.36","investingAmt":"20000.00",)"
                      R"("yestdayIncome":"4.11","recentTradeDts":"2026-12-23 10:12:00","bindBankCardYn":"N",)"
                      R"("redAmt":"500.00","recentRedDts":"2026-12-20 09:00:00"})"));
        !answered)
        return answered;
    driver.pump(kSlide);
    return driver.expectText("128.36");
}

}  // namespace

std::vector<TourScreen> wealthTourScreens() {
    return {
        {"mine", tolvar::ZKID_MINE, "ZKMine", reachMine},
        {"mine-720x1280", tolvar::ZKID_MINE, "ZKMine", reachMine, {720, 1280}},
    };
}

}  // namespace host::tour
