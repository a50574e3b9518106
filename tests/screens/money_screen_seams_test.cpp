/*
 * Puts each screen that shows the service's figures through two interruptions: the app going to
 * the background during the slide-in, and another screen covering it before its answer arrives. An
 * answer that comes while the screen is covered must have no effect, and uncovering the screen
 * must send the entry request afresh. Only then are the entry and its chained requests answered,
 * and the row's text has to appear. The table at the end supplies each screen's argument, answers
 * and expected text, while the test body is shared.
 */
#include <functional>

#include "core/screens/product/ZKHomeProducts.h"
#include "core/screens/topup/RechargeResult.h"
#include "tests/screens/wealth_fixture.h"

namespace tolvar::wealth_testing {
namespace {

constexpr const char* kRechargeCards =
    R"({"statusCode":"card_bound","cardNo":"6222021234567890123","userRealName":"王小明","bankNm":"工商银行",)"
    R"("bindBankCardYn":"Y","bankCode":"01020000"})";

// A screen that shows the service's figures: the request it makes on entering, the answer, and the
// requests that answer leads to, with theirs; `shown` is then on display.
struct Answered {
    const char* path;
    std::string body;
};
struct MoneyScreen {
    const char* name;
    ZKID id;
    // A function rather than a ready value, so that it runs in the test body after boot;
    // firstProduct also fills the shared product list, which must not happen while the table is
    // being built.
    std::function<engine::Value()> arg;
    Answered entry;
    // Answered in this order after the entry; empty when the entry's answer is enough to fill the
    // screen.
    std::vector<Answered> chained;
    // Picked to depend on the answers: 还剩¥5000 needs leftAmt 5000 from the chained request, and
    // 工商银行（3445） takes the last four digits of card 6222020200112233445.
    const char* shown;
};

// Lets GoogleTest print the row's name instead of the raw bytes of the struct; it is found through
// the namespace of MoneyScreen.
void PrintTo(const MoneyScreen& c, std::ostream* os) {
    *os << c.name;
}

// For screens that are pushed without an argument.
engine::Value none() {
    return engine::Value::null();
}

// The purchase screen of the first product, the product list read as the home screen reads it.
engine::Value firstProduct() {
    rapidjson::Document products;
    products.Parse(R"([{"period":"90","lRate":"7","mRate":"8","hRate":"9","nextDate":"2026-12-25",)"
                   R"("endDate":"2027-03-25","realInvestDays":"89","hight":"10","middle":"10","low":"3",)"
                   R"("pid":"P90"}])");
    // Has to run before the purchase screen is pushed, as the argument below carries only a
    // position: 0, the single product in this list.
    readProductList(products, ZKDATA::getInvestInfo());
    return engine::Value(engine::IntValueMap{{1, engine::Value(0)}});
}

class MoneyScreenSeamTest : public WealthTest, public ::testing::WithParamInterface<MoneyScreen> {
  protected:
    // The screen under test, and a blank screen that covers it.
    static constexpr ZKID kCover = ZKID_ABOUT_US;

    void SetUp() override {
        WealthTest::SetUp();
        boot({GetParam().id});
        // boot reports failure through a fatal assertion, which does not stop this method by
        // itself.
        if (::testing::Test::HasFatalFailure()) return;
        main->setLayerFactory([](ZKID id, const engine::Value& arg) -> ZKLayer* {
            if (id == kCover) return screen_testing::StandInScreen::create(id, arg);
            return __createZKLayer(id, arg);
        });
    }

    // Counts unanswered requests only. An answered one leaves the count, so finding 1 again after
    // the cover is gone means a new request was sent.
    std::size_t pending(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : driver->requests())
            count += request.path == path ? 1 : 0;
        return count;
    }

