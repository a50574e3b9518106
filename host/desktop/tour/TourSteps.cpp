/*
 * Supplies the common start of the tour's pages: a home screen with its product list, and a screen
 * pushed over it. reachPushed builds on reachHome, which answers the list request with the text
 * from productsAnswer. Neither signs a user in, so a page that needs one writes the record itself,
 * after reachHome.
 */
#include "host/desktop/tour/TourSteps.h"

#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"

namespace host::tour {

std::string productsAnswer() {
    struct Product {
        const char* period;
        const char* low;
        const char* middle;
        const char* high;
        const char* pid;
    };
    const Product products[] = {{"30", "6.5", "7.0", "7.5", "T30"},
                                {"90", "8.0", "8.5", "9.0", "T90"},
                                {"180", "9.5", "10.0", "10.5", "T180"},
                                {"270", "10.0", "10.5", "11.0", "T270"},
                                {"360", "10.5", "11.0", "11.5", ""}};
    std::string body;
    for (const Product& p : products) {
        // The first product opens the array and later ones add a comma; the closing bracket comes
        // with the envelope's brace in the return.
        body += body.empty() ? "[" : ",";
        body += std::string(R"({"period":")") + p.period + R"(","lRate":")" + p.low + R"(","mRate":")" +
                p.middle + R"(","hRate":")" + p.high +
                R"(","nextDate":"2026-12-24","endDate":"2027-12-24","realInvestDays":")" + p.period +
                R"(","hight":"100000","middle":"100000","low":"30000","pid":")" + p.pid + R"("})";
    }
    // An answer without a check value is taken as it is, so the tour needs no signing key.
    return R"({"code":101,"cVal":"","body":)" + body + "]}";
}

testing_support::Outcome reachHome(testing_support::AppDriver& driver) {
    driver.pump(kPastSplash);
    // The list outlives a boot within one process, and a cached list is not asked for again.
    for (const auto& request : driver.requests()) {
        if (request.path != "/dyh/invest_money.bl") continue;
        if (auto answered = driver.answer(request.path, 200, productsAnswer()); !answered) return answered;
        // One answer is enough, and leaving at once avoids walking on through a request list that
        // answering may have changed.
        break;
    }
    driver.pump(kSlide);
    // 270天 is the term of the fourth product, so it tells that the list is on screen.
    return driver.expectText("270天");
}

testing_support::Outcome reachPushed(testing_support::AppDriver& driver, tolvar::ZKID id,
                                     const engine::Value& arg, const std::string& shown) {
    if (auto home = reachHome(driver); !home) return home;
    tolvar::ZKManager::getInstance()->getZKMain()->pushLayer(id, arg, false);
    driver.pump(kSettled);
    return driver.expectText(shown);
}

}  // namespace host::tour
