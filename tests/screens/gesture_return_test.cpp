/*
 * Puts the lock over real screens with something in progress: a slide half done, an open box or
 * dialog, a money request still out. A typical test opens or sends something, takes the app away
 * and back, checks that one check screen lies on top, then draws the right pattern and looks at
 * what comes back. Requests are answered only when a test does so through the driver, which lets
 * an answer arrive under the lock. The table tests share one run of the app, so each round starts
 * from home and ends by clearing what it left open.
 */
#include <functional>
#include <string>

#include "core/app/BotBar.h"
#include "core/screens/info/ServiceCode.h"
#include "core/widgets/ZKMsgBox.h"
#include "tests/screens/money_fixture.h"

namespace tolvar::gesture_testing {
namespace {

constexpr const char* kPattern = "01258";

// Signed in with the lock on, on the real screens of every area over a stand-in home; whatever the
// user has under way when the app goes away, the check screen must be on display once the app is back.
class LockOnReturnTest : public money_testing::MoneyScreensTest {
  protected:
    void SetUp() override {
        MoneyScreensTest::SetUp();
        start(kPattern);
    }

    void openMoreTab() {
        tapNode(main->getBotBar()->getTabButton(2));
        driver->pump(0.3);
        ASSERT_EQ(main->getCurLayerID(), ZKID_MORE);
    }

    // The check screen is the one on display, at rest, over the screen the user was on, and nothing
    // under it takes a touch or a typed text.
    void expectLockedOver(ZKID under) {
        ASSERT_EQ(main->getCurLayerID(), ZKID_MIMA_CHECK);
        EXPECT_FALSE(main->isTransitioning());
        EXPECT_EQ(main->getCurLayer()->getPosition(), engine::Vec2(0, 0));
        EXPECT_TRUE(driver->hasText("欢迎您，138****5678"));
        // The back() call below needs a covered screen; it gives the one directly under the check
        // screen.
        ASSERT_FALSE(main->getLayerStack().empty());
        EXPECT_EQ(main->getLayerStack().back()->getZKID(), under);
        for (const auto& covered : main->getLayerStack())
            EXPECT_NE(covered->getZKID(), ZKID_MIMA_CHECK) << "one check screen";
        // The text dialog belongs to the host and not to a screen, so a covering screen does not
        // hide it; it must have been closed.
        EXPECT_EQ(host->openTextDialog(), nullptr) << "nothing can be typed behind the lock";
    }

