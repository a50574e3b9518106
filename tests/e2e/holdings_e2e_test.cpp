/*
 * Follows money through the app's wealth screens and compares the figures shown there with sums
 * worked out by hand or read from the service. Users, payments and purchases are mostly made by
 * direct service calls, while redemption and reading go through the app. Each test starts with the
 * business clock set to noon today and then moves it forward by whole days. The navigation helpers
 * build on answered(), which hands out a screen once its request is over. They return null or an
 * empty map on failure, so callers check before use.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <map>
#include <memory>
#include <string>

#include "AppRun.h"
#include "SuiteServer.h"
#include "TestAccounts.h"
#include "core/app/BotBar.h"
#include "core/screens/wealth/ExpMoney.h"
#include "core/screens/wealth/InvestDetail.h"
#include "core/screens/wealth/InvestedMoney.h"
#include "core/screens/wealth/Recover.h"
#include "core/screens/wealth/TradeRecord.h"
#include "core/screens/wealth/ZKMine.h"
#include "core/widgets/ZKMsgBox.h"
#include "host/driver/SceneSearch.h"

namespace tolvar {
namespace {

using e2e::AppRun;

// Holdings bought through the service, followed, redeemed and matured in the app while the test moves
// the service's business clock; experience money from registration and from a share code.
class HoldingsEndToEndTest : public testing::ServiceSuite {
  protected:
    // The base class goes first because the clock is set through its server. A fatal failure there
    // only returns from the base SetUp, hence the explicit test before the server is used.
    void SetUp() override {
        ServiceSuite::SetUp();
        if (HasFatalFailure()) return;
        testing::ServiceClient client(*server_);
        // Set anew for each test, so days advanced by an earlier one do not carry over. Noon keeps
        // steps of 86400 seconds on the expected calendar day even if the local time shifts by an
        // hour in between.
        testing::fixBusinessClock(client, testing::localNoonToday());
    }

    static testing::ServiceClient client() { return testing::ServiceClient(*server_); }

    // The local calendar day of an instant as the service writes it.
    static std::string dayText(long long instant) {
        // Converts in the time zone of the test process. The text takes ten characters and a
        // terminator, well within the buffer.
        const std::time_t t = static_cast<std::time_t>(instant);
        std::tm local{};
        localtime_r(&t, &local);
        char text[16];
        std::strftime(text, sizeof text, "%Y-%m-%d", &local);
        return text;
    }

    // The factor of ten leaves a gap between neighbouring process ids for the users counted by
    // users_: pid 12345 gives 13700123451 first, then 13700123452.
    static std::string freshMobile() {
        return std::to_string(13700000000LL + ::getpid() % 100000 * 10 + ++users_);
    }

    // A user with an identity and a trade password, logged in on the app; `registered` is the user
    // as the service registered it.
    testing::TestUser logIn(AppRun& app, testing::TestUser registered) {
        // The identity number comes from the current users_ count, so two users registered
        // beforehand and then both logged in here would get the same one. The user is taken by
        // value: callers must go on with the returned copy, because the one they passed in keeps
        // the old session name.
        auto c = client();
        testing::bindIdentity(c, registered, "赵持有", testing::idCardNumber("19850505", 400 + users_));
        testing::setTradePassword(c, registered, "369147");
        app.toLogin();
        app.logIn(registered.mobileNo, registered.password);
        EXPECT_TRUE(app.untilScreen(ZKID_HOME));
        // The login started a new session, whose name the app now holds.
        registered.userName = ZKDATA::getUserNm();
        return registered;
    }
    testing::TestUser logIn(AppRun& app) {
        auto c = client();
        return logIn(app, testing::registerUser(c, freshMobile(), "hold-pass1"));
    }

    static void topUp(testing::TestUser& user, const std::string& amount) {
        auto c = client();
        testing::topUp(c, *server_, user, amount);
    }

    // Buys past the app's screens, with the trade password checked just before the order.
    // Experience money is left out ("N"), so the holding equals the amount paid. The assertion
    // ends only this helper; the test goes on with the failure recorded.
    static void buy(const testing::TestUser& user, const std::string& pid, const std::string& amount) {
        auto c = client();
        testing::checkTradePassword(c, user);
        auto params = testing::sessionParams(user, "/dyh/invest.bl");
        params["pid"] = pid;
        params["originAmt"] = amount;
        params["useRed"] = "N";
        const auto bought = c.get(params);
        ASSERT_EQ(bought.text("errorMsg"), "") << bought.raw;
    }

    // Moves the clock from where it stands, so calls add up: 32 and then 60 days put it 92 days
    // after the start.
    static void advanceDays(long long days) {
        auto c = client();
        testing::advanceBusinessClock(c, days * 86400);
    }

    // "1234.56" in cents; -1 for another form.
    static long long cents(const std::string& amount) {
        // Works in whole cents so that sums compare exactly: "10029.59" has its point at 5 and a
        // length of 8, giving 1002900 + 59 = 1002959. "10029.5" is one character short and gives
        // -1.
        const auto point = amount.find('.');
        if (point == std::string::npos || amount.size() != point + 3) return -1;
        return std::stoll(amount.substr(0, point)) * 100 + std::stoll(amount.substr(point + 1));
    }

    static std::string balanceOf(const testing::TestUser& user) {
        return client().get(testing::sessionParams(user, "/user/userAccountAvlAmt.bl")).text("avlAmt");
    }

    // Waits for the screen, then for its request listener to clear, so that callers read figures
    // that have arrived. Uses EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value; a screen of another type comes back as null.
    template <class Screen>
    static Screen* answered(AppRun& app, ZKID id) {
        EXPECT_TRUE(app.untilScreen(id));
        auto* screen = dynamic_cast<Screen*>(app.main()->getCurLayer());
        if (screen == nullptr) return nullptr;
        EXPECT_TRUE(app.until([screen] { return screen->getRequestListener() == nullptr; }));
        return screen;
    }

    // Taps the middle of the tab's rectangle in world coordinates, as a finger would, so a button
    // that is covered or misplaced shows up as a failure to reach the screen.
    ZKMine* openMine(AppRun& app) {
        const engine::Rect tab = testing_support::worldRect(*app.main()->getBotBar()->getTabButton(1));
        EXPECT_TRUE(app.driver->tap({tab.midX(), tab.midY()}).ok());
        return answered<ZKMine>(app, ZKID_MINE);
    }

    // From the overview through the invested money to the holdings of its first term.
    InvestDetail* openFirstTerm(AppRun& app) {
        ZKMine* mine = openMine(app);
        if (mine == nullptr) return nullptr;
        app.tapNode(*mine->getTouchable(ZKMine::kTagInvested));
        auto* invested = answered<InvestedMoney>(app, ZKID_INVESTED_MONEY);
        if (invested == nullptr || invested->getCard(0) == nullptr) return nullptr;
        app.tapNode(*invested->getCard(0));
        auto* detail = answered<InvestDetail>(app, ZKID_INVEST_DETAIL);
        if (detail == nullptr) return nullptr;
        // The cards may appear later than the answer, so an idle request alone is not enough
        // before a caller taps card 0.
        EXPECT_TRUE(app.until([detail] { return detail->getCard(0) != nullptr; }));
        return detail;
    }

    // Opens the trade records from the overview and returns their first row once it has come.
    std::map<std::string, std::string> newestTrade(AppRun& app) {
        ZKMine* mine = openMine(app);
        if (mine == nullptr) return {};
        app.tapNode(*mine->getTradeRow());
        auto* trades = answered<TradeRecord>(app, ZKID_TRADE_RECORD);
        if (trades == nullptr || !app.until([trades] { return trades->getList().getRowCount() > 0; }))
            return {};
        // Returned as a copy, so the row stays usable after the trade screen is left.
        return trades->getList().getPageRecords().front();
    }

    // Goes back one screen at a time, letting each transition end before the next press. Home also
    // ends the loop, so a target that is not on the way back does not keep it pressing; callers
    // check where they arrived.
    void backTo(AppRun& app, ZKID id) {
        while (app.main()->getCurLayerID() != id && app.main()->getCurLayerID() != ZKID_HOME) {
            app.driver->pressBack();
            ASSERT_TRUE(app.until([&] { return !app.main()->isTransitioning(); }));
            app.driver->pump(0.3);
        }
    }

    static inline int users_ = 0;
};

TEST_F(HoldingsEndToEndTest, AnEarlyRedemptionAfterThirtyOneDaysAgreesToTheCent) {
    AppRun app;
    testing::TestUser user = logIn(app);
    topUp(user, "10000.00");
    buy(user, "P090", "10000");
    advanceDays(31);

    InvestDetail* detail = openFirstTerm(app);
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(detail->getHoldings().size(), 1u);
    // A copy, because its figures are compared again after the redemption and after detail has
    // been looked up anew.
    const auto holding = detail->getHoldings()[0];
    EXPECT_EQ(holding.at("period"), "90");
    EXPECT_EQ(holding.at("investAmt"), "10000.00");
    // Value date the day after the purchase: 30 days earning at 3.6% on 10,000.
    EXPECT_EQ(holding.at("minIncomeAmt"), "29.59");
    // 30 of the 90 days have earned, which leaves 60.
    EXPECT_EQ(holding.at("surplusDays"), "60");
    EXPECT_EQ(holding.at("canRedeem"), "Y");
    EXPECT_TRUE(app.untilText("60"));

    app.tapNode(*detail->getCard(0));
    app.driver->pump(0.5);
    app.tap("赎回");
    auto* recover = answered<Recover>(app, ZKID_RECOVER);
    ASSERT_NE(recover, nullptr);
    EXPECT_TRUE(app.untilText("收益损失将超过" + holding.at("lossIncomeAmt") + "元"));
    // The range starts at what has been earned so far, the holding's minIncomeAmt, and ends at its
    // maxIncomeAmt.
    EXPECT_TRUE(app.untilText("29.59~" + holding.at("maxIncomeAmt")));
    app.tap("同意收益减少并提前赎回");
    app.tap("确认");
    ASSERT_TRUE(app.untilText("已申请赎回"));
    EXPECT_TRUE(ZKDATA::getTransFlag());
    app.tap("关闭");

    // Again: the service refuses, the page stays as it was.
    app.tap("同意收益减少并提前赎回");
    app.tap("确认");
    ASSERT_TRUE(app.untilText("该笔投资正在赎回中"));
    EXPECT_TRUE(app.driver->hasText("收益损失将超过" + holding.at("lossIncomeAmt") + "元"));
    app.tap("关闭");

    app.driver->pressBack();
    // The page is looked up again after going back, and its cards awaited, since the status has
    // changed from held to being redeemed.
    detail = answered<InvestDetail>(app, ZKID_INVEST_DETAIL);
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(app.until([detail] { return detail->getCard(0) != nullptr; }));
    EXPECT_TRUE(app.untilText("赎回中"));
    EXPECT_EQ(detail->getHoldings()[0].at("incomeAmt"), "29.59") << "what the redemption still brings";
    EXPECT_EQ(balanceOf(user), "0.00") << "paid out only once the redemption has settled";

    // One more day settles the redemption: 10000.00 of principal and 29.59 of income. The balance
    // was 0.00 until then because the whole top-up had been invested.
    advanceDays(1);
    EXPECT_EQ(balanceOf(user), "10029.59");
    backTo(app, ZKID_MINE);
    auto* mine = answered<ZKMine>(app, ZKID_MINE);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->getBalanceLabel()->getString(), "10029.59");
    EXPECT_NE(mine->getTradeRow()->getChildByName(ZKMine::kMarkName), nullptr)
        << "the redemption marks the records";
    const auto trade = newestTrade(app);
    ASSERT_FALSE(trade.empty());
    EXPECT_EQ(trade.at("tradeType"), "提前赎回90天产品");
    EXPECT_EQ(trade.at("tradeAmt"), "+10029.59");
    EXPECT_EQ(trade.at("tradeStatus"), "");
}

// Two terms are held side by side and mature at different times, so each payout can be told apart
// in the balance.
TEST_F(HoldingsEndToEndTest, PastMaturityPrincipalAndIncomeArrive) {
    AppRun app;
    testing::TestUser user = logIn(app);
    topUp(user, "6000.00");
    buy(user, "P090", "1000");
    buy(user, "P030", "5000");

    InvestDetail* detail = openFirstTerm(app);
    ASSERT_NE(detail, nullptr);
    // The 90-day product was bought first, yet the 30-day group leads: the groups do not follow
    // the order of purchase.
    EXPECT_EQ(detail->getPeriod(), "30");
    // Taken from the service's own figure and kept as text, to be added to the expected balance
    // after the screen has been left.
    const std::string thirtyDayIncome = detail->getHoldings()[0].at("incomeAmt");
    backTo(app, ZKID_INVESTED_MONEY);
    auto* invested = dynamic_cast<InvestedMoney*>(app.main()->getCurLayer());
    ASSERT_NE(invested, nullptr);
    ASSERT_EQ(invested->getGroups().size(), 2u);
    EXPECT_EQ(invested->getHoldingTotal()->getString(), "6000.00");
    // 1,000 at 7.0% for 90 days.
    EXPECT_EQ(invested->getGroups()[1].at("incomeAmt"), "17.26");

    // The 30-day holding has matured, the 90-day one not yet.
    advanceDays(32);
    // The purchases used up all 6000.00, so the balance now consists of the 30-day payout alone.
    // With income starting the day after purchase, that term is over by day 32.
    EXPECT_EQ(cents(balanceOf(user)), cents("5000.00") + cents(thirtyDayIncome));
    advanceDays(60);
    // Day 92 is past the end of the longer term too, which adds its 1000.00 and the 17.26 checked
    // above.
    EXPECT_EQ(cents(balanceOf(user)), cents("5000.00") + cents(thirtyDayIncome) + cents("1017.26"));
    backTo(app, ZKID_MINE);
    const auto trade = newestTrade(app);
    ASSERT_FALSE(trade.empty());
    EXPECT_EQ(trade.at("tradeType"), "到期赎回90天产品");
    EXPECT_EQ(trade.at("tradeAmt"), "+1017.26");
}

TEST_F(HoldingsEndToEndTest, ExperienceMoneyFromRegistrationAndAShareCodeShowsAsVouchersAndExpires) {
    auto c = client();
    // This user exists only to supply a share code and never logs in on the app.
    const testing::TestUser sharer = testing::registerUser(c, freshMobile(), "hold-pass1");
    testing::TestUser registered = testing::registerUser(c, freshMobile(), "hold-pass1");
    // Registration's last step binds the share code the new user was given.
    const ParamMap bind = {{"baseUrl", "/user/bindShareUserInvite.bl"},
                           {"mobileNo", registered.mobileNo},
                           {"inviteCode", sharer.shareCode}};
    ASSERT_EQ(c.get(bind).text("errorMsg"), "");

    AppRun app;
    testing::TestUser user = logIn(app, registered);
    ZKMine* mine = openMine(app);
    ASSERT_NE(mine, nullptr);
    // 500 from registration and 200 from the share code, the two amounts looked for among the
    // vouchers below.
    EXPECT_EQ(mine->getExperienceLabel()->getString(), "700.00");
    app.tapNode(*mine->getExperienceRow());
    auto* vouchers = answered<ExpMoney>(app, ZKID_EXP_MONEY);
    ASSERT_NE(vouchers, nullptr);
    ASSERT_EQ(vouchers->getCredits().size(), 2u);
    EXPECT_EQ(vouchers->getCredits()[0].at("redName"), "分享体验金") << "newest first";
    EXPECT_EQ(vouchers->getCredits()[1].at("redName"), "注册体验金");
    for (const auto& credit : vouchers->getCredits())
        EXPECT_EQ(credit.at("redState"), "0");
    EXPECT_TRUE(app.untilText("200"));
    EXPECT_TRUE(app.untilText("500"));
    EXPECT_FALSE(app.driver->hasText("立刻分享得体验金")) << "more than the registration bonus";
    const std::string expiry = vouchers->getCredits()[1].at("redLimitDts");
    EXPECT_EQ(expiry, dayText(testing::localNoonToday() + 90LL * 86400)) << "90 days after registration";

    // One day beyond the 90-day limit, so both vouchers have run out.
    advanceDays(91);
    // The mine pointer is used again after this, which relies on the overview staying alive
    // underneath while the voucher page is open. The voucher page itself is opened afresh and
    // looked up again.
    app.driver->pressBack();
    ASSERT_TRUE(app.untilScreen(ZKID_MINE));
    // The overview asks again on its return; its spinner takes the taps until the answer is in.
    ASSERT_TRUE(app.until([mine] { return mine->getRequestListener() == nullptr; }));
    app.tapNode(*mine->getExperienceRow());
    vouchers = answered<ExpMoney>(app, ZKID_EXP_MONEY);
    ASSERT_NE(vouchers, nullptr);
    ASSERT_EQ(vouchers->getCredits().size(), 2u);
    // Expired vouchers stay in the list: their state goes from "0" to "4" and the card gains the
    // passed icon.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(vouchers->getCredits()[static_cast<std::size_t>(i)].at("redState"), "4");
        EXPECT_NE(vouchers->getCard(i)->getChildByName("img/icon_passed.png"), nullptr) << i;
    }
    EXPECT_EQ(vouchers->getCredits()[1].at("redLimitDts"), expiry);
    app.driver->pressBack();
    ASSERT_TRUE(app.untilScreen(ZKID_MINE));
    ASSERT_TRUE(app.until([mine] { return mine->getRequestListener() == nullptr; }));
    // Both vouchers are still listed, but expired ones no longer count towards the total.
    EXPECT_EQ(mine->getExperienceLabel()->getString(), "0.00");
}

}  // namespace
}  // namespace tolvar
