#include <string>

#include "core/app/ZKAppDelegate.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/net/ServiceTransport.h"
#include "engine/net/HttpClient.h"
#include "host/desktop/AppEntry.h"
#include "host/desktop/TextEntryDialog.h"

namespace host {
namespace {

constexpr double kSplashShown = 0.5;
constexpr double kPastSplash = 2.5;
constexpr double kSlide = 0.3;
// The simulator's analytics notice covers the top bar until then.
constexpr double kNoticeGone = 3.0;

// What the service's introduction page says, short enough for one screen.
constexpr const char* kIntroductionHtml =
    "<html><head><title>Tolvar介绍</title></head><body>"
    "<h1>关于Tolvar</h1>"
    "<p>Tolvar是一款定期理财产品，投资金额越高，年化收益率越高。</p>"
    "<p>起投金额低，到期自动回款到账户余额，可随时提现到绑定的银行卡。</p>"
    "<h2>安全保障</h2>"
    "<p>资金由第三方支付机构托管，交易需输入六位交易密码。</p>"
    "</body></html>";

// Five products as the service lists them; the longest term is sold out, so the fourth is shown.
std::string tourProductsAnswer() {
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
        body += body.empty() ? "[" : ",";
        body += std::string(R"({"period":")") + p.period + R"(","lRate":")" + p.low + R"(","mRate":")" +
                p.middle + R"(","hRate":")" + p.high +
                R"(","nextDate":"2026-12-24","endDate":"2027-12-24","realInvestDays":")" + p.period +
                R"(","hight":"100000","middle":"100000","low":"30000","pid":")" + p.pid + R"("})";
    }
    // An answer without a check value is taken as it is, so the tour needs no signing key.
    return R"({"code":101,"cVal":"","body":)" + body + "]}";
}

// The home screen with the products answered in-process.
testing_support::Outcome reachHome(testing_support::AppDriver& driver) {
    driver.pump(kPastSplash);
    // The list outlives a boot within one process, and a cached list is not asked for again.
    for (const auto& request : driver.requests()) {
        if (request.path != "/dyh/invest_money.bl") continue;
        if (auto answered = driver.answer(request.path, 200, tourProductsAnswer()); !answered)
            return answered;
        break;
    }
    driver.pump(kSlide);
    return driver.expectText("270天");
}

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

// The home screen's "介绍" opens the introduction page; the page is answered once the slide is over.
testing_support::Outcome reachIntroductionPage(testing_support::AppDriver& driver) {
    if (auto home = reachHome(driver); !home) return home;
    if (auto tapped = driver.tapText("介绍"); !tapped) return tapped;
    driver.pump(kSlide);
    if (auto answered = driver.answer("agreement/introduction.html", 200, kIntroductionHtml); !answered)
        return answered;
    driver.pump(kNoticeGone);
    return driver.expectText("关于Tolvar");
}

// An account screen pushed over the home screen, once the notices of its page view have gone.
testing_support::Outcome reachAccountScreen(testing_support::AppDriver& driver, tolvar::ZKID id,
                                            const engine::Value& arg, const std::string& shown) {
    if (auto home = reachHome(driver); !home) return home;
    tolvar::ZKManager::getInstance()->getZKMain()->pushLayer(id, arg, false);
    driver.pump(kNoticeGone);
    return driver.expectText(shown);
}

testing_support::Outcome reachLogin(testing_support::AppDriver& driver) {
    return reachAccountScreen(driver, tolvar::ZKID_LOGIN, engine::Value::null(), "忘记密码？");
}

// The text-entry dialog open over the login screen's mobile field, a number half typed.
testing_support::Outcome reachLoginTyping(testing_support::AppDriver& driver) {
    if (auto login = reachLogin(driver); !login) return login;
    if (auto tapped = driver.tapText("输入您的手机号"); !tapped) return tapped;
    if (!TextEntryDialog::shared().insert("1381234"))
        return testing_support::Outcome::failure("no dialog opened");
    driver.pumpFrames(1);
    return driver.expectText("1381234");
}