    // The entry must be answered first, because its answer is what makes the screen send the
    // chained requests.
    void answerEntryAndChain() {
        const MoneyScreen& c = GetParam();
        answer(c.entry.path, c.entry.body);
        for (const Answered& next : c.chained)
            answer(next.path, next.body);
    }
};

TEST_P(MoneyScreenSeamTest, ABackgroundTripInTheSlideAndAnAnswerWhileCoveredLoseNoFigures) {
    const MoneyScreen& c = GetParam();
    main->pushLayer(c.id, c.arg(), false);
    // Two frames only, so the trip to the background falls within the slide; the half second after
    // it lets the slide finish.
    driver->pumpFrames(2);
    driver->background();
    driver->foreground();
    driver->pump(0.5);
    ASSERT_EQ(main->getCurLayerID(), c.id);
    // Coming back to the foreground must neither drop the entry request nor send it twice.
    ASSERT_EQ(pending(c.entry.path), 1u) << "entering asks once";

    // Covered before the answer: it reaches no screen.
    main->pushLayer(kCover, engine::Value::null(), false);
    driver->pump(0.5);
    ASSERT_EQ(main->getCurLayerID(), kCover);
    answer(c.entry.path, c.entry.body);
    // Chained requests count too: the purchase screen, for one, must not go on to ask for
    // /dyh/leftAmt.bl while covered.
    EXPECT_TRUE(driver->requests().empty()) << "a covered screen asks for nothing more";
    driver->pressBack();
    driver->pump(0.5);
    ASSERT_EQ(main->getCurLayerID(), c.id);
    // The answer given under the cover was used up, so without this second request the screen
    // would have no figures to show.
    ASSERT_EQ(pending(c.entry.path), 1u) << "revealed, the screen asks again";
    answerEntryAndChain();
    EXPECT_TRUE(driver->hasText(c.shown))
        << c.shown << " among " << ::testing::PrintToString(driver->visibleTexts());
}

// Each row becomes a test of its own, named by the lambda at the end, so row names must be unique
// and valid in a test name. A new row needs every request its screen makes, in order, and a text
// that shows up only once they are answered.
INSTANTIATE_TEST_SUITE_P(
    Screens, MoneyScreenSeamTest,
    ::testing::Values(
        MoneyScreen{"WealthOverview", ZKID_MINE, none, {kAccountInfoPath, accountJson({})}, {}, "128.36"},
        MoneyScreen{"Purchase",
                    ZKID_PURCHASE,
                    firstProduct,
                    {kAccountInfoPath, accountJson({})},
                    {{"/dyh/leftAmt.bl", R"({"statusCode":"left","leftAmt":"5000"})"}},
                    "1000元起购，还剩¥5000"},
        MoneyScreen{"AccountBalance",
                    ZKID_MY_BALANCE,
                    none,
                    {"/user/userAccountAvlAmt.bl", R"({"avlAmt":"1234.56"})"},
                    {{"/money/go_recharge.bl", R"({"bindBankCardYn":"Y"})"},
                     {kBalanceListPath, tradesJson(numberedTrades(1, 77))}},
                    "-77.00"},
        MoneyScreen{"TradeRecords",
                    ZKID_TRADE_RECORD,
                    none,
                    {kTradeListPath, tradesJson(numberedTrades(1, 88))},
                    {},
                    "-88.00"},
        MoneyScreen{"InvestedMoney",
                    ZKID_INVESTED_MONEY,
                    none,
                    {"/user/investing_money.bl", R"([{"period":"90","investAmt":"4321.00"}])"},
                    {},
                    "4321.00"},
        MoneyScreen{
            "HoldingDetail",
            ZKID_INVEST_DETAIL,
            [] {
                // The same period as the holding in the answer below.
                return engine::Value(engine::IntValueMap{{1, engine::Value("90")}});
            },
            {"/user/investing_info.bl", R"([{"creditId":"CR1","period":"90","investAmt":"5432.00"}])"},
            {},
            "5432.00"},
        MoneyScreen{"AccruedProfit",
                    ZKID_PROFIT_CALC,
                    none,
                    {"/user/userAccuEarnsInfo.bl",
                     R"({"accu":{"accuAmt":"246.80","hadAmt":"0.00","expectAmt":"0.00"},"prodEarns":[]})"},
                    {},
                    "246.80"},
        MoneyScreen{"BankCard",
                    ZKID_MY_CARD,
                    none,
                    {"/user/bankCardList.bl",
                     R"([{"bankCode":"01020000","bankNm":"工商银行","bankCardNo":"6222020200001234"}])"},
                    {},
                    "已绑定银行卡，如需解除绑定请拨打"},
        MoneyScreen{
            "Withdrawal",
            ZKID_CASH_DRAW,
            none,
            {"/money/go_withdrawals.bl",
             R"({"cardNo":"6222020200112233445","cardName":"工商银行","avlAmt":"100.00","allProvince":[]})"},
            {},
            "工商银行（3445）"},
        MoneyScreen{
            "Recharge",
            ZKID_RECHARGE,
            none,
            {"/money/go_recharge.bl", kRechargeCards},
            {{"/money/query_card.bl", R"({"bankNm":"工商银行","bankCode":"01020000","limitAmtDay":5})"}},
            "单笔限额5万"},
        MoneyScreen{"RechargeResult",
                    ZKID_RECHARGE_RESULT,
                    [] {
                        // Opened as PROCESSING, so the success text on display comes from the
                        // successYn answer and not from the argument.
                        return engine::Value(engine::IntValueMap{{1, engine::Value("TV20261224101500123456")},
                                                                 {2, engine::Value("100.00")},
                                                                 {3, engine::Value("PROCESSING")},
                                                                 {4, engine::Value("20261224101500")},
                                                                 {5, engine::Value("")}});
                    },
                    {"/money/query_recharge.bl", R"({"successYn":"Y"})"},
                    {},
                    "充值成功！"}),
    [](const ::testing::TestParamInfo<MoneyScreen>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolvar::wealth_testing
