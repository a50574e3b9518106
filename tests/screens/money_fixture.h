#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/screens/product/ZKHomeProducts.h"
#include "core/screens/product/ZKPurchase.h"
#include "core/screens/topup/Recharge.h"
#include "core/screens/wealth/CashDraw.h"
#include "core/screens/wealth/Recover.h"
#include "core/widgets/TPPopup.h"
#include "tests/screens/gesture_screen_fixture.h"
#include "tests/screens/product_fixture.h"

namespace tolvar::money_testing {

// A signed-in user with an identity, a trade password and a bound card on the real money screens over
// a stand-in home, taking each money request up to the moment it is out: a purchase, a withdrawal, an
// early redemption, a top-up order.
class MoneyScreensTest : public gesture_testing::GestureTest {
  protected:
    // Signed in, with the lock on when `pattern` is given.
    void start(const std::string& pattern = "") {
        boot();
        signIn(pattern);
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
                                                          {7, engine::Value("500.00")},
                                                          {Recover::kTermKey, engine::Value("90")}}),
                        false);
        driver->pump(0.3);
        ASSERT_EQ(main->getCurLayerID(), ZKID_RECOVER);
        tap("同意收益减少并提前赎回");
        tap("确认");
        driver->pumpFrames(2);
    }

    // A thousand yuan of the 90-day product, its trade password accepted: the purchase is then out.
    void sendPurchase() {
        typePurchasePassword();
        if (HasFatalFailure()) return;
        answer("/user/check_trade_pw.bl", R"({"statusCode":"pw_success"})");
        driver->pump(0.2);
    }

    // A thousand yuan of the 90-day product, its trade password typed: the password's check is then out.
    void typePurchasePassword() {
        rapidjson::Document products;
        products.Parse(product_testing::productsJson(product_testing::fourProducts()).c_str());
        ASSERT_TRUE(readProductList(products, ZKDATA::getInvestInfo()));
        main->pushLayer(ZKID_PURCHASE, engine::Value(engine::IntValueMap{{1, engine::Value(1)}}), false);
        driver->pump(0.3);
        auto* form = dynamic_cast<ZKPurchase*>(main->getCurLayer());
        ASSERT_NE(form, nullptr);
        answer("/user/accountInfo.bl",
               R"({"statusCode":"account","avlAmt":"20000.00","redAmt":"0.00","investingAmt":"0.00"})");
        answer("/dyh/leftAmt.bl", R"({"statusCode":"left","leftAmt":"5000"})");
        fillField(form->getAmountField(), "1000");
        tapNode(form->getBuyButton());
        driver->pump(0.3);
        ASSERT_NE(main->getTPPopup(), nullptr);
        ASSERT_TRUE(driver->typeText("123456").ok());
        driver->pumpFrames(1);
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

}  // namespace tolvar::money_testing
