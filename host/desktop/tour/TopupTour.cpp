#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/data/ZKDATA.h"
#include "host/desktop/TestCards.h"
#include "host/desktop/TextEntryDialog.h"
#include "host/desktop/tour/TourPages.h"
#include "host/desktop/tour/TourSteps.h"

namespace host::tour {
namespace {

using testing_support::AppDriver;
using testing_support::Outcome;

// Answers without a check value are taken as they are, so the tour needs no signing key.
std::string unsigned101(const std::string& body) {
    // The body is pasted in as raw JSON, so it has to be one complete JSON value, such as an
    // object or an array. An empty body would leave the envelope malformed.
    return R"({"code":101,"cVal":"","body":)" + body + "}";
}

// A verified user as the login leaves the record.
void signedInUser() {
    // Just these four fields are written; the rest of the record stays as it was.
    tolvar::ZKDATA::setMobileNo("13800138000");
    tolvar::ZKDATA::setUserNm("TVa1b2c3d4e5");
    tolvar::ZKDATA::setRealNm("王小明");
    tolvar::ZKDATA::setIdCardNo("110101199001011237");
}

// Answers a request and lets the app run for kSlide, which gives the screen time to take the
// answer in and send its next request. That is what lets callers chain one answer after another.
Outcome answered(AppDriver& driver, const std::string& path, const std::string& body) {
    if (auto done = driver.answer(path, 200, unsigned101(body)); !done) return done;
    driver.pump(kSlide);
    return Outcome::success();
}

// A screen pushed over the home screen for a verified user, as far as it has slid in; its requests
// wait for their answers.
Outcome reachAsUser(AppDriver& driver, tolvar::ZKID id, const engine::Value& arg) {
    if (auto home = reachHome(driver); !home) return home;
    // The splash has loaded the (empty) stored record by now.
    signedInUser();
    tolvar::ZKManager::getInstance()->getZKMain()->pushLayer(id, arg, false);
    // A run of 0.3 instead of the 3.0 of kSettled: the first request is out by then, and callers
    // answer it before they wait for the screen to settle.
    driver.pump(kSlide);
    return Outcome::success();
}

Outcome reachRecharge(AppDriver& driver) {
    return reachAsUser(driver, tolvar::ZKID_RECHARGE, engine::Value::null());
}

Outcome reachBoundCard(AppDriver& driver) {
    if (auto opened = reachRecharge(driver); !opened) return opened;
    // The card answer has to come first: it names a bound card and its bank, and the form then
    // asks for that bank's limit. The limit of 5 is shown as 5万, so the text checked at the end
    // can appear only after the second answer.
    if (auto cards =
            answered(driver, "/money/go_recharge.bl",
                     R"({"cardNo":"6222021234567890123","userRealName":"王小明","bankNm":"工商银行",)"
                     R"("bindBankCardYn":"Y","bankCode":"01020000"})");
        !cards)
        return cards;
    if (auto limit = answered(driver, "/money/query_card.bl",
                              R"({"bankNm":"工商银行","bankCode":"01020000","limitAmtDay":5})");
        !limit)
        return limit;
    return driver.expectText("单笔限额5万");
}

// The payment sheet over the bound-card form, the amount typed and the signed order answered.
Outcome reachPaymentSheet(AppDriver& driver) {
    if (auto form = reachBoundCard(driver); !form) return form;
    if (auto tapped = driver.tapText("请输入您的充值金额"); !tapped) return tapped;
    // typeAndConfirm reports trouble as a text and success as an empty string, hence the test for
    // a non-empty reason. The tap before it is what opens the dialog for this field.
    if (const std::string why = TextEntryDialog::shared().typeAndConfirm("100.00"); !why.empty())
        return Outcome::failure(why);
    driver.pumpFrames(2);
    if (auto pressed = driver.tapText("前往充值"); !pressed) return pressed;
    std::string info;
    // money_order and the amount inside info_order repeat the 100.00 typed above, so a change to
    // one belongs in all three places. Values are pasted in without escaping and must hold no
    // quote or backslash. risk_item travels as the string "{}", not as an object.
    const std::pair<const char*, const char*> fields[] = {{"no_order", "TV20261224101500123456"},
                                                          {"oid_partner", "201408071000001543"},
                                                          {"busi_partner", "101001"},
                                                          {"sign_type", "MD5"},
                                                          {"notify_url", "https://api.test/payNotice.bl"},
                                                          {"acct_name", "王小明"},
                                                          {"name_goods", "Tolvar账户充值"},
                                                          {"card_no", "6222021234567890123"},
                                                          {"money_order", "100.00"},
                                                          {"info_order", "Tolvar账户充值100.00元"},
                                                          {"risk_item", "{}"},
                                                          {"sign", "0123456789abcdef0123456789abcdef"},
                                                          {"valid_order", "30"},
                                                          {"id_type", "0"},
                                                          {"user_id", "1"},
                                                          {"dt_order", "20261224101500"},
                                                          {"id_no", "110101199001011237"}};
    // The comma is added only once info holds something, so the text starts with the no_order pair
    // and has no comma at either end. The enclosing braces come with the answer below.
    for (const auto& [key, value] : fields)
        info += std::string(info.empty() ? "" : ",") + "\"" + key + "\":\"" + value + "\"";
    if (auto order = answered(driver, "/money/recharge.bl",
                              R"({"statusCode":"order_created","llPayPaymentInfo":{)" + info + "}}");
        !order)
        return order;
    return driver.expectText("确认支付");
}

// The new-card form once a card number has been typed and its bank answered.
Outcome reachNewCard(AppDriver& driver) {
    if (auto opened = reachRecharge(driver); !opened) return opened;
    if (auto cards = answered(driver, "/money/go_recharge.bl",
                              R"({"cardNo":"","userRealName":"王小明","bankNm":"","bindBankCardYn":"N",)"
                              R"("bankCode":""})");
        !cards)
        return cards;
    if (auto tapped = driver.tapText("请输入您的银行卡号"); !tapped) return tapped;
    // A card of 农业银行, the bank the answer below names.
    const char* card = kTestCards[2].number;
    if (const std::string why = TextEntryDialog::shared().typeAndConfirm(card); !why.empty())
        return Outcome::failure(why);
    driver.pumpFrames(2);
    if (auto limit = answered(driver, "/money/query_card.bl",
                              R"({"bankNm":"农业银行","bankCode":"01030000","limitAmtDay":2})");
        !limit)
        return limit;
    return driver.expectText("单笔限额2万");
}

// The keys are fixed positions: 1 the order number, 2 the amount, 3 the sheet's state, 4 the
// order's time, 5 the bill number. Order number, amount and time match the order in
// reachPaymentSheet.
engine::IntValueMap sheetResult(const std::string& sheetState, const std::string& billNo) {
    return {{1, engine::Value("TV20261224101500123456")},
            {2, engine::Value("100.00")},
            {3, engine::Value(sheetState)},
            {4, engine::Value("20261224101500")},
            {5, engine::Value(billNo)}};
}

// With the state SUCCESS the page shows the payment as made without an answer from the service
// being supplied.
Outcome reachPaid(AppDriver& driver) {
    if (auto shown = reachAsUser(driver, tolvar::ZKID_RECHARGE_RESULT,
                                 sheetResult("SUCCESS", "2026122410150012345678"));
        !shown)
        return shown;
    driver.pump(kSettled);
    return driver.expectText("充值成功！");
}

// The sheet left the payment processing; the service's answer settles it.
Outcome reachQueried(AppDriver& driver, const std::string& billNo, const std::string& answer,
                     const std::string& shown) {
    if (auto opened = reachAsUser(driver, tolvar::ZKID_RECHARGE_RESULT, sheetResult("PROCESSING", billNo));
        !opened)
        return opened;
    // The answer comes before the long run, since the result text depends on it: successYn Y leads
    // to 充值成功！ and N to 充值失败！.
    if (auto settled = answered(driver, "/money/query_recharge.bl", answer); !settled) return settled;
    driver.pump(kSettled);
    return driver.expectText(shown);
}

Outcome reachSettledPaid(AppDriver& driver) {
    return reachQueried(driver, "2026122410150012345678", R"({"successYn":"Y"})", "充值成功！");
}

Outcome reachNotPaid(AppDriver& driver) {
    return reachQueried(driver, "", R"({"successYn":"N"})", "充值失败！");
}

}  // namespace

std::vector<TourScreen> topupTourScreens() {
    return {
        {"recharge-bound-card", tolvar::ZKID_RECHARGE, "Recharge", reachBoundCard},
        {"recharge-new-card", tolvar::ZKID_RECHARGE, "Recharge", reachNewCard},
        {"recharge-payment-sheet", tolvar::ZKID_RECHARGE, "Recharge", reachPaymentSheet},
        {"recharge-result-paid", tolvar::ZKID_RECHARGE_RESULT, "RechargeResult", reachPaid},
        {"recharge-result-settled-paid", tolvar::ZKID_RECHARGE_RESULT, "RechargeResult", reachSettledPaid},
        {"recharge-result-not-paid", tolvar::ZKID_RECHARGE_RESULT, "RechargeResult", reachNotPaid},
    };
}

}  // namespace host::tour
