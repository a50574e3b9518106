/*
 * Pushes the withdrawal receipt with a map holding the bank under 1, the card number under 2 and
 * the amount under 3, then looks for the texts made from them. The receipt itself needs no server
 * answer in these tests; a request has to be answered only after going back to the home screen.
 */
#include <string>

#include "core/screens/wealth/CashDrawSuccess.h"
#include "tests/screens/wealth_fixture.h"

namespace tolvar::wealth_testing {
namespace {

// The first two strings after the name go into the screen, the last two are the texts expected
// from them.
struct Receipt {
    const char* what;
    std::string cardNo;
    std::string moneyOrder;
    std::string cardShown;
    std::string amountShown;
};

class ReceiptTest : public WealthTest, public testing::WithParamInterface<Receipt> {};

TEST_P(ReceiptTest, ShowsTheBankTheCardsLastDigitsAndTheAmount) {
    const Receipt& r = GetParam();
    boot({ZKID_CASH_DRAW_SUCCESS});
    main->pushLayer(
        ZKID_CASH_DRAW_SUCCESS,
        engine::Value(engine::IntValueMap{
            {1, engine::Value("工商银行")}, {2, engine::Value(r.cardNo)}, {3, engine::Value(r.moneyOrder)}}),
        false);
    driver->pump(0.5);
    ASSERT_EQ(main->getCurLayerID(), ZKID_CASH_DRAW_SUCCESS);
    EXPECT_TRUE(driver->hasText(CashDrawSuccess::kSubmittedText));
    EXPECT_TRUE(driver->hasText("工商银行"));
    EXPECT_TRUE(driver->hasText(r.cardShown)) << r.cardShown;
    EXPECT_TRUE(driver->hasText(r.amountShown)) << r.amountShown;
    EXPECT_TRUE(driver->hasText("1-2工作日"));
}

INSTANTIATE_TEST_SUITE_P(
    Receipts, ReceiptTest,
    testing::Values(Receipt{"Whole", "6222020200112233445", "100.00", "**********3445", "100元"},
                    Receipt{"OneDecimal", "6222020200112233445", "1234.50", "**********3445", "1234.5元"},
                    Receipt{"ShortCard", "123", "99.01", "**********123", "99.01元"},
                    // Seven figures keep every digit: a yuan amount is never rounded on the receipt.
                    Receipt{"Millions", "6222020200112233445", "1234567.89", "**********3445",
                            "1234567.89元"}),
    [](const testing::TestParamInfo<Receipt>& info) { return std::string(info.param.what); });

TEST_F(WealthTest, TheReceiptsBackButtonReturnsToTheScreenBelow) {
    boot({ZKID_CASH_DRAW_SUCCESS});
    // An empty map is enough to open the receipt, so this screen does not insist on its values.
    main->pushLayer(ZKID_CASH_DRAW_SUCCESS, engine::Value(engine::IntValueMap{}), false);
    driver->pump(0.5);
    ASSERT_EQ(main->getCurLayerID(), ZKID_CASH_DRAW_SUCCESS);
    driver->pressBack();
    driver->pump(0.5);
    // The home screen sends this request once it is uncovered, and the assertion fails if none is
    // waiting.
    ASSERT_TRUE(driver->answer("/dyh/invest_money.bl", 200, signedAnswer("[]")).ok());
    driver->pumpFrames(2);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
}

}  // namespace
}  // namespace tolvar::wealth_testing
