#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "AppRun.h"
#include "SuiteServer.h"
#include "TestAccounts.h"
#include "core/app/BotBar.h"
#include "core/screens/wealth/TradeRecord.h"
#include "core/screens/wealth/ZKMine.h"
#include "engine/ui/Button.h"
#include "host/driver/SceneSearch.h"

namespace tolvar {
namespace {

using e2e::AppRun;

// A user the service knows, with a verified identity and a trade password, logged in on the app; the
// overview, the trade records and their pages come from the service itself.
class WealthEndToEndTest : public testing::ServiceSuite {
  protected:
    testing::TestUser logIn(AppRun& app) {
        testing::ServiceClient client(*server_);
        // Process 4321 starts at 13900000000 + 43210 + 1 = 13900043211. Each process id has room
        // for ten users before its numbers meet those of the next.
        const std::string mobileNo = std::to_string(13900000000LL + ::getpid() % 100000 * 10 + ++users_);
        testing::TestUser user = testing::registerUser(client, mobileNo, "wealth-pass1");
        testing::bindIdentity(client, user, "钱多多", testing::idCardNumber("19880808", 300 + users_));
        // Has to be set before buy is called, which has the trade password checked ahead of the
        // investment.
        testing::setTradePassword(client, user, "258025");
        app.toLogin();
        app.logIn(user.mobileNo, user.password);
        EXPECT_TRUE(app.untilScreen(ZKID_HOME));
        // The login started a new session, whose name the app now holds.
        user.userName = ZKDATA::getUserNm();
        return user;
    }

    // Pays at the simulated provider without the app. The user is passed by a reference that can
    // be changed, unlike in buy.
    static void topUp(testing::TestUser& user, const std::string& amount) {
        testing::ServiceClient client(*server_);
        testing::topUp(client, *server_, user, amount);
    }

    static void buy(const testing::TestUser& user, const std::string& pid, const std::string& amount) {
        testing::ServiceClient client(*server_);
        // The check comes first, in the same user's session, and the investment request itself
        // carries no password.
        testing::checkTradePassword(client, user);
        auto params = testing::sessionParams(user, "/dyh/invest.bl");
        params["pid"] = pid;
        params["originAmt"] = amount;
        params["useRed"] = "N";
        const auto bought = client.get(params);
        // An empty errorMsg is the sign of success. On failure the raw answer is printed, and just
        // this helper is left.
        ASSERT_EQ(bought.text("errorMsg"), "") << bought.raw;
    }

    // The same figures as the wealth tab's, asked for separately, so that label and answer can be
    // compared as strings.
    static testing::ServiceClient::Answer accountInfo(const testing::TestUser& user) {
        testing::ServiceClient client(*server_);
        return client.get(testing::sessionParams(user, "/user/accountInfo.bl"));
    }

    // The wealth tab, once its figures have arrived.
    ZKMine* openMine(AppRun& app) {
        // Taps the middle of the button's rectangle in world space. Index 1 is the second tab.
        const engine::Rect tab = testing_support::worldRect(*app.main()->getBotBar()->getTabButton(1));
        EXPECT_TRUE(app.driver->tap({tab.midX(), tab.midY()}).ok());
        EXPECT_TRUE(app.untilScreen(ZKID_MINE));
        auto* mine = dynamic_cast<ZKMine*>(app.main()->getCurLayer());
        if (mine == nullptr) return nullptr;
        // The screen holds a listener while its request is under way, so null means that the
        // answer has been dealt with and the labels can be read.
        EXPECT_TRUE(app.until([mine] { return mine->getRequestListener() == nullptr; }));
        return mine;
    }

    TradeRecord* openTrades(AppRun& app, ZKMine& mine) {
        app.tapNode(*mine.getTradeRow());
        EXPECT_TRUE(app.untilScreen(ZKID_TRADE_RECORD));
        return dynamic_cast<TradeRecord*>(app.main()->getCurLayer());
    }

    // Pulls the list up past its end, and again once the pull has settled, until `rows` rows show.
    static bool pullUntil(AppRun& app, TradeRecord& screen, int rows) {
        // The condition is also the action: each time until asks, it drags if the list is at rest,
        // and returns false so that the rows are counted again later. Counting comes before
        // dragging, so no further page is requested once enough rows show.
        return app.until([&] {
            if (screen.getList().getRowCount() >= rows) return true;
            if (screen.getList().getView()->isTouchEnabled() && !screen.getList().getView()->isBouncing() &&
                !screen.getList().getView()->isAutoScrolling()) {
                const engine::Vec2 from = app.driver->designPoint(540, 1700);
                app.driver->drag(from, from + engine::Vec2(0, 1500), 0.4);
            }
            return false;
        });
    }

