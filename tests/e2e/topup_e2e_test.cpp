#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "AppRun.h"
#include "SuiteServer.h"
#include "TestAccounts.h"
#include "core/bridge/PaymentBridge.h"
#include "core/screens/topup/Recharge.h"
#include "core/screens/topup/RechargeResult.h"
#include "core/widgets/ZKMsgBox.h"
#include "host/desktop/ProviderPayments.h"

namespace tolvar {
namespace {

using e2e::AppRun;
using SheetResult = host::PaymentResultStrings;

// Top-ups through the app, paid at the service's simulated provider as the payment sheet pays them.
class TopupEndToEndTest : public testing::ServiceSuite {
  protected:
    // A user with a verified identity and no card yet, logged in on the app.
    testing::TestUser logIn(AppRun& app) {
        testing::ServiceClient client(*server_);
        // The process id gives a block of ten and the counter a place in it: process 4321 starts
        // with serial 43211 and so with mobile number 13600043211. The identity card needs a
        // smaller number, 43211 % 999 + 1 = 255, which stays between 1 and 999.
        const int serial = ::getpid() % 10000 * 10 + ++users_;
        testing::TestUser user =
            testing::registerUser(client, std::to_string(13600000000LL + serial), "topup-pass1");
        testing::bindIdentity(client, user, "王小明", testing::idCardNumber("19900101", serial % 999 + 1));
        // Only noted in the TestUser. The card becomes bound when the first payment made with it
        // succeeds.
        user.cardNo = testing::bankCardNumber("622202", serial);
        app.toLogin();
        app.logIn(user.mobileNo, user.password);
        EXPECT_TRUE(app.untilScreen(ZKID_HOME));
        // Later requests for the balance are made in this user's session, so they need the name
        // the app received at login.
        user.userName = ZKDATA::getUserNm();
        return user;
    }

    // Asks the service in the user's session, which makes the answer independent of anything the
    // app has cached or drawn.
    std::string balanceOf(const testing::TestUser& user) {
        testing::ServiceClient client(*server_);
        return client.get(testing::sessionParams(user, "/user/userAccountAvlAmt.bl")).text("avlAmt");
    }

    // The recharge screen, its form drawn and the bank's limit known; a new card is typed in.
    Recharge* openRecharge(AppRun& app, const testing::TestUser& user) {
        // Pushes the layer directly instead of tapping a way to it, so the helper works from
        // whichever screen is in front.
        app.main()->pushLayer(ZKID_RECHARGE, engine::Value::null(), false);
        EXPECT_TRUE(app.untilScreen(ZKID_RECHARGE));
        EXPECT_TRUE(app.untilText("前往充值"));
        auto* screen = dynamic_cast<Recharge*>(app.main()->getCurLayer());
        if (screen == nullptr) return nullptr;
        // The form has a card field only while no card is bound. The limit is awaited after the
        // card has been typed, since without a card number a new user's bank would not be known.
        if (screen->getCardField() != nullptr) app.fillField(*screen->getCardField(), user.cardNo);
        EXPECT_TRUE(app.until([&] { return screen->getLimit() > 0; })) << "no limit";
        return screen;
    }

    // Types the amount and presses the button; the order the app hands to the sheet.
    std::vector<std::string> order(AppRun& app, Recharge* screen, const std::string& amount) {
        // Earlier orders stay in the host's list, so the new one is recognised by the list
        // growing. If none arrives, the result is an empty vector, which the callers' check for 17
        // fields catches.
        const std::size_t before = app.host->paymentOrders().size();
        app.fillField(*screen->getAmountField(), amount);
        app.tapNode(*screen->getRechargeButton());
        EXPECT_TRUE(app.until([&] { return app.host->paymentOrders().size() > before; })) << server_->log();
        const auto orders = app.host->paymentOrders();
        return orders.size() > before ? orders.back() : std::vector<std::string>{};
    }

    // What the simulator's sheet does when the person picks `outcome`: the order goes to the provider,
    // whose seven result strings are what the sheet reports.
    static SheetResult payAtProvider(const std::vector<std::string>& fields, const std::string& outcome) {
        return host::payAtProvider(server_->webBase(), fields, outcome);
    }

