#include "core/app/ZKConst.h"
#include "host/desktop/tour/TourPages.h"
#include "host/desktop/tour/TourSteps.h"

namespace host::tour {
namespace {

// What the service's introduction page says, short enough for one screen.
constexpr const char* kIntroductionHtml =
    "<html><head><title>Tolvar介绍</title></head><body>"
    "<h1>关于Tolvar</h1>"
    "<p>Tolvar是一款定期理财产品，投资金额越高，年化收益率越高。</p>"
    "<p>起投金额低，到期自动回款到账户余额，可随时提现到绑定的银行卡。</p>"
    "<h2>安全保障</h2>"
    "<p>资金由第三方支付机构托管，交易需输入六位交易密码。</p>"
    "</body></html>";

// The home screen's "介绍" opens the introduction page; the page is answered once the slide is over.
testing_support::Outcome reachIntroductionPage(testing_support::AppDriver& driver) {
    if (auto home = reachHome(driver); !home) return home;
    if (auto tapped = driver.tapText("介绍"); !tapped) return tapped;
    driver.pump(kSlide);
    if (auto answered = driver.answer("agreement/introduction.html", 200, kIntroductionHtml); !answered)
        return answered;
    driver.pump(kSettled);
    return driver.expectText("关于Tolvar");
}

}  // namespace

std::vector<TourScreen> appTourScreens() {
    return {
        {"splash", tolvar::ZKID_SPLASH, "ZKSplash",
         [](testing_support::AppDriver& driver) {
             driver.pump(kSplashShown);
             return testing_support::Outcome::success();
         }},
        {"web", tolvar::ZKID_WEB, "WebLayer", reachIntroductionPage},
    };
}

}  // namespace host::tour