testing_support::Outcome reachRetrievePwd(testing_support::AppDriver& driver) {
    return reachAccountScreen(driver, tolvar::ZKID_RETRIEVE_PWD, engine::Value::null(), "发送验证码");
}

testing_support::Outcome reachResetPwd(testing_support::AppDriver& driver) {
    return reachAccountScreen(driver, tolvar::ZKID_RESET_PWD, engine::Value("13800138000"), "修改");
}

testing_support::Outcome reachSignPhone(testing_support::AppDriver& driver) {
    return reachAccountScreen(driver, tolvar::ZKID_SIGN_PHONE, engine::Value::null(), "《Tolvar服务协议》");
}

// The code step sends its code at once; the answer's box is closed to show the countdown.
testing_support::Outcome reachSignFirst(testing_support::AppDriver& driver) {
    if (auto reached = reachAccountScreen(driver, tolvar::ZKID_SIGN_FIRST, engine::Value("13800138000"),
                                          "验证码已发送到13800138000");
        !reached)
        return reached;
    if (auto answered = driver.answer(
            "/sms/send_sms_verify.bl", 200,
            R"({"code":101,"cVal":"","body":{"statusCode":"send_success","statusMessage":"验证码已发送"}})");
        !answered)
        return answered;
    driver.pumpFrames(2);
    if (auto closed = driver.tapText("关闭"); !closed) return closed;
    driver.pump(kSlide);
    return driver.expectText("（56）重试");
}

testing_support::Outcome reachSignSecond(testing_support::AppDriver& driver) {
    return reachAccountScreen(
        driver, tolvar::ZKID_SIGN_SECOND,
        engine::IntValueMap{{1, engine::Value("13800138000")}, {2, engine::Value("123456")}}, "设置登录密码");
}

testing_support::Outcome reachSignThird(testing_support::AppDriver& driver) {
    return reachAccountScreen(driver, tolvar::ZKID_SIGN_THIRD, engine::Value::null(), "立即验证");
}

testing_support::Outcome reachSignSuccess(testing_support::AppDriver& driver) {
    return reachAccountScreen(driver, tolvar::ZKID_SIGN_SUCCESS, engine::Value::null(), "我没有分享码>>");
}

// The app of the core library: its delegate, and the screens reached so far for the tour.
class CoreAppEntry : public AppEntry {
  public:
    // Each boot starts a fresh manager, so the screen metrics follow that boot's window (the tour
    // boots several sizes in one process).
    std::unique_ptr<engine::AppDelegate> createDelegate() override {
        tolvar::ZKManager::destroyInstance();
        return tolvar::createAppDelegate();
    }
    void connectNetwork() override {
        engine::HttpClient::shared().setTransport(
            tolvar::makeServiceTransport(tolvar::ZKManager::readSettingsFile()));
    }

    std::vector<TourScreen> tourScreens() override {
        return {
            {"splash",
             [](testing_support::AppDriver& driver) {
                 driver.pump(kSplashShown);
                 return testing_support::Outcome::success();
             }},
            {"web", reachIntroductionPage},
            {"home-1080x1920", reachHome, {1080, 1920}},
            {"home-720x1280", reachHome, {720, 1280}},
            {"home-tier-1080x1920", reachHomeTier, {1080, 1920}},
            {"home-tier-720x1280", reachHomeTier, {720, 1280}},
            {"login", reachLogin},
            {"login-typing", reachLoginTyping},
            {"retrieve-pwd", reachRetrievePwd},
            {"reset-pwd", reachResetPwd},
            {"sign-phone", reachSignPhone},
            {"sign-first", reachSignFirst},
            {"sign-second", reachSignSecond},
            {"sign-third", reachSignThird},
            {"sign-success", reachSignSuccess},
        };
    }
};

}  // namespace

std::unique_ptr<AppEntry> makeAppEntry() {
    return std::make_unique<CoreAppEntry>();
}

}  // namespace host
