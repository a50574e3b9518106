#include <functional>
#include <string>

#include "core/app/BotBar.h"
#include "core/screens/info/ServiceCode.h"
#include "core/screens/product/ZKHomeProducts.h"
#include "core/screens/product/ZKPurchase.h"
#include "core/screens/topup/Recharge.h"
#include "core/screens/wealth/CashDraw.h"
#include "core/widgets/ZKMsgBox.h"
#include "tests/screens/gesture_screen_fixture.h"
#include "tests/screens/product_fixture.h"

namespace tolvar::gesture_testing {
namespace {

constexpr const char* kPattern = "01258";

// Signed in with the lock on, on the real screens of every area over a stand-in home; whatever the
// user has under way when the app goes away, the check screen must be on display once the app is back.
class LockOnReturnTest : public GestureTest {
  protected:
    void SetUp() override {
        GestureTest::SetUp();
        boot();
        signIn(kPattern);
        ZKDATA::setIdCardNo("110101199001011237");
        ZKDATA::setHasTradePw("Y");
        ZKDATA::setBindBankCard("Y");
    }

    void TearDown() override {
        ZKDATA::setIdCardNo("");
        ZKDATA::setHasTradePw("N");
        ZKDATA::setBindBankCard("N");
        GestureTest::TearDown();
    }

    void push(ZKID id) {
        main->pushLayer(id, engine::Value::null(), false);
        driver->pump(0.3);
        ASSERT_EQ(main->getCurLayerID(), id);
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
        ASSERT_FALSE(main->getLayerStack().empty());
        EXPECT_EQ(main->getLayerStack().back()->getZKID(), under);
        for (const auto& covered : main->getLayerStack())
            EXPECT_NE(covered->getZKID(), ZKID_MIMA_CHECK) << "one check screen";
        EXPECT_EQ(host->openTextDialog(), nullptr) << "nothing can be typed behind the lock";
    }

    // The right pattern leads back to the screen the user was on.
    void unlockTo(ZKID under) {
        const auto drawn = drawOnCheck(kPattern);
        ASSERT_TRUE(drawn.ok()) << drawn.message();
        driver->pump(0.3);
        EXPECT_EQ(main->getCurLayerID(), under);
    }

    // Requests the covered screens no longer wait for.
    void dropPending() {
        while (!driver->requests().empty())
            ASSERT_TRUE(driver->fail(driver->requests().front().url, "gone").ok());
        driver->pumpFrames(2);
    }

    // The withdrawal form filled in, up to its trade-password popup.
    void openWithdrawalPopup() {
        push(ZKID_CASH_DRAW);
        answer(
            "/money/go_withdrawals.bl",
            R"({"errorMsg":"","cardNo":"6222020200112233445","cardName":"工商银行","avlAmt":"500.00",)"
            R"("provinceNm":"","cityNm":"","hasOpenBankInfo":"N","cardOpenBandName":"","wdCounterFee":"1.00",)"
            R"("bankCode":"01020000","allProvince":[{"name":"广东省","code":"440000"}]})");
        auto* form = dynamic_cast<CashDraw*>(main->getCurLayer());
        ASSERT_NE(form, nullptr);
        tapNode(form->getPlaceButton(CashDraw::kTagProvince));
        tap("广东省");
        answer("/money/query_city.bl", R"({"errorMsg":"","cityList":[{"name":"深圳市","code":"440300"}]})");
        driver->pump(0.3);
        tapNode(form->getPlaceButton(CashDraw::kTagCity));
        tap("深圳市");
        fillField(form->getAmountBox(), "100");
        fillField(form->getBranchBox(), "深圳南山支行");
        tap("下一步");
        ASSERT_NE(main->getTPPopup(), nullptr);
        ASSERT_NE(host->openTextDialog(), nullptr) << "the popup's keyboard is up";
    }

    // The withdrawal's trade password accepted: the withdrawal itself is then out.
    void sendWithdrawal() {
        openWithdrawalPopup();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(driver->typeText("123456").ok());
        answer("/user/check_trade_pw.bl", R"({"statusCode":"pw_success"})");
        driver->pump(0.2);
    }

    // The early redemption of a holding confirmed: its request is then out.
    void sendRedemption() {
        main->pushLayer(ZKID_RECOVER,
                        engine::Value(engine::IntValueMap{{1, engine::Value("CR1001")},
                                                          {2, engine::Value("10000.00")},
                                                          {3, engine::Value("96.58")},
                                                          {4, engine::Value("31.56")},
                                                          {5, engine::Value("38.69")},
                                                          {6, engine::Value("10500.00")},
                                                          {7, engine::Value("500.00")}}),
                        false);
        driver->pump(0.3);
        ASSERT_EQ(main->getCurLayerID(), ZKID_RECOVER);
        tap("同意收益减少并提前赎回");
        tap("确认");
        driver->pumpFrames(2);
    }

    // A thousand yuan of the 90-day product, its trade password accepted: the purchase is then out.
    void sendPurchase() {
        rapidjson::Document products;
        products.Parse(product_testing::productsJson(product_testing::fourProducts()).c_str());
        ASSERT_TRUE(readProductList(products, ZKDATA::getInvestInfo()));
        main->pushLayer(ZKID_PURCHASE, engine::Value(engine::IntValueMap{{1, engine::Value(1)}}), false);
        driver->pump(0.3);
        auto* form = dynamic_cast<ZKPurchase*>(main->getCurLayer());
        ASSERT_NE(form, nullptr);
        answer("/user/accountInfo.bl", R"({"statusCode":"account","avlAmt":"20000.00","redAmt":"0.00"})");
        answer("/dyh/leftAmt.bl", R"({"statusCode":"left","leftAmt":"5000"})");
        fillField(form->getAmountField(), "1000");
        tapNode(form->getBuyButton());
        driver->pump(0.3);
        ASSERT_NE(main->getTPPopup(), nullptr);
        ASSERT_TRUE(driver->typeText("123456").ok());
        answer("/user/check_trade_pw.bl", R"({"statusCode":"pw_success"})");
        driver->pump(0.2);
    }

