/*
 * Checks that a screen showing money asks for its figures again when it comes back into view after
 * the money has changed. Each test enters the screen and answers its requests, goes through a
 * top-up or a redemption on the screens above it, returns, and answers once more. The new figures
 * come only from that second round of answers, so they appear only if the revealed screen has
 * asked again.
 */
#include "core/screens/wealth/InvestedMoney.h"
#include "core/screens/wealth/MyBalance.h"
#include "core/screens/wealth/ZKMine.h"
#include "topup_steps.h"
#include "wealth_fixture.h"

namespace tolvar::wealth_testing {
namespace {

// A screen that shows the balance, a top-up made from it, and the way back to it.
struct BalanceScreen {
    // `name` ends up in the test's name, so it has to be made of letters, digits or underscores.
    // `balancePath` is read only for a screen other than the wealth overview, whose answer takes a
    // different form.
    const char* name;
    ZKID id;
    const char* balancePath;
};

void PrintTo(const BalanceScreen& c, std::ostream* os) {
    *os << c.name;
}

class MoneyMovedTest : public WealthTest, public ::testing::WithParamInterface<BalanceScreen> {
  protected:
    // Looks at the current layer on each call, so it follows the screen as layers come and go. It
    // returns null while some other layer, such as one of the top-up's, is in front.
    engine::Label* balanceLabel() const {
        if (auto* mine = dynamic_cast<ZKMine*>(main->getCurLayer())) return mine->getBalanceLabel();
        if (auto* balance = dynamic_cast<MyBalance*>(main->getCurLayer())) return balance->getBalanceLabel();
        return nullptr;
    }

    // The screen's own requests on entering, the balance `avlAmt` in them.
    void answerEntry(const std::string& avlAmt) {
        if (GetParam().id == ZKID_MINE) {
            AccountFigures figures;
            figures.avlAmt = avlAmt;
            answer(kAccountInfoPath, accountJson(figures));
            return;
        }
        // The account balance screen sends three requests on entering, and all of them are
        // answered so that none is left waiting when the test goes on. Only the first carries the
        // balance.
        answer(GetParam().balancePath, R"({"avlAmt":")" + avlAmt + R"("})");
        answer("/money/go_recharge.bl", R"({"bindBankCardYn":"Y"})");
        answer(kBalanceListPath, "[]");
    }
};

TEST_P(MoneyMovedTest, RevealedAfterATopUpItShowsTheNewBalance) {
    const BalanceScreen& c = GetParam();
    // The top-up passes through the recharge form and its result, so both are booted along with
    // the screen under test.
    boot({c.id, ZKID_RECHARGE, ZKID_RECHARGE_RESULT});
    // The overview is reached by its tab in the bottom bar, while the balance screen is a layer
    // pushed on top and needs a moment to arrive.
    if (c.id == ZKID_MINE) {
        tapWealthTab();
    } else {
        main->pushLayer(c.id, engine::Value::null(), false);
        driver->pump(0.3);
    }
    answerEntry("500.00");
    ASSERT_NE(balanceLabel(), nullptr);
    EXPECT_EQ(balanceLabel()->getString(), "500.00");

    // The top-up of 1000 on a balance of 500.00 explains the 1500.00 in the next answer. The
    // screen does no sum of its own here.
    screen_testing::topUpAndComeBack(*driver, host.host(), *main, "1000");
    ASSERT_EQ(main->getCurLayerID(), c.id);
    answerEntry("1500.00");
    EXPECT_EQ(balanceLabel()->getString(), "1500.00");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, MoneyMovedTest,
    ::testing::Values(BalanceScreen{"WealthOverview", ZKID_MINE, kAccountInfoPath},
                      BalanceScreen{"AccountBalance", ZKID_MY_BALANCE, "/user/userAccountAvlAmt.bl"}),
    [](const ::testing::TestParamInfo<BalanceScreen>& info) { return std::string(info.param.name); });

constexpr const char* kGroupsPath = "/user/investing_money.bl";
constexpr const char* kHoldingsPath = "/user/investing_info.bl";
constexpr const char* kHolding =
    R"([{"creditId":"CR1001","period":"90","investAmt":"10000.00","originAmt":"10000.00","redAmt":"0.00",)"
    R"("incomeAmt":"147.95","lossIncomeAmt":"96.58","minIncomeAmt":"31.56","maxIncomeAmt":"38.69",)"
    R"("buyDate":"2026-11-20","surplusDays":"59","redeemDes":"STATUS01","canRedeem":"Y"}])";

// Goes three layers deep, from the totals to the holdings of one period to the redemption, and
// comes back the same way. The totals are the layer at the bottom, which is covered twice before
// it is seen again.
TEST_F(WealthTest, TheInvestedMoneyRevealedAfterARedemptionAsksForItsFiguresAgain) {
    boot({ZKID_INVESTED_MONEY, ZKID_INVEST_DETAIL, ZKID_RECOVER});
    main->pushLayer(ZKID_INVESTED_MONEY, engine::Value::null(), false);
    driver->pump(0.3);
    answer(kGroupsPath, R"([{"period":"90","investAmt":"10000.00","incomeAmt":"147.95","redAmt":"0.00"}])");
    auto* invested = dynamic_cast<InvestedMoney*>(main->getCurLayer());
    ASSERT_NE(invested, nullptr);
    ASSERT_NE(invested->getCard(0), nullptr);
    tapNode(*invested->getCard(0));
    driver->pump(0.5);
    answer(kHoldingsPath, kHolding);
    ASSERT_EQ(main->getCurLayerID(), ZKID_INVEST_DETAIL);
    // The holding is tapped by its place on the screen, so a change in the layout of the detail
    // screen can make this tap miss.
    const engine::Vec2 card = driver->designPoint(200, 500);
    ASSERT_TRUE(driver->tap(card).ok());
    driver->pump(0.5);
    tapText("赎回");
    driver->pump(0.5);
    ASSERT_EQ(main->getCurLayerID(), ZKID_RECOVER);
    tapText("同意收益减少并提前赎回");
    tapText("确认");
    driver->pumpFrames(2);
    answer("/user/redeem_apply.bl", R"({"success":"true"})");
    tapText("关闭");

    driver->pressBack();
    driver->pump(0.5);
    // The detail screen asks again too when it is revealed. Its request is answered here so that
    // the single request found further down can only be the one for the totals.
    answer(kHoldingsPath, kHolding);
    driver->pressBack();
    driver->pump(0.5);
    ASSERT_EQ(main->getCurLayerID(), ZKID_INVESTED_MONEY);
    const auto requests = driver->requests();
    ASSERT_EQ(requests.size(), 1u) << "the totals are asked for again";
    EXPECT_EQ(requests[0].path, kGroupsPath);
    // No holdings are left in this answer, so the total must fall to zero and not keep the earlier
    // sum. `invested` is still the pointer taken at the start, since the layer stayed in the stack
    // all along.
    answer(kGroupsPath, "[]");
    EXPECT_EQ(invested->getHoldingTotal()->getString(), "0.00");
}

}  // namespace
}  // namespace tolvar::wealth_testing
