/*
 * Drives the recharge result screen from the map it is opened with to what the user reads and
 * where the taps lead. With "SUCCESS" in entry 3 the page is drawn at once and nothing is sent.
 * With "PROCESSING" it stays undrawn until /money/query_recharge.bl is settled, and that outcome
 * picks the success or the failure page. The tests share the fixture's record of opened screens,
 * which has to be emptied after opening so that it holds what a tap caused.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/screens/topup/RechargeResult.h"
#include "tests/screens/topup_fixture.h"

namespace tolvar::topup_testing {
namespace {

// The keys must match what the screen reads: entries 1 and 4 go out again as no_order and
// dt_order, entry 2 is the amount printed before 元, and entry 5 is the serial number on the page.
engine::Value sheetResult(const std::string& resultPay, const std::string& amount = "100.00") {
    return engine::IntValueMap{{1, engine::Value("TV20261224101500123456")},
                               {2, engine::Value(amount)},
                               {3, engine::Value(resultPay)},
                               {4, engine::Value("20261224101500")},
                               {5, engine::Value("2026122410150099")}};
}

class RechargeResultTest : public TopupTest {
  protected:
    // gtest allows ASSERT_NE in void functions only, so the screen is handed over through the
    // member instead of being returned.
    void openWith(const engine::Value& arg) {
        screen = open<RechargeResult>(ZKID_RECHARGE_RESULT, arg);
        ASSERT_NE(screen, nullptr);
        opened.clear();
    }

    RechargeResult* screen = nullptr;
};

TEST_F(RechargeResultTest, PaidBySheetShowsSuccessWithoutAskingAndCountsTheCardAsBound) {
    openWith(sheetResult("SUCCESS", "100.00"));
    EXPECT_TRUE(driver->requests().empty());
    EXPECT_TRUE(shows("充值成功！")) << onScreen();
    EXPECT_TRUE(shows("充值金额为100.00元"));
    EXPECT_TRUE(shows("订单流水号2026122410150099"));
    EXPECT_TRUE(shows("如有问题请联系客服"));
    EXPECT_TRUE(shows("客服电话：400-1234567"));
    EXPECT_TRUE(ZKDATA::didBindBankCard());
    tap("查看账户余额");
    settle();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].id, ZKID_MY_BALANCE);
    EXPECT_EQ(main->getCurLayerID(), ZKID_MY_BALANCE);
}

TEST_F(RechargeResultTest, InvestButtonGoesToTheProducts) {
    openWith(sheetResult("SUCCESS"));
    tap("直接去投资");
    settle();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].id, ZKID_HOME);
}

TEST_F(RechargeResultTest, AnyOtherSheetStateIsSettledByTheService) {
    struct Case {
        const char* answer;
        bool paid;
    };
    // Paid takes order_paid together with the string "Y"; a null errorMsg does not spoil it, while
    // a boolean true in successYn ends on the failure page.
    const Case cases[] = {
        {R"({"statusCode":"order_paid","successYn":"Y"})", true},
        {R"({"statusCode":"order_paid","successYn":"Y","errorMsg":null})", true},
        {R"({"statusCode":"order_unpaid","successYn":"N"})", false},
        {R"({"statusCode":"order_paid","successYn":"Y","errorMsg":""})", false},
        {R"({"statusCode":"order_unknown","errorMsg":"订单不存在"})", false},
        {R"({"statusCode":"order_paid","successYn":true})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // A paid case leaves the flag set, so without this reset the unpaid case after it would
        // read true.
        ZKDATA::setBindBankCard("N");
        openWith(sheetResult("PROCESSING", "88.50"));
        EXPECT_FALSE(screen->isDrawn());
        const auto query = pending("/money/query_recharge.bl");
        EXPECT_EQ(query.parameter("no_order"), "TV20261224101500123456");
        EXPECT_EQ(query.parameter("dt_order"), "20261224101500");
        EXPECT_EQ(query.parameter("userName"), kUserNm);
        EXPECT_EQ(query.parameter("mobileNo"), kMobileNo);
        answer("/money/query_recharge.bl", c.answer);
        EXPECT_EQ(shows("充值成功！"), c.paid) << onScreen();
        EXPECT_EQ(shows("充值失败！"), !c.paid);
        EXPECT_EQ(shows("查看账户余额"), c.paid);
        EXPECT_EQ(shows("直接去投资"), c.paid);
        EXPECT_EQ(ZKDATA::didBindBankCard(), c.paid);
        EXPECT_TRUE(shows("充值金额为88.50元"));
        driver->pressBack();
        settle();
    }
}

TEST_F(RechargeResultTest, FailedQueryShowsTheFailurePageWhoseBackArrowLeadsToTheBalance) {
    openWith(sheetResult("PROCESSING"));
    // Goes to the driver directly to set the HTTP status to 500. The failure page is looked for
    // after the network box has been confirmed.
    const auto failed = driver->answer("/money/query_recharge.bl", 500, "");
    ASSERT_TRUE(failed.ok()) << failed.message();
    driver->pumpFrames(2);
    EXPECT_EQ(msgBoxText(), "网络无法连接");
    tap("确定");
    EXPECT_TRUE(shows("充值失败！"));
    EXPECT_EQ(screen->getStatus(), "FAILURE");
    tapBackArrow();
    settle();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].id, ZKID_MY_BALANCE);
}

TEST_F(RechargeResultTest, TheHotlineRowDialsTheHotline) {
    openWith(sheetResult("PROCESSING"));
    answer("/money/query_recharge.bl", R"({"successYn":"N"})");
    tap("客服电话：400-1234567");
    // The host receives the bare number, without the label in front of the colon.
    EXPECT_EQ(host->callsOf("callServiceNum"),
              (std::vector<RecordingHost::Call>{{"callServiceNum", {"400-1234567"}}}));
}

}  // namespace
}  // namespace tolvar::topup_testing
