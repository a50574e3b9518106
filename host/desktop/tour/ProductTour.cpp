#include "core/app/ZKConst.h"
#include "core/data/ZKDATA.h"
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

// A verified user with a trade password, as the screens of buying need one.
void signInBuyer() {
    tolvar::ZKDATA::setMobileNo("13800138000");
    tolvar::ZKDATA::setUserNm("TVtourbuyer1");
    tolvar::ZKDATA::setRealNm("王小明");
    tolvar::ZKDATA::setIdCardNo("110101199001011237");
    tolvar::ZKDATA::setHasTradePw("Y");
}

std::string answerOf(const std::string& body) {
    // An answer without a check value is taken as it is, so the tour needs no signing key.
    return R"({"code":101,"cVal":"","body":)" + body + "}";
}

// The purchase screen of the 90-day term from the home screen's buy button, with a balance and
// experience money, an amount typed.
testing_support::Outcome reachPurchase(testing_support::AppDriver& driver) {
    if (auto home = reachHome(driver); !home) return home;
    signInBuyer();
    for (const char* term : {"180天", "90天"}) {
        if (auto tapped = driver.tapText(term); !tapped) return tapped;
        driver.pump(kSlide);
    }
    if (auto tapped = driver.tapText("购买"); !tapped) return tapped;
    driver.pump(kSlide);
    if (auto answered = driver.answer(
            "/user/accountInfo.bl", 200,
            answerOf(R"({"statusCode":"account","statusMessage":"","avlAmt":"26800.00","redAmt":"500.00"})"));
        !answered)
        return answered;
    driver.pumpFrames(2);
    if (auto answered =
            driver.answer("/dyh/leftAmt.bl", 200,
                          answerOf(R"({"statusCode":"left","statusMessage":"","leftAmt":"8650000"})"));
        !answered)
        return answered;
    driver.pump(kSettled);
    if (auto tapped = driver.tapText("1000元起购"); !tapped) return tapped;
    if (auto typed = host::TextEntryDialog::shared().typeAndConfirm("20000"); !typed.empty())
        return testing_support::Outcome::failure(typed);
    driver.pump(kSlide);
    return driver.expectText("使用体验金");
}

// The trade-password popup of that purchase, three digits typed.
testing_support::Outcome reachTradePasswordPopup(testing_support::AppDriver& driver) {
    if (auto purchase = reachPurchase(driver); !purchase) return purchase;
    if (auto tapped = driver.tapText("立即购买"); !tapped) return tapped;
    driver.pump(kSlide);
    if (!host::TextEntryDialog::shared().insert("135"))
        return testing_support::Outcome::failure("the popup's keyboard is not open");
    driver.pumpFrames(2);
    return driver.expectText("购买90天产品\n¥20500");
}

// The reset path's steps, pushed as the popup's forgotten password pushes them.
testing_support::Outcome reachTradePasswordSms(testing_support::AppDriver& driver) {
    if (auto home = reachHome(driver); !home) return home;
    signInBuyer();
    return reachPushed(driver, tolvar::ZKID_TP_SMS_VERIFY, engine::Value(true), "138****8000");
}

testing_support::Outcome reachTradePasswordId(testing_support::AppDriver& driver) {
    if (auto home = reachHome(driver); !home) return home;
    signInBuyer();
    return reachPushed(driver, tolvar::ZKID_TP_ID_VERIFY, engine::Value::null(),
                       "请填入实名认证时的身份证号码");
}

// The new password's second entry, after the first six digits.
testing_support::Outcome reachTradePasswordSetup(testing_support::AppDriver& driver) {
    if (auto home = reachHome(driver); !home) return home;
    signInBuyer();
    if (auto pushed = reachPushed(driver, tolvar::ZKID_TP_SETUP, engine::Value::null(), "请设置6立交易密码");
        !pushed)
        return pushed;
    if (!host::TextEntryDialog::shared().insert("246810"))
        return testing_support::Outcome::failure("the keyboard is not open");
    driver.pump(kSlide);
    if (!host::TextEntryDialog::shared().insert("24"))
        return testing_support::Outcome::failure("the keyboard is not open");
    driver.pumpFrames(2);
    return driver.expectText("请再次输入以确认");
}

testing_support::Outcome reachPurchaseSuccess(testing_support::AppDriver& driver) {
    if (auto home = reachHome(driver); !home) return home;
    signInBuyer();
    return reachPushed(driver, tolvar::ZKID_PURCHASE_SUCCESS,
                       engine::IntValueMap{{1, engine::Value("90")},
                                           {2, engine::Value("50000")},
                                           {3, engine::Value("8.5")},
                                           {4, engine::Value("90")},
                                           {5, engine::Value("12345.60")}},
                       "预期收益：¥1047.95");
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
        {"purchase", tolvar::ZKID_PURCHASE, "ZKPurchase", reachPurchase},
        {"purchase-720x1280", tolvar::ZKID_PURCHASE, "ZKPurchase", reachPurchase, {720, 1280}},
        {"tp-popup", tolvar::ZKID_PURCHASE, "ZKPurchase", reachTradePasswordPopup},
        {"tp-sms-verify", tolvar::ZKID_TP_SMS_VERIFY, "TPSMSVerify", reachTradePasswordSms},
        {"tp-id-verify", tolvar::ZKID_TP_ID_VERIFY, "TPIDVerify", reachTradePasswordId},
        {"tp-setup", tolvar::ZKID_TP_SETUP, "TPSetup", reachTradePasswordSetup},
        {"purchase-success", tolvar::ZKID_PURCHASE_SUCCESS, "ZKPurchaseSuccess", reachPurchaseSuccess},
    };
}

}  // namespace host::tour
