/*
 * Opens the screen shown after a purchase on top of the home screen and checks the profit it
 * displays, the balance it hands on and the reload it asks for. open() first puts the shared
 * ZKDATA values into a known state, so a change seen later comes from the screen.
 */
#include "core/screens/product/ZKPurchaseSuccess.h"
#include "product_fixture.h"

namespace tolvar::product_testing {
namespace {

// The success screen pushed over the home screen with the purchase screen's argument.
class PurchaseSuccessTest : public ProductTest {
  protected:
    ZKPurchaseSuccess* open(const std::string& amount, const std::string& rate, const std::string& days) {
        made.insert(ZKID_PURCHASE_SUCCESS);
        signIn();
        bootOnHome();
        ZKDATA::needUpdateInvest = false;
        ZKDATA::setAvlAmt("");
        ZKDATA::setTransFlag(false);
        // Keys 2 to 4 are the amount, the yearly rate in percent and the days; key 5 is the
        // balance left after the purchase, which only the records button stores.
        main->pushLayer(ZKID_PURCHASE_SUCCESS,
                        engine::Value(engine::IntValueMap{{1, engine::Value("90")},
                                                          {2, engine::Value(amount)},
                                                          {3, engine::Value(rate)},
                                                          {4, engine::Value(days)},
                                                          {5, engine::Value("14500.00")}}),
                        false);
        driver->pump(0.3);
        return dynamic_cast<ZKPurchaseSuccess*>(main->getCurLayer());
    }
};

TEST_F(PurchaseSuccessTest, ShowsTheAmountTheDaysAndTheExpectedProfit) {
    ASSERT_NE(open("50000", "8.5", "90"), nullptr);
    // 50000 x 8.5% x 90 / 365 = 1047.945, shown rounded as 1047.95.
    for (const char* text :
         {"购买成功！", "投资金额：¥50000", "投资期限：90天", "预期收益：¥1047.95", "查看交易记录"})
        EXPECT_TRUE(driver->hasText(text)) << text;
    EXPECT_TRUE(ZKDATA::needUpdateInvest) << "the home screen reloads the products";
}

TEST_F(PurchaseSuccessTest, TheRecordsButtonStoresTheBalanceLeft) {
    ASSERT_NE(open("10000", "7", "30"), nullptr);
    EXPECT_TRUE(driver->hasText("预期收益：¥57.53"));
    tapText("查看交易记录");
    EXPECT_EQ(ZKDATA::getAvlAmt(), "14500.00");
    EXPECT_TRUE(ZKDATA::getTransFlag());
    // The record screen is not in `made`, so it is noted here but not built.
    EXPECT_EQ(opened.back().id, ZKID_TRADE_RECORD);
}

TEST_F(PurchaseSuccessTest, BackLeavesWithoutStoringTheBalance) {
    ASSERT_NE(open("50000", "8.5", "90"), nullptr);
    driver->pressBack();
    driver->pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    ASSERT_TRUE(driver->answer(kProductsPath, 200, signedAnswer(productsJson(fourProducts()))).ok())
        << "the home screen reloads the products after a purchase";
    EXPECT_EQ(ZKDATA::getAvlAmt(), "");
    EXPECT_FALSE(ZKDATA::getTransFlag());
}

}  // namespace
}  // namespace tolvar::product_testing
