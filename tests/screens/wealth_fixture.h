#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/BotBar.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/data/ZKDATA.h"
#include "engine/ui/Button.h"
#include "host/driver/SceneSearch.h"
#include "tests/screens/screen_fixture.h"

namespace tolvar::wealth_testing {

using app_testing::signedAnswer;
using screen_testing::Opened;

inline constexpr const char* kAccountInfoPath = "/user/accountInfo.bl";

// The overview's answer with every member a string.
struct AccountFigures {
    std::string avlAmt = "1500.00";
    std::string accuAmt = "128.36";
    std::string investingAmt = "20000.00";
    std::string yestdayIncome = "4.11";
    std::string bindBankCardYn = "N";
    std::string redAmt = "500.00";
};

inline std::string accountJson(const AccountFigures& f) {
    return R"({"avlAmt":")" + f.avlAmt + R"(","accuAmt":")" + f.accuAmt + R"(","investingAmt":")" +
           f.investingAmt + R"(","yestdayIncome":")" + f.yestdayIncome +
           R"(","recentTradeDts":"2026-12-23 10:12:00","bindBankCardYn":")" + f.bindBankCardYn +
           R"(","redAmt":")" + f.redAmt + R"(","recentRedDts":"2026-12-20 09:00:00"})";
}

// The whole app booted headless past the splash with a signed-in user, the home screen's list
// answered. Every screen the navigator is asked for is noted; only the home screen and the wealth
// screens under test are made, so a tap on a row leaves its screen in place.
class WealthTest : public screen_testing::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ZKDATA::getInvestInfo().clear();
        ZKDATA::needUpdateInvest = true;
        ZKDATA::setMimaOn(false);
        ZKDATA::setMimaStr("");
    }

    void TearDown() override {
        ScreenTest::TearDown();
        app_testing::forgetUser();
        ZKDATA::setIdCardNo("");
        ZKDATA::getInvestInfo().clear();
    }

    // The user has seen a balance of 0.00 and no experience money; `idCard` may be empty.
    void boot(const std::vector<ZKID>& made, const std::string& idCard = "110101199001011237",
              engine::Size window = {1080, 1920}) {
        const auto booted = bootApp(window);
        ASSERT_TRUE(booted.ok()) << booted.message();
        main->setLayerFactory([this, made](ZKID id, const engine::Value& arg) -> ZKLayer* {
            opened.push_back({id, arg});
            const bool make = id == ZKID_HOME || std::find(made.begin(), made.end(), id) != made.end();
            return make ? __createZKLayer(id, arg) : nullptr;
        });
        driver->pump(2.5);
        ASSERT_TRUE(driver->answer("/dyh/invest_money.bl", 200, signedAnswer("[]")).ok());
        driver->pumpFrames(2);
        // Signed in after start-up, which loads the (empty) stored record.
        ZKDATA::setMobileNo("13800138000");
        ZKDATA::setUserNm("TV3k9d2x7q1m");
        ZKDATA::setIdCardNo(idCard);
        ZKDATA::setAvlAmt("0.00");
        ZKDATA::setExpValue("0.00");
        ZKDATA::setTransFlag(false);
        opened.clear();
    }

    // Taps the bottom bar's wealth tab and waits for the screen to enter.
    void tapWealthTab() {
        const engine::Rect tab = testing_support::worldRect(*main->getBotBar()->getTabButton(1));
        ASSERT_TRUE(driver->tap({tab.midX(), tab.midY()}).ok());
        driver->pump(0.3);
    }

    void answer(const std::string& path, const std::string& body) {
        const auto answered = driver->answer(path, 200, signedAnswer(body));
        ASSERT_TRUE(answered.ok()) << answered.message();
        driver->pumpFrames(2);
    }

    void tapNode(const engine::Node& node) {
        const engine::Rect rect = testing_support::worldRect(node);
        const auto tapped = driver->tap({rect.midX(), rect.midY()});
        ASSERT_TRUE(tapped.ok()) << tapped.message();
        driver->pumpFrames(1);
    }

    void tapText(const std::string& text) {
        const auto tapped = driver->tapText(text);
        ASSERT_TRUE(tapped.ok()) << tapped.message();
        driver->pumpFrames(1);
    }

    std::vector<ZKID> openedIds() const {
        std::vector<ZKID> ids;
        for (const Opened& o : opened)
            ids.push_back(o.id);
        return ids;
    }
};

}  // namespace tolvar::wealth_testing

namespace tolvar::wealth_testing {

inline constexpr const char* kTradeListPath = "/user/tradeList.bl";
inline constexpr const char* kBalanceListPath = "/user/accountTradeList.bl";

// One movement as the service lists it.
struct Trade {
    std::string type = "买入90天产品";
    std::string time = "2026-12-20 10:00:00";
    std::string amount = "-1000.00";
    std::string status = "";
    std::string isRed = "N";
};

inline std::string tradesJson(const std::vector<Trade>& trades) {
    std::string json = "[";
    for (const Trade& t : trades) {
        if (json.size() > 1) json += ",";
        json += R"({"tradeType":")" + t.type + R"(","tradeTime":")" + t.time + R"(","tradeAmt":")" +
                t.amount + R"(","tradeStatus":")" + t.status + R"(","isRed":")" + t.isRed + R"("})";
    }
    return json + "]";
}

// `count` purchases told apart by their amounts: -<first>.00, -<first + 1>.00, ...
inline std::vector<Trade> numberedTrades(int count, int first = 1) {
    std::vector<Trade> trades;
    for (int i = 0; i < count; ++i) {
        Trade t;
        t.amount = "-" + std::to_string(first + i) + ".00";
        trades.push_back(t);
    }
    return trades;
}

}  // namespace tolvar::wealth_testing
