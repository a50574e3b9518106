/*
 * Buys products through the app's purchase screen and checks the outcome twice, on screen and in
 * the account figures the service reports. It covers a normal purchase, one whose answer is lost,
 * a trade password locked after repeated errors and a product that sells out. A test prepares its
 * user by direct service calls, logs in on the app and then calls openPurchase(), which expects
 * the home screen that logIn() leaves. Account figures are read through a separate client, using
 * the session name the app received at login.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "AppRun.h"
#include "SuiteServer.h"
#include "TestAccounts.h"
#include "core/screens/product/ZKHome.h"
#include "core/screens/product/ZKPurchase.h"
#include "core/screens/product/ZKPurchaseSuccess.h"
#include "core/widgets/JQEditBox.h"
#include "core/widgets/TPPopup.h"
#include "core/widgets/ZKMsgBox.h"

namespace tolvar {
namespace {

using e2e::AppRun;

// Buying through the app against the service: the products, the balance and the experience money are
// the service's own.
class PurchaseEndToEndTest : public testing::ServiceSuite {
  protected:
    // A registered user (with the registration's experience money) whose identity is bound.
    static testing::TestUser newUser(testing::ServiceClient& client) {
        // Process id and counter together make the serial: pid 12345 and the first user give
        // 23451, so the mobile number is 13500023451. The identity sequence is folded into 1 to
        // 999, here 23451 % 999 + 1 = 475.
        const int serial = ::getpid() % 10000 * 10 + ++users_;
        testing::TestUser user =
            testing::registerUser(client, std::to_string(13500000000LL + serial), "buyer-pass1");
        testing::bindIdentity(client, user, "李小红", testing::idCardNumber("19880808", serial % 999 + 1));
        return user;
    }

    // The user logs in on the app, which then holds the session.
    static void logIn(AppRun& app, testing::TestUser& user) {
        app.toLogin();
        app.logIn(user.mobileNo, user.password);
        ASSERT_TRUE(app.untilScreen(ZKID_HOME));
        // Login starts a new session, so the name is written back into the caller's user; later
        // calls to accountMember() build their parameters from it.
        user.userName = ZKDATA::getUserNm();
    }

    // A service under load may answer "服务繁忙" for a moment; a person pays again.
    static void topUpRetrying(testing::ServiceClient& client, testing::TestUser& user,
                              const std::string& amount) {
        // Tries three times at most, without a pause, and lets the third failure through to the
        // test. Exceptions that are not runtime_error are not retried.
        for (int attempt = 1;; ++attempt) {
            try {
                testing::topUp(client, *server_, user, amount);
                return;
            } catch (const std::runtime_error&) {
                if (attempt == 3) throw;
            }
        }
    }

    // Asks the service directly, so the figure does not depend on what the app shows or has
    // stored.
    static std::string accountMember(const testing::TestUser& user, const char* member) {
        testing::ServiceClient client(*server_);
        return client.get(testing::sessionParams(user, "/user/accountInfo.bl")).text(member);
    }

    // From the home screen to the purchase screen of the term shown as `days`, once its account and
    // availability answers are in.
    static ZKPurchase* openPurchase(AppRun& app, const std::string& days) {
        auto* home = dynamic_cast<ZKHome*>(app.main()->getCurLayer());
        EXPECT_NE(home, nullptr);
        if (home == nullptr) return nullptr;
        // The list is asked for again on arrival; its answer rebuilds the day bar.
        EXPECT_TRUE(
            app.until([&] { return !home->getPages().empty() && home->getRequestListener() == nullptr; }));
        // The terms come into view one cell at a time from the last one on sale.
        for (const char* term : {"180天", "90天", "30天"}) {
            app.tap(term);
            app.driver->pump(0.5);
            // For "90天" the loop taps 180天, then 90天, and stops; "30天" needs all three taps. The
            // pump after each tap gives the bar time to bring the next cell into view.
            if (term == days) break;
        }
        app.tap("购买");
        EXPECT_TRUE(app.untilScreen(ZKID_PURCHASE));
        auto* screen = dynamic_cast<ZKPurchase*>(app.main()->getCurLayer());
        EXPECT_NE(screen, nullptr);
        if (screen == nullptr) return nullptr;
        // The screen asks for its figures on opening; reading or buying before that is over would
        // work on unfinished values.
        EXPECT_TRUE(app.until([&] { return screen->getRequestListener() == nullptr; }));
        return screen;
    }

    static inline int users_ = 0;
};

TEST_F(PurchaseEndToEndTest, BuysANinetyDayProductWithBalanceAndExperienceMoney) {
    testing::ServiceClient client(*server_);
    testing::TestUser user = newUser(client);
    topUpRetrying(client, user, "20000");
    AppRun app;
    logIn(app, user);
    // newUser() sets no trade password, which is what sends the first tap on the buy button to the
    // setup screen.
    ASSERT_EQ(ZKDATA::getHasTradePw(), "N");
    ASSERT_EQ(accountMember(user, "avlAmt"), "20000.00") << server_->log();

    ZKPurchase* screen = openPurchase(app, "90天");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(app.untilText("20000.00"));
    EXPECT_EQ(screen->getExperienceMoney(), 500);
    EXPECT_TRUE(screen->getExperienceBox()->isVisible());
    app.fill("1000元起购", "10000");

    SCOPED_TRACE("the trade password is set first");
    app.tap("立即购买");
    ASSERT_TRUE(app.untilScreen(ZKID_TP_SETUP));
    app.driver->pump(0.3);
    app.type("135790");
    app.driver->pump(0.3);
    ASSERT_TRUE(app.untilText("请再次输入以确认"));
    app.type("135790");
    ASSERT_TRUE(app.untilScreen(ZKID_PURCHASE)) << server_->log();
    EXPECT_EQ(ZKDATA::getHasTradePw(), "Y");
    // The very same screen object comes back, with the amount typed before. The second tap on the
    // buy button therefore needs no new input.
    EXPECT_EQ(app.main()->getCurLayer(), screen);

    SCOPED_TRACE("then the purchase");
    app.tap("立即购买");
    ASSERT_TRUE(app.until([&] { return app.main()->getTPPopup() != nullptr; }));
    // The 10000 typed plus 500 of experience money.
    EXPECT_TRUE(app.driver->hasText("购买90天产品\n¥10500"));
    app.type("135790");
    ASSERT_TRUE(app.untilScreen(ZKID_PURCHASE_SUCCESS)) << server_->log();
    auto* success = dynamic_cast<ZKPurchaseSuccess*>(app.main()->getCurLayer());
    ASSERT_NE(success, nullptr);
    // 10,500 below 30,000 at the 90-day low rate of 7.0 over 90 days.
    for (const char* text : {"投资金额：¥10500", "投资期限：90天", "预期收益：¥181.23"})
        EXPECT_TRUE(app.driver->hasText(text)) << text;
    // Only the typed 10000 leaves the balance of 20000; the experience money makes up the rest of
    // the 10500 invested.
    EXPECT_EQ(success->getRemainingBalance(), "10000.00");
    EXPECT_EQ(accountMember(user, "avlAmt"), "10000.00");
    EXPECT_EQ(accountMember(user, "investingAmt"), "10500.00");
    EXPECT_EQ(accountMember(user, "redAmt"), "0.00") << "the experience money went into the purchase";
}

// The service makes the purchase but its answer never reaches the app: the app finds it made in the
// account's figures, and nothing is bought twice.
TEST_F(PurchaseEndToEndTest, APurchaseWhoseAnswerIsLostIsFoundMadeAndBoughtOnce) {
    testing::ServiceClient client(*server_);
    testing::TestUser user = newUser(client);
    // Set through the service beforehand, so that the buy button leads straight to the password
    // popup.
    testing::setTradePassword(client, user, "246802");
    topUpRetrying(client, user, "5000");
    AppRun app;
    logIn(app, user);
    ASSERT_NE(openPurchase(app, "30天"), nullptr);
    EXPECT_TRUE(app.untilText("5000.00"));
    app.fill("1000元起购", "1000");
    // Must be armed before the purchase goes out, as it applies to the next answer on that path.
    app.network->loseNextAnswer("/dyh/invest.bl");
    app.tap("立即购买");
    ASSERT_TRUE(app.until([&] { return app.main()->getTPPopup() != nullptr; }));
    app.type("246802");
    ASSERT_TRUE(app.untilScreen(ZKID_PURCHASE_SUCCESS)) << server_->log();
    // Shows that the answer really was lost, so the success screen came from the app's own look at
    // the account.
    EXPECT_EQ(app.network->lostAnswers(), 1u);
    EXPECT_TRUE(app.driver->hasText("投资金额：¥1500")) << "with the registration's experience money";
    // A second purchase would show here: one leaves 5000 - 1000 = 4000 in the balance and puts
    // 1000 + 500 = 1500 into investment.
    EXPECT_EQ(accountMember(user, "avlAmt"), "4000.00");
    EXPECT_EQ(accountMember(user, "investingAmt"), "1500.00");
}

TEST_F(PurchaseEndToEndTest, FiveWrongTradePasswordsEndInTheServicesLock) {
    testing::ServiceClient client(*server_);
    testing::TestUser user = newUser(client);
    testing::setTradePassword(client, user, "246802");
    topUpRetrying(client, user, "5000");
    AppRun app;
    logIn(app, user);
    ASSERT_NE(openPurchase(app, "90天"), nullptr);
    app.fill("1000元起购", "1000");
    app.tap("立即购买");
    ASSERT_TRUE(app.until([&] { return app.main()->getTPPopup() != nullptr; }));
    std::string lastText;
    // Each round waits for a message box, so the one before has to be closed first; otherwise the
    // wait would end at once on the old text. The fifth box is left open for the check after the
    // loop.
    for (int attempt = 1; attempt <= 5; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        app.type("111111");
        ASSERT_TRUE(app.until([&] { return app.main()->getMsgBox() != nullptr; })) << server_->log();
        lastText = app.main()->getMsgBox()->getMessageLabel()->getString();
        if (attempt < 5) {
            EXPECT_EQ(lastText, "交易密码输入错误！");
            app.tap("重新输入");
        }
    }
    EXPECT_EQ(lastText, "交易密码错误次数过多，请15分钟后再试");
    // Closes the fifth box and returns to the popup, where the correct password is tried during
    // the lock.
    app.tap("重新输入");
    app.type("246802");
    ASSERT_TRUE(app.until([&] { return app.main()->getMsgBox() != nullptr; }));
    EXPECT_EQ(app.main()->getMsgBox()->getMessageLabel()->getString(), "交易密码错误次数过多，请15分钟后再试")
        << "the right password is locked out too";
    EXPECT_EQ(accountMember(user, "avlAmt"), "5000.00");
}

TEST_F(PurchaseEndToEndTest, TheSoldOutProductCannotBeBought) {
    testing::ServiceClient client(*server_);
    testing::TestUser buyer = newUser(client);
    AppRun app;
    // The buyer is logged in before the stock is bought up, so the product sells out while the app
    // is already running.
    logIn(app, buyer);
    // Meanwhile someone else buys all of the 30-day product, 5,000,000, in payments the bank allows.
    {
        testing::TestUser whale = newUser(client);
        whale.cardNo = testing::bankCardNumber("622848", ::getpid() % 10000);
        // 25 payments of 200,000 make the 5,000,000 needed for the whole product.
        for (int payment = 0; payment < 25; ++payment)
            topUpRetrying(client, whale, "200000");
        testing::setTradePassword(client, whale, "975310");
        testing::checkTradePassword(client, whale);
        // This user never logs in on the app, so the session from registration is still the one to
        // use.
        auto params = testing::sessionParams(whale, "/dyh/invest.bl");
        params["pid"] = "P030";
        params["originAmt"] = "5000000";
        params["useRed"] = "N";
        ASSERT_EQ(client.get(params).text("errorMsg"), "") << server_->log();
    }
    ZKPurchase* screen = openPurchase(app, "30天");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(app.untilText("1000元起购，还剩¥0"));
    EXPECT_EQ(screen->getBuyButton()->getTitleText(), "售罄");
    EXPECT_FALSE(screen->getBuyButton()->isEnabled());
    // With a valid amount filled in, the sold-out state is what is left to hold the purchase back.
    // The result of the tap on the disabled button is ignored; what counts is that no request and
    // no popup follow.
    app.fill("1000元起购", "1000");
    (void)app.driver->tapText("售罄");
    app.driver->pump(0.5);
    EXPECT_EQ(screen->getRequestListener(), nullptr) << "nothing sent";
    EXPECT_EQ(app.main()->getTPPopup(), nullptr);

    SCOPED_TRACE("a fresh product list shows it sold out");
    app.driver->pressBack();
    ASSERT_TRUE(app.untilScreen(ZKID_HOME));
    // Marks the product list as out of date before home is replaced by a new home layer. The wait
    // below for the flag to clear tells that the list has been renewed.
    ZKDATA::needUpdateInvest = true;
    app.main()->replaceLayer(ZKID_HOME, engine::Value::null(), false);
    ASSERT_TRUE(app.untilScreen(ZKID_HOME));
    auto* home = dynamic_cast<ZKHome*>(app.main()->getCurLayer());
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(app.until([&] { return !ZKDATA::needUpdateInvest; }));
    // Home opens on a later term, so both the day bar and the pages are moved to the first one,
    // the 30-day product, before its button is read.
    home->getDayBar()->scrollToDay(0, false);
    home->scrollToPage(0);
    app.driver->pump(0.5);
    EXPECT_EQ(home->getBuyButton()->getTitleText(), "售罄");
    EXPECT_FALSE(home->getBuyButton()->isEnabled());
}

}  // namespace
}  // namespace tolvar