    // Static, so that each test's user gets a serial of its own although gtest builds a new
    // fixture every time.
    static inline int users_ = 0;
};

// Three top-ups run in sequence on one account, taking it from 0.00 to 100.00, 200.00 and 300.00.
// They differ in when the service learns of the payment: before the sheet answers, before the app
// asks, or after the app has asked.
TEST_F(TopupEndToEndTest, TopUpOfAHundredIsCreditedOnceHoweverTheNoticeAndTheQueryMeet) {
    AppRun app;
    const testing::TestUser user = logIn(app);
    ASSERT_EQ(balanceOf(user), "0.00");
    {
        SCOPED_TRACE("paid at once, a new card");
        Recharge* screen = openRecharge(app, user);
        ASSERT_NE(screen, nullptr);
        // A null field would mean that a card is already bound, and the later check that it
        // disappears would prove nothing.
        ASSERT_NE(screen->getCardField(), nullptr) << "no card is bound yet";
        const std::vector<std::string> fields = order(app, screen, "100.00");
        ASSERT_EQ(fields.size(), 17u);
        EXPECT_EQ(fields[5], "王小明");
        EXPECT_EQ(fields[8], "100.00");
        // As the simulator pays: the result comes from the provider's thread.
        host::ProviderPayments payments;
        SheetResult paid;
        // The callback runs on another thread and writes to paid by reference, so paid must not be
        // read before waitAll returns. nativePayEnded takes the seven strings one by one, in the
        // order the provider gives them.
        payments.pay(server_->webBase(), fields, "success", [&paid](const SheetResult& result) {
            paid = result;
            nativePayEnded(result[0], result[1], result[2], result[3], result[4], result[5], result[6]);
        });
        payments.waitAll();
        ASSERT_EQ(paid[0], "Y") << paid[5];
        ASSERT_TRUE(app.untilScreen(ZKID_RECHARGE_RESULT));
        EXPECT_TRUE(app.untilText("充值成功！"));
        EXPECT_TRUE(app.driver->hasText("充值金额为100.00元"));
        EXPECT_EQ(balanceOf(user), "100.00");

        // The sheet reporting again, and the provider asked again, change nothing.
        app.host->deliverPaymentResult(paid);
        // The frames give the app time to act on the repeated result; without them the screen
        // check would pass before anything could go wrong.
        app.driver->pumpFrames(3);
        EXPECT_EQ(app.main()->getCurLayerID(), ZKID_RECHARGE_RESULT);
        // An order can be paid once. The provider answers "N" to the second attempt, and the
        // balance stays at 100.00.
        EXPECT_EQ(payAtProvider(fields, "success")[0], "N");
        EXPECT_EQ(balanceOf(user), "100.00");
        app.driver->pressBack();
        ASSERT_TRUE(app.untilScreen(ZKID_HOME));
    }
    {
        SCOPED_TRACE("pending, the provider's notice before the app's query; the card is bound now");
        Recharge* screen = openRecharge(app, user);
        ASSERT_NE(screen, nullptr);
        // The first payment bound the card, so the form shows the bank and the last four digits in
        // place of a field.
        EXPECT_EQ(screen->getCardField(), nullptr);
        EXPECT_TRUE(app.driver->hasText("工商银行（" + user.cardNo.substr(user.cardNo.size() - 4) + "）"))
            << ::testing::PrintToString(app.driver->visibleTexts());
        // The provider settles the order inside this call, before the app hears of it. When the
        // app gets "PROCESSING" and queries the service, the money is already there and the screen
        // reports success.
        const SheetResult pending = payAtProvider(order(app, screen, "100.00"), "pending");
        ASSERT_EQ(pending[3], "PROCESSING");
        app.host->deliverPaymentResult(pending);
        ASSERT_TRUE(app.untilScreen(ZKID_RECHARGE_RESULT));
        EXPECT_TRUE(app.untilText("充值成功！")) << ::testing::PrintToString(app.driver->visibleTexts());
        EXPECT_EQ(balanceOf(user), "200.00");
        app.driver->pressBack();
        ASSERT_TRUE(app.untilScreen(ZKID_HOME));
    }
    {
        SCOPED_TRACE("pending, the provider's notice after the app's query");
        Recharge* screen = openRecharge(app, user);
        ASSERT_NE(screen, nullptr);
        const std::vector<std::string> fields = order(app, screen, "100.00");
        ASSERT_EQ(fields.size(), 17u);
        // The sheet reports the payment under way before the provider has settled it.
        app.host->deliverPaymentResult(
            {"Y", fields[0], fields[8], "PROCESSING", fields[15], "支付处理中", ""});
        ASSERT_TRUE(app.untilScreen(ZKID_RECHARGE_RESULT));
        auto* result = dynamic_cast<RechargeResult*>(app.main()->getCurLayer());
        ASSERT_NE(result, nullptr);
        ASSERT_TRUE(app.until([&] { return result->isDrawn(); }));
        // The query came too early, so the app reports a failure although the payment will still
        // go through. The wait for isDrawn matters: before that the status may not have been set.
        EXPECT_EQ(result->getStatus(), "FAILURE") << "not credited when the app asked";
        EXPECT_EQ(balanceOf(user), "200.00");
        // Now the provider settles the order and the account grows to 300.00, whatever the app
        // showed. Paying it once more is answered "N" and adds nothing.
        EXPECT_EQ(payAtProvider(fields, "pending")[0], "Y");
        EXPECT_EQ(balanceOf(user), "300.00");
        EXPECT_EQ(payAtProvider(fields, "pending")[0], "N");
        EXPECT_EQ(balanceOf(user), "300.00");
    }
}

// Both outcomes are tried on the same open form, which also shows that a payment without success
// leaves the form ready for another order.
TEST_F(TopupEndToEndTest, CancelledAndFailedPaymentsLeaveTheBalanceAsItWas) {
    AppRun app;
    const testing::TestUser user = logIn(app);
    Recharge* screen = openRecharge(app, user);
    ASSERT_NE(screen, nullptr);
    struct Case {
        const char* outcome;
        const char* message;
    };
    for (const Case& c : {Case{"cancel", "用户取消支付"}, Case{"fail", "支付失败，请稍后重试"}}) {
        SCOPED_TRACE(c.outcome);
        const SheetResult result = payAtProvider(order(app, screen, "100.00"), c.outcome);
        EXPECT_EQ(result[0], "N");
        app.host->deliverPaymentResult(result);
        ASSERT_TRUE(app.until([&] { return app.main()->getMsgBox() != nullptr; }));
        EXPECT_EQ(app.main()->getMsgBox()->getMessageLabel()->getString(), c.message);
        // The box must be gone before the next round; otherwise its wait for a box would end at
        // once on the old message.
        app.tap("确认");
        EXPECT_EQ(app.main()->getCurLayerID(), ZKID_RECHARGE);
        // A listener left behind could react to the result of the next order as well.
        EXPECT_FALSE(screen->hasPaymentListener());
        EXPECT_EQ(balanceOf(user), "0.00");
    }
}

}  // namespace
}  // namespace tolvar