    // The right pattern leads back to the screen the user was on.
    void unlockTo(ZKID under) {
        const auto drawn = drawOnCheck(kPattern);
        ASSERT_TRUE(drawn.ok()) << drawn.message();
        driver->pump(0.3);
        EXPECT_EQ(main->getCurLayerID(), under);
    }
};

TEST_F(LockOnReturnTest, TheCheckScreenComesOverWhateverIsUnderWay) {
    struct Case {
        const char* what;
        ZKID under;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"a screen still sliding in", ZKID_ABOUT_US,
         [&] {
             openMoreTab();
             // No time is pumped here after the tap, so the trip starts during the slide; the
             // screen coming in, not the one going out, is expected under the lock.
             tap("关于我们");
         }},
        {"a message box", ZKID_MORE,
         [&] {
             openMoreTab();
             tap("退出当前账户");
             ASSERT_NE(main->getMsgBox(), nullptr);
         }},
        {"the password box with its text-entry dialog", ZKID_MANAGE_PWD,
         [&] {
             push(ZKID_MANAGE_PWD);
             tap("修改手势密码");
             ASSERT_NE(main->getMsgBox(), nullptr);
             // Opens the host's dialog on top of the app's own box, so the lock has both to deal
             // with.
             tapNode(main->getMsgBox()->getPwdField());
             ASSERT_NE(host->openTextDialog(), nullptr);
         }},
        {"an option dialog", ZKID_TRADE_RECORD,
         [&] {
             push(ZKID_TRADE_RECORD);
             // An empty list settles the screen's request before the option dialog is opened.
             answer("/user/tradeList.bl", "[]");
             tap("全部操作");
             ASSERT_NE(main->getDlgBox(), nullptr);
         }},
        {"the text-entry dialog of a screen's field", ZKID_SERVICE_CODE,
         [&] {
             push(ZKID_SERVICE_CODE);
             tapNode(dynamic_cast<ServiceCode*>(main->getCurLayer())->getCodeField());
             ASSERT_NE(host->openTextDialog(), nullptr);
         }},
        {"the trade-password popup", ZKID_CASH_DRAW, [&] { openWithdrawalPopup(); }},
        {"the payment sheet", ZKID_RECHARGE, [&] { openPaymentSheet(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main->showLayer(ZKID_HOME, engine::Value::null(), true);
        driver->pump(0.3);
        ASSERT_EQ(main->getCurLayerID(), ZKID_HOME);
        c.open();
        // A fatal failure inside open() ends only that lambda, so the loop has to stop here
        // itself.
        if (HasFatalFailure()) return;
        awayAndBack();
        expectLockedOver(c.under);
        unlockTo(c.under);
        dropPending();
        // The pattern only lifts the lock; a box left open by this case would still be there in
        // the next one.
        main->removeMsgBox();
        main->removeDlgBox();
        main->removeTPPopup();
        driver->pumpFrames(1);
    }
}

// A money request out when the app goes away, answered while the check screen covers its screen: the
// money state follows the answer at once, and its result is on display once, after the pattern.
TEST_F(LockOnReturnTest, AnAnswerThatArrivesUnderTheLockShowsItsResultOnceUnlocked) {
    struct Case {
        const char* what;
        ZKID under;
        std::function<void()> send;
        const char* path;
        const char* body;
        // Whether the answer, with the one that follows it, changes getMoneyMoves(); false for the
        // refusals and for the trade password.
        bool moneyMoved;
        bool tradeFlag;  // the trade records' new-entry flag, kept through the unlock's reload
        ZKID shownOn;
        const char* shown;  // a text of the result page, or the message box's text; none for a return
        int code = 101;     // 102: refused, said in the box the request's answer brings
        // The request the answer leads to, sent and answered under the lock too.
        const char* nextPath = nullptr;
        const char* nextBody = nullptr;
        // The answer is lost on its way (the request timed out), after the service acted on it.
        bool lost = false;
    };
    const Case cases[] = {
        {"the withdrawal's receipt", ZKID_CASH_DRAW, [&] { sendWithdrawal(); }, "/money/withdrawals.bl",
         R"({"errorMsg":"","bankNm":"工商银行","cardNo":"6222020200112233445","moneyOrder":"100.00"})", true,
         false, ZKID_CASH_DRAW_SUCCESS, "100元"},
        {"the withdrawal's refusal", ZKID_CASH_DRAW, [&] { sendWithdrawal(); }, "/money/withdrawals.bl",
         R"({"errorMsg":"今日提现次数已满"})", false, false, ZKID_CASH_DRAW, "今日提现次数已满"},
        {"the withdrawal refused by the service", ZKID_CASH_DRAW, [&] { sendWithdrawal(); },
         "/money/withdrawals.bl", R"({"errorMsg":"账户已冻结"})", false, false, ZKID_CASH_DRAW, "账户已冻结",
         102},
        {"the early redemption's acceptance", ZKID_RECOVER, [&] { sendRedemption(); },
         "/user/redeem_apply.bl", R"({"success":"true"})", true, true, ZKID_RECOVER,
         "预计7日内将会赎回至您的账户"},
        {"the trade password's setting", ZKID_TP_SETUP, [&] { sendTradePasswordSetup(); },
         "/user/reset_trade_passwd.bl", R"({"statusCode":"reset_passwd_success","statusMessage":""})", false,
         false, ZKID_HOME, nullptr},
        {"the purchase's success", ZKID_PURCHASE, [&] { sendPurchase(); }, "/dyh/invest.bl",
         R"({"statusCode":"invest_success","errorMsg":""})", true, false, ZKID_PURCHASE_SUCCESS,
         "购买成功！"},
        {"the purchase's refusal", ZKID_PURCHASE, [&] { sendPurchase(); }, "/dyh/invest.bl",
         R"({"statusCode":"invest_refused","errorMsg":"该产品已售罄"})", false, false, ZKID_PURCHASE,
         "该产品已售罄"},
        {"the purchase its password check let through", ZKID_PURCHASE, [&] { typePurchasePassword(); },
         "/user/check_trade_pw.bl", R"({"statusCode":"pw_success"})", true, false, ZKID_PURCHASE_SUCCESS,
         "购买成功！", 101, "/dyh/invest.bl", R"({"statusCode":"invest_success","errorMsg":""})"},
        {"the lost purchase its check finds made", ZKID_PURCHASE, [&] { sendPurchase(); }, "/dyh/invest.bl",
         "", true, false, ZKID_PURCHASE_SUCCESS, "购买成功！", 101, "/user/accountInfo.bl",
         R"({"statusCode":"account","avlAmt":"19000.00","redAmt":"0.00","investingAmt":"1000.00"})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main->showLayer(ZKID_HOME, engine::Value::null(), true);
        driver->pump(0.3);
        // The flag outlives a round: the redemption case ends with it true, and the others expect
        // false.
        ZKDATA::setTransFlag(false);
        c.send();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(asked(c.path));
        awayAndBack();
        expectLockedOver(c.under);

        // Read after the lock is up and before the answer, so that a difference comes from the
        // answers alone.
        const unsigned movesBefore = ZKDATA::getMoneyMoves();
        // The lost purchase fails as a timeout, and the account request that follows tells whether
        // it went through: its answer shows 1000.00 being invested, so the case expects the
        // success page and a money move without any answer to the purchase itself.
        if (c.lost) {
            ASSERT_TRUE(driver->fail(c.path, "Timeout was reached").ok());
        } else {
            ASSERT_TRUE(driver->answer(c.path, 200, app_testing::signedAnswer(c.body, c.code)).ok());
        }
        driver->pump(0.3);
        // The follow-up may not wait for the pattern: once the trade password is accepted, the
        // purchase itself goes out while the lock is up.
        if (c.nextPath != nullptr) {
            ASSERT_TRUE(asked(c.nextPath)) << "the request it leads to goes out under the lock";
            ASSERT_TRUE(driver->answer(c.nextPath, 200, app_testing::signedAnswer(c.nextBody)).ok());
            driver->pump(0.3);
        }
        EXPECT_EQ(main->getCurLayerID(), ZKID_MIMA_CHECK) << "the result waits for the pattern";
        EXPECT_EQ(ZKDATA::getMoneyMoves() != movesBefore, c.moneyMoved)
            << "the money state follows the answer";

        const auto drawn = drawOnCheck(kPattern);
        ASSERT_TRUE(drawn.ok()) << drawn.message();
        // Longer than the 0.3 seconds of a plain unlock, as a result page may come in after the
        // check screen has gone.
        driver->pump(0.6);
        EXPECT_EQ(main->getCurLayerID(), c.shownOn);
        EXPECT_EQ(ZKDATA::getTransFlag(), c.tradeFlag);
        EXPECT_EQ(ZKDATA::getHasTradePw(), "Y") << "a trade password set under the lock stays set";
        if (c.shown != nullptr) {
            // A result is either on its own page with no box open, or the exact text of the
            // message box. The trade password's case has no text, as it only returns home.
            const bool onPage = driver->hasText(c.shown) && main->getMsgBox() == nullptr;
            EXPECT_TRUE(onPage || msgBoxText() == c.shown) << testing::PrintToString(driver->visibleTexts());
        }
        main->removeMsgBox();
        // Gives a second showing time to turn up, had the result been kept after its first.
        driver->pump(0.6);
        EXPECT_EQ(main->getMsgBox(), nullptr) << "shown once";
        EXPECT_EQ(main->getCurLayerID(), c.shownOn) << "shown once";
        dropPending();
        main->removeMsgBox();
    }
}

TEST_F(LockOnReturnTest, APaymentOrderAnsweredUnderTheLockOpensTheSheetOnlyOnceUnlocked) {
    askForPaymentOrder();
    if (HasFatalFailure()) return;
    awayAndBack();
    expectLockedOver(ZKID_RECHARGE);
    answerPaymentOrder();
    driver->pump(0.3);
    EXPECT_TRUE(host->paymentOrders().empty()) << "the sheet would lie over the check screen";
    unlockTo(ZKID_RECHARGE);
    // The order was held back and not dropped, and it leads to a single sheet.
    EXPECT_EQ(host->paymentOrders().size(), 1u);
}

TEST_F(LockOnReturnTest, TwoQuickTripsDuringASlideBringOneCheckScreen) {
    openMoreTab();
    tap("关于我们");
    driver->background();
    driver->foreground();
    // Two frames part the trips, so the second one comes before the slide and the lock asked for
    // by the first have settled.
    driver->pumpFrames(2);
    driver->background();
    driver->foreground();
    driver->pump(0.6);
    expectLockedOver(ZKID_ABOUT_US);
    unlockTo(ZKID_ABOUT_US);
    dropPending();
}

TEST_F(LockOnReturnTest, ATripWhileTheCheckScreenSlidesAwayAsksAgain) {
    awayAndBack();
    expectLockedOver(ZKID_HOME);
    const auto drawn = drawOnCheck(kPattern);
    ASSERT_TRUE(drawn.ok()) << drawn.message();
    // The right pattern has been accepted, but the check screen is still moving out; leaving at
    // this moment must bring the lock back and not let the earlier drawing count.
    ASSERT_TRUE(main->isTransitioning());
    driver->background();
    driver->foreground();
    driver->pump(0.6);
    expectLockedOver(ZKID_HOME);
    unlockTo(ZKID_HOME);
}

TEST_F(LockOnReturnTest, AWebPageKeepsItsTitleWhenTheLockIsLifted) {
    // Equal to the latestVersion answered below, so there is no newer version to offer while the
    // test goes on to the web page.
    host->setVersion("1.0.0");
    openMoreTab();
    tap("关于我们");
    driver->pump(0.3);
    answer("/checkVersion.bl", R"({"statusCode":"version","latestVersion":"1.0.0","downLink":""})");
    tap("常见问题");
    driver->pump(0.3);
    ASSERT_EQ(main->getCurLayerID(), ZKID_WEB);
    ASSERT_TRUE(driver->hasText("常见问题"));
    awayAndBack();
    expectLockedOver(ZKID_WEB);
    unlockTo(ZKID_WEB);
    EXPECT_TRUE(driver->hasText("常见问题")) << testing::PrintToString(driver->visibleTexts());
    dropPending();
}

TEST_F(LockOnReturnTest, AReturnDuringTheSplashBringsOnlyTheSplashsOwnCheckScreen) {
    // Runs the new start for one second only, which leaves the splash on display.
    restart(1.0);
    ASSERT_EQ(main->getCurLayerID(), ZKID_SPLASH);
    driver->background();
    driver->foreground();
    // The splash ends within this time and opens the check screen itself. A second one from the
    // return would leave an entry in the stack.
    driver->pump(1.5);
    ASSERT_EQ(main->getCurLayerID(), ZKID_MIMA_CHECK);
    EXPECT_TRUE(main->getLayerStack().empty()) << "the splash hands over to one check screen";
    const auto drawn = drawOnCheck(kPattern);
    ASSERT_TRUE(drawn.ok()) << drawn.message();
    driver->pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_TRUE(main->getLayerStack().empty());
}

}  // namespace
}  // namespace tolvar::gesture_testing
