#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/app/ZKMain.h"
#include "core/bridge/testing/RecordingHost.h"
#include "core/screens/topup/Recharge.h"
#include "core/widgets/JQEditBox.h"
#include "engine/ui/Button.h"
#include "host/driver/AppDriver.h"
#include "host/driver/SceneSearch.h"
#include "tests/support/ServiceAnswers.h"

namespace tolvar::screen_testing {

// On the recharge screen a user with a bound card tops up `amount` and the payment sheet reports it
// paid: the result page replaces the form.
inline void payTopUp(testing_support::AppDriver& driver, RecordingHost& host, Recharge& form,
                     const std::string& amount) {
    const auto answer = [&driver](const char* path, const std::string& body) {
        const auto answered = driver.answer(path, 200, app_testing::signedAnswer(body));
        ASSERT_TRUE(answered.ok()) << answered.message();
        driver.pumpFrames(2);
    };
    answer("/money/go_recharge.bl",
           R"({"statusCode":"card_bound","cardNo":"6222021234567890123","userRealName":"王小明",)"
           R"("bankNm":"工商银行","bindBankCardYn":"Y","bankCode":"01020000"})");
    answer("/money/query_card.bl",
           R"({"statusCode":"card_supported","bankNm":"工商银行","bankCode":"01020000","limitAmtDay":5})");
    const engine::Rect field = testing_support::worldRect(*form.getAmountField());
    ASSERT_TRUE(driver.tap({field.midX(), field.midY()}).ok());
    ASSERT_TRUE(driver.typeText(amount).ok());
    driver.pumpFrames(1);
    const engine::Rect button = testing_support::worldRect(*form.getRechargeButton());
    ASSERT_TRUE(driver.tap({button.midX(), button.midY()}).ok());
    driver.pumpFrames(1);
    std::string order;
    for (const char* key : {"no_order", "oid_partner", "busi_partner", "sign_type", "notify_url", "acct_name",
                            "name_goods", "card_no", "money_order", "info_order", "risk_item", "sign",
                            "valid_order", "id_type", "user_id", "dt_order", "id_no"}) {
        const std::string value = std::string(key) == "no_order" ? "TV20261224101500123456" : key;
        order += (order.empty() ? "\"" : ",\"") + std::string(key) + "\":\"" + value + "\"";
    }
    answer("/money/recharge.bl", R"({"statusCode":"order_created","llPayPaymentInfo":{)" + order + "}}");
    host.deliverPaymentResult(
        {"Y", "TV20261224101500123456", amount, "SUCCESS", "20261224101500", "交易成功", "2026122410150099"});
    driver.pump(0.5);
}

// From a screen with a "充值" button: a top-up is paid there, the back key leads back from the result
// page, and the app goes to the background and back while the screen slides in again.
inline void topUpAndComeBack(testing_support::AppDriver& driver, RecordingHost& host, ZKMain& main,
                             const std::string& amount) {
    ASSERT_TRUE(driver.tapText("充值").ok());
    driver.pump(0.3);
    auto* form = dynamic_cast<Recharge*>(main.getCurLayer());
    ASSERT_NE(form, nullptr);
    payTopUp(driver, host, *form, amount);
    ASSERT_EQ(main.getCurLayerID(), ZKID_RECHARGE_RESULT);
    driver.pressBack();
    driver.pumpFrames(2);
    driver.background();
    driver.foreground();
    driver.pump(0.3);
}

}  // namespace tolvar::screen_testing