    static inline int users_ = 0;
};

// Buying for 3000 out of 5000.00 leaves 2000.00 available and 3000.00 invested. Fixed amounts are
// checked along with the service's answer, so an error shared by service and app would still show.
TEST_F(WealthEndToEndTest, TheOverviewShowsTheServicesFiguresAndTheRecordsListThePurchaseBeforeTheTopUp) {
    AppRun app;
    testing::TestUser user = logIn(app);
    topUp(user, "5000.00");
    buy(user, "P090", "3000");

    ZKMine* mine = openMine(app);
    ASSERT_NE(mine, nullptr);
    const auto service = accountInfo(user);
    ASSERT_EQ(service.code, 101) << service.raw;
    EXPECT_EQ(service.text("avlAmt"), "2000.00");
    EXPECT_EQ(mine->getBalanceLabel()->getString(), service.text("avlAmt"));
    EXPECT_EQ(mine->getProfitLabel()->getString(), service.text("accuAmt"));
    EXPECT_EQ(mine->getInvestingLabel()->getString(), "3000.00");
    EXPECT_EQ(mine->getInvestingLabel()->getString(), service.text("investingAmt"));
    EXPECT_EQ(mine->getYesterdayLabel()->getString(), service.text("yestdayIncome"));
    EXPECT_EQ(mine->getExperienceLabel()->getString(), service.text("redAmt"));
    EXPECT_EQ(mine->getCardLabel()->getString(), "") << "the top-up bound its card";
    // The marker is a child node of the trade row, present while there is something unseen.
    // Opening the records has to remove it, which the end of the test checks.
    EXPECT_NE(mine->getTradeRow()->getChildByName(ZKMine::kMarkName), nullptr) << "the balance is new";

    TradeRecord* trades = openTrades(app, *mine);
    ASSERT_NE(trades, nullptr);
    ASSERT_TRUE(app.until([trades] { return trades->getList().getRowCount() > 0; }));
    const auto& records = trades->getList().getPageRecords();
    ASSERT_EQ(records.size(), 2u);
    // The purchase was made last and therefore stands first. Money going out carries a minus and
    // money coming in a plus.
    EXPECT_EQ(records[0].at("tradeType"), "买入90天产品");
    EXPECT_EQ(records[0].at("tradeAmt"), "-3000.00");
    EXPECT_EQ(records[1].at("tradeType"), "充值");
    EXPECT_EQ(records[1].at("tradeAmt"), "+5000.00");
    EXPECT_TRUE(app.untilText("-3000.00"));
    EXPECT_TRUE(app.untilText("+5000.00"));

    app.driver->pressBack();
    ASSERT_TRUE(app.untilScreen(ZKID_MINE));
    // Coming back starts a new request, and the marker can be judged only after its answer.
    ASSERT_TRUE(app.until([mine] { return mine->getRequestListener() == nullptr; }));
    EXPECT_EQ(mine->getTradeRow()->getChildByName(ZKMine::kMarkName), nullptr) << "seen now";
}

// The amounts run from 1.00 to 35.00, so each record can be told from its amount and the total is
// 35 * 36 / 2 = 630.
TEST_F(WealthEndToEndTest, ThirtyFiveRecordsLoadInFourPages) {
    AppRun app;
    testing::TestUser user = logIn(app);
    for (int i = 1; i <= 35; ++i)
        topUp(user, std::to_string(i) + ".00");

    ZKMine* mine = openMine(app);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->getBalanceLabel()->getString(), "630.00") << "1 + 2 + ... + 35";
    TradeRecord* trades = openTrades(app, *mine);
    ASSERT_NE(trades, nullptr);
    // The first page arrives without a pull and holds ten rows.
    ASSERT_TRUE(app.until([trades] { return trades->getList().getRowCount() == 10; }));
    EXPECT_EQ(trades->getList().getPageRecords()[0].at("tradeAmt"), "+35.00") << "newest first";
    for (int rows : {20, 30, 35}) {
        ASSERT_TRUE(pullUntil(app, *trades, rows)) << rows;
        EXPECT_EQ(trades->getList().getRowCount(), rows);
        // The page number is the row count divided by ten and rounded up: 20 rows are page 2, 30
        // are page 3, and 35 give 3 + 1 = 4.
        EXPECT_EQ(trades->getList().getPageNo(), rows / 10 + (rows % 10 ? 1 : 0));
    }
    EXPECT_EQ(trades->getList().getPageRecords().back().at("tradeAmt"), "+1.00");
    // One more pull: the fifth page is empty and the list says it has ended.
    ASSERT_TRUE(app.until([trades] { return trades->getList().getView()->isTouchEnabled(); }));
    // pullUntil cannot be used for this pull: with 35 rows already showing it would return without
    // dragging.
    const engine::Vec2 from = app.driver->designPoint(540, 1700);
    ASSERT_TRUE(app.driver->drag(from, from + engine::Vec2(0, 1500), 0.4).ok());
    EXPECT_TRUE(app.untilText("加载完成"));
    EXPECT_EQ(trades->getList().getRowCount(), 35);
    // An empty page must not count, so the number stays at the last page that brought rows.
    EXPECT_EQ(trades->getList().getPageNo(), 4);
}

}  // namespace
}  // namespace tolvar