    // A first trade password typed twice: its setting is then out.
    void sendTradePasswordSetup() {
        ZKDATA::setHasTradePw("N");
        push(ZKID_TP_SETUP);
        for (int entry = 0; entry < 2; ++entry) {
            ASSERT_TRUE(driver->typeText("123456").ok());
            driver->pump(0.25);
        }
    }

    bool asked(const std::string& path) const {
        for (const auto& request : driver->requests())
            if (request.path == path) return true;
        return false;
    }

    // The top-up form of a bound card with the order handed to the payment sheet.
    void openPaymentSheet() {
        askForPaymentOrder();
        if (HasFatalFailure()) return;
        answerPaymentOrder();
        ASSERT_EQ(host->paymentOrders().size(), 1u);
    }

    // The top-up form of a bound card filled in and sent: the payment order is then out.
    void askForPaymentOrder() {
        push(ZKID_RECHARGE);
        answer("/money/go_recharge.bl",
               R"({"cardNo":"6222021234567890123","userRealName":"王小明","bankNm":"工商银行",)"
               R"("bindBankCardYn":"Y","bankCode":"01020000"})");
        answer("/money/query_card.bl", R"({"bankNm":"工商银行","bankCode":"01020000","limitAmtDay":5})");
        auto* form = dynamic_cast<Recharge*>(main->getCurLayer());
        ASSERT_NE(form, nullptr);
        fillField(form->getAmountField(), "100");
        tapNode(form->getRechargeButton());
    }

    void answerPaymentOrder() {
        std::string order = R"({"llPayPaymentInfo":{)";
        for (const char* key :
             {"no_order", "oid_partner", "busi_partner", "sign_type", "notify_url", "acct_name", "name_goods",
              "card_no", "money_order", "info_order", "risk_item", "sign", "valid_order", "id_type",
              "user_id", "dt_order", "id_no"})
            order += std::string(order.back() == '{' ? "" : ",") + "\"" + key + "\":\"v\"";
        answer("/money/recharge.bl", order + "}}");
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
             tapNode(main->getMsgBox()->getPwdField());
             ASSERT_NE(host->openTextDialog(), nullptr);
         }},
        {"an option dialog", ZKID_TRADE_RECORD,
         [&] {
             push(ZKID_TRADE_RECORD);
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
        if (HasFatalFailure()) return;
        awayAndBack();
        expectLockedOver(c.under);
        unlockTo(c.under);
        dropPending();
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
        bool moneyMoved;
        bool tradeFlag;  // the trade records' new-entry flag, kept through the unlock's reload
        ZKID shownOn;
        const char* shown;  // a text of the result page, or the message box's text; none for a return
        int code = 101;     // 102: refused, said in the box the request's answer brings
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main->showLayer(ZKID_HOME, engine::Value::null(), true);
        driver->pump(0.3);
        ZKDATA::setTransFlag(false);
        c.send();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(asked(c.path));
        awayAndBack();
        expectLockedOver(c.under);

        const unsigned movesBefore = ZKDATA::getMoneyMoves();
        ASSERT_TRUE(driver->answer(c.path, 200, app_testing::signedAnswer(c.body, c.code)).ok());
        driver->pump(0.3);
        EXPECT_EQ(main->getCurLayerID(), ZKID_MIMA_CHECK) << "the result waits for the pattern";
        EXPECT_EQ(ZKDATA::getMoneyMoves() != movesBefore, c.moneyMoved)
            << "the money state follows the answer";

        const auto drawn = drawOnCheck(kPattern);
        ASSERT_TRUE(drawn.ok()) << drawn.message();
        driver->pump(0.6);
        EXPECT_EQ(main->getCurLayerID(), c.shownOn);
        EXPECT_EQ(ZKDATA::getTransFlag(), c.tradeFlag);
        EXPECT_EQ(ZKDATA::getHasTradePw(), "Y") << "a trade password set under the lock stays set";
        if (c.shown != nullptr) {
            const bool onPage = driver->hasText(c.shown) && main->getMsgBox() == nullptr;
            EXPECT_TRUE(onPage || msgBoxText() == c.shown) << testing::PrintToString(driver->visibleTexts());
        }
        main->removeMsgBox();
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
    EXPECT_EQ(host->paymentOrders().size(), 1u);
}

TEST_F(LockOnReturnTest, TwoQuickTripsDuringASlideBringOneCheckScreen) {
    openMoreTab();
    tap("关于我们");
    driver->background();
    driver->foreground();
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
    ASSERT_TRUE(main->isTransitioning());
    driver->background();
    driver->foreground();
    driver->pump(0.6);
    expectLockedOver(ZKID_HOME);
    unlockTo(ZKID_HOME);
}

TEST_F(LockOnReturnTest, AWebPageKeepsItsTitleWhenTheLockIsLifted) {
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
    restart(1.0);
    ASSERT_EQ(main->getCurLayerID(), ZKID_SPLASH);
    driver->background();
    driver->foreground();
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
