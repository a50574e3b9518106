/*
 * Checks the balance screen's chain of requests and its filters, rows and buttons. On entry, and
 * again on return from a screen above it, the screen asks for the balance, then for the card, then
 * for page 1 of the movements, each request going out once the one before is settled. A failed
 * balance stops the chain; a failed card answer does not, but turns withdrawing off. Tests have to
 * answer in that order, and where a case needs a fresh user or screen the fixture is rebuilt
 * between rounds.
 */
#include "core/screens/wealth/MyBalance.h"
#include "core/widgets/ZKMsgBox.h"
#include "engine/scene/Label.h"
#include "wealth_fixture.h"

namespace tolvar::wealth_testing {
namespace {

constexpr const char* kBalancePath = "/user/userAccountAvlAmt.bl";
constexpr const char* kCardPath = "/money/go_recharge.bl";

class BalanceTest : public WealthTest {
  protected:
    MyBalance* open(const std::string& idCard = "110101199001011237") {
        boot({ZKID_MY_BALANCE}, idCard);
        // A fatal failure inside boot ends boot alone. It is asked for here so that nothing is
        // pushed onto an app that did not start; callers then see null.
        if (::testing::Test::HasFatalFailure()) return nullptr;
        main->pushLayer(ZKID_MY_BALANCE, engine::Value::null(), false);
        driver->pump(0.3);
        return screen();
    }
    // Looks at the top layer afresh on each call, so it stays right after the fixture is rebuilt,
    // and gives null while another screen is on top.
    MyBalance* screen() const { return dynamic_cast<MyBalance*>(main->getCurLayer()); }
    // Needs the balance screen on top, because the result of screen() is dereferenced without a
    // check.
    PagedList& list() const { return screen()->getList(); }

    // Answers the balance, the card and the first page of the chain.
    void runChain(const std::string& balance, const std::string& card, const std::vector<Trade>& page) {
        // The order is fixed: the card request does not exist before the balance is answered, nor
        // the list request before the card.
        answer(kBalancePath, R"({"avlAmt":")" + balance + R"("})");
        answer(kCardPath, R"({"bindBankCardYn":")" + card + R"("})");
        answer(kBalanceListPath, tradesJson(page));
    }

    std::string onlyRequestPath() const {
        // With any number of requests other than one, the count is returned in place of a path, so
        // a failed comparison prints for instance "(2 requests)" and says what went wrong.
        const auto requests = driver->requests();
        return requests.size() == 1 ? requests[0].path : "(" + std::to_string(requests.size()) + " requests)";
    }

    // segmentText is what the segment reads at the moment, which is the option chosen last and not
    // a fixed caption.
    void choose(const std::string& segmentText, const std::string& option) {
        tapText(segmentText);
        ASSERT_NE(main->getDlgBox(), nullptr);
        tapText(option);
    }

    // Collects the direct child labels in child order and takes the fourth of exactly four as the
    // status. Another count gives "(no status)", which keeps a missing label apart from an empty
    // one. A marked row is read this way too, so the "exp" mark must not be a direct Label child,
    // or there would be five.
    static std::string statusOf(const engine::Node* row) {
        std::vector<std::string> texts;
        for (const engine::Node* child : row->getChildren())
            if (const auto* label = dynamic_cast<const engine::Label*>(child))
                texts.push_back(label->getString());
        return texts.size() == 4 ? texts[3] : "(no status)";
    }
};

TEST_F(BalanceTest, EnteringAsksForTheBalanceThenTheCardThenTheFirstPage) {
    // Does the work of open by hand, because the request list has to be looked at between the push
    // and the first pump.
    boot({ZKID_MY_BALANCE});
    main->pushLayer(ZKID_MY_BALANCE, engine::Value::null(), false);
    EXPECT_TRUE(driver->requests().empty()) << "nothing is asked for while the screen is built";
    driver->pump(0.3);
    ASSERT_EQ(onlyRequestPath(), kBalancePath);
    EXPECT_EQ(driver->requests()[0].parameter("userName"), "TV3k9d2x7q1m");
    answer(kBalancePath, R"({"avlAmt":"1,234.5"})");
    EXPECT_EQ(screen()->getBalanceLabel()->getString(), "1,234.5") << "shown as received";
    ASSERT_EQ(onlyRequestPath(), kCardPath);
    EXPECT_EQ(driver->requests()[0].parameter("mobileNo"), "13800138000");
    answer(kCardPath, R"({"bindBankCardYn":"Y"})");
    ASSERT_EQ(onlyRequestPath(), kBalanceListPath);
    const auto page = driver->requests()[0];
    EXPECT_EQ(page.parameter("pageNo"), "1");
    EXPECT_EQ(page.parameter("pageSize"), "10");
    // Without a filter the parameters are left out altogether, not sent with an empty value.
    EXPECT_FALSE(page.parameters.contains("operType"));
    EXPECT_FALSE(page.parameters.contains("recent"));
    answer(kBalanceListPath, tradesJson(numberedTrades(4)));
    EXPECT_EQ(list().getRowCount(), 4);
    EXPECT_TRUE(screen()->getWithdrawButton()->isEnabled());
    EXPECT_EQ(screen()->getWithdrawLabel()->getColor(), COLOR_RED);
}

TEST_F(BalanceTest, WithoutACardOrWithAFailedCardAnswerWithdrawingIsGreyAndOff) {
    struct Case {
        const char* name;
        bool fails;
        std::string card;
    };
    for (const Case& c : {Case{"no card", false, "N"}, Case{"failed", true, ""}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(), nullptr);
        answer(kBalancePath, R"({"avlAmt":"10.00"})");
        if (c.fails) {
            ASSERT_TRUE(driver->fail(kCardPath, "timed out").ok());
            driver->pumpFrames(2);
            // The failed request brings up a box, which is confirmed before the button and the
            // next request are looked at.
            tapText("确定");
        } else {
            answer(kCardPath, R"({"bindBankCardYn":")" + c.card + R"("})");
        }
        EXPECT_FALSE(screen()->getWithdrawButton()->isEnabled());
        EXPECT_EQ(screen()->getWithdrawLabel()->getColor(), COLOR_GRAY);
        EXPECT_EQ(onlyRequestPath(), kBalanceListPath) << "the page is asked for all the same";
        answer(kBalanceListPath, "[]");
        opened.clear();
        tapNode(*screen()->getWithdrawButton());
        EXPECT_TRUE(opened.empty());
        EXPECT_TRUE(driver->finish().ok());
        // Rebuilds the fixture for the next case. TearDown has to come first, as gtest has already
        // run SetUp for this round, and the last SetUp leaves a live fixture for the TearDown
        // gtest runs at the end. The driver's finish is checked before that, while this round's
        // driver still exists.
        TearDown();
        SetUp();
    }
}

TEST_F(BalanceTest, AFailedBalanceAsksForNothingMore) {
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(driver->fail(kBalancePath, "connection refused").ok());
    driver->pumpFrames(2);
    tapText("确定");
    EXPECT_TRUE(driver->requests().empty());
    EXPECT_EQ(screen()->getBalanceLabel()->getString(), "0.00");
    // With the chain broken at its first link, loading by pulling the list stays off as well.
    EXPECT_FALSE(list().getView()->getLoadEnable());
}

TEST_F(BalanceTest, FiltersSendTheirValues) {
    ASSERT_NE(open(), nullptr);
    runChain("10.00", "Y", numberedTrades(10));
    struct Step {
        const char* segment;
        const char* option;
        const char* parameter;
        const char* value;
    };
    // The steps form a chain and cannot be reordered freely: each segment text is the option
    // picked by the step before, so 提现手续费 is chosen in the first and tapped in the second. Going
    // back to 全部操作 or 全部时间 must remove the parameter again.
    const Step steps[] = {
        {"全部操作", "提现手续费", "operType", "F"}, {"提现手续费", "充值", "operType", "C"},
        {"充值", "提现", "operType", "T"},           {"提现", "全部操作", "operType", ""},
        {"全部时间", "近六个月", "recent", "6"},     {"近六个月", "全部时间", "recent", ""}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.option);
        choose(step.segment, step.option);
        // The old rows go as soon as the option is picked, before the answer arrives, so rows of
        // two filters are not mixed.
        EXPECT_EQ(list().getRowCount(), 0);
        ASSERT_EQ(onlyRequestPath(), kBalanceListPath);
        const auto request = driver->requests()[0];
        EXPECT_EQ(request.parameter("pageNo"), "1");
        // An empty value in the table means that the parameter must be absent from the request.
        if (std::string(step.value).empty()) {
            EXPECT_FALSE(request.parameters.contains(step.parameter));
        } else {
            EXPECT_EQ(request.parameter(step.parameter), step.value);
        }
        answer(kBalanceListPath, tradesJson(numberedTrades(1)));
    }
}

TEST_F(BalanceTest, TheExperienceMarkAndTheStatusFollowTheMovement) {
    ASSERT_NE(open(), nullptr);
    std::vector<Trade> trades(5);
    trades[0].isRed = "null";
    trades[1].isRed = "Y";
    trades[2].isRed = "X";
    trades[3].isRed = "N";
    trades[4].isRed = "";
    trades[1].status = "处理中";
    answer(kBalancePath, R"({"avlAmt":"10.00"})");
    answer(kCardPath, R"({"bindBankCardYn":"N"})");
    answer(kBalanceListPath, tradesJson(trades));
    ASSERT_EQ(list().getRowCount(), 5);
    // Row i shows trades[i]. Among the values tried, "Y" and "X" bring the mark, while "N" and the
    // text "null" do not.
    const bool marked[] = {false, true, true, false, false};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list().getRow(i)->getChildByName("exp") != nullptr, marked[i]) << i;
    EXPECT_EQ(statusOf(list().getRow(0)), "") << "an empty status stays empty";
    EXPECT_EQ(statusOf(list().getRow(1)), "处理中");
}

TEST_F(BalanceTest, TheButtonsGoWhereTheUserMay) {
    struct Case {
        const char* name;
        bool signedIn;
        std::string idCard;
        int tag;
        std::vector<ZKID> opens;
        bool prompt;
    };
    const Case cases[] = {
        {"withdraw with a card",
         true,
         "110101199001011237",
         MyBalance::kTagWithdraw,
         {ZKID_CASH_DRAW},
         false},
        {"withdraw signed out", false, "", MyBalance::kTagWithdraw, {ZKID_LOGIN}, false},
        {"recharge signed out", false, "", MyBalance::kTagRecharge, {ZKID_LOGIN}, false},
        {"recharge unverified", true, "", MyBalance::kTagRecharge, {}, true},
        {"recharge verified", true, "110101199001011237", MyBalance::kTagRecharge, {ZKID_RECHARGE}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(c.idCard), nullptr);
        runChain("10.00", "Y", {});
        // The user is forgotten only after the chain has run, since the screen was opened and
        // filled for a signed-in user. The button therefore has to look at the sign-in state when
        // it is tapped.
        if (!c.signedIn) app_testing::forgetUser();
        opened.clear();
        engine::Button* button =
            c.tag == MyBalance::kTagWithdraw ? screen()->getWithdrawButton() : screen()->getRechargeButton();
        tapNode(*button);
        EXPECT_EQ(openedIds(), c.opens);
        EXPECT_EQ(main->getMsgBox() != nullptr, c.prompt);
        if (c.prompt) {
            EXPECT_EQ(main->getMsgBox()->getKind(), MSG_ICON);
            tapText("立即认证");
            // The record was not cleared after the first tap, so this equality also shows that the
            // prompt itself opened no screen.
            EXPECT_EQ(openedIds(), std::vector<ZKID>{ZKID_ID_CARD});
        }
        EXPECT_TRUE(driver->finish().ok());
        TearDown();
        SetUp();
    }
}

TEST_F(BalanceTest, ComingBackAsksAgainAndStartsTheListAfreshWithoutDoubles) {
    boot({ZKID_MY_BALANCE, ZKID_TRADE_RECORD});
    main->pushLayer(ZKID_MY_BALANCE, engine::Value::null(), false);
    driver->pump(0.3);
    runChain("10.00", "Y", numberedTrades(10));
    const engine::Vec2 from = driver->designPoint(540, 1400);
    // Two drags with a second's rest between them have to bring the list to its end; the request
    // for page 2 is expected after the second.
    ASSERT_TRUE(driver->drag(from, from + engine::Vec2(0, 1300 * SCALE), 0.4).ok());
    driver->pump(1);
    ASSERT_TRUE(driver->drag(from, from + engine::Vec2(0, 900 * SCALE), 0.4).ok());
    driver->pump(1);
    ASSERT_EQ(onlyRequestPath(), kBalanceListPath);
    EXPECT_EQ(driver->requests()[0].parameter("pageNo"), "2");
    // Ten trades numbered from 11, which follow the ten of page 1 and make 20 rows.
    answer(kBalanceListPath, tradesJson(numberedTrades(10, 11)));
    ASSERT_EQ(list().getRowCount(), 20);

    // Back from a screen above it: the chain runs again and the list starts at its first page.
    main->pushLayer(ZKID_TRADE_RECORD, engine::Value::null(), false);
    driver->pump(0.3);
    // The record screen sends a request of its own. It is answered here so that it is not still
    // open when the chain runs again.
    answer(kTradeListPath, "[]");
    driver->pressBack();
    driver->pump(0.3);
    ASSERT_EQ(main->getCurLayerID(), ZKID_MY_BALANCE);
    runChain("9.00", "Y", numberedTrades(10, 1));
    EXPECT_EQ(screen()->getBalanceLabel()->getString(), "9.00");
    // Ten and not 30: the 20 rows from before are dropped, not added to, and the page number falls
    // back from 2 to 1.
    EXPECT_EQ(list().getRowCount(), 10);
    EXPECT_EQ(list().getPageNo(), 1);
}

// The filters of a screen sliding away no longer answer: a dialog opened then would call back
// into the screen after it is gone.
TEST_F(BalanceTest, ALeavingScreenOpensNoFilterDialog) {
    open();
    runChain("10.00", "Y", numberedTrades(2));
    driver->pressBack();
    // Two frames start the slide but do not end it. The assertion below makes sure the tap really
    // falls into the transition; after it, the test would prove nothing.
    driver->pumpFrames(2);
    ASSERT_TRUE(main->isTransitioning());
    // Called on the driver with its result ignored, because it does not matter whether the tap
    // finds the text, only that no dialog comes of it.
    driver->tapText("全部操作");
    driver->pump(0.5);
    EXPECT_NE(main->getCurLayerID(), ZKID_MY_BALANCE);
    EXPECT_EQ(main->getDlgBox(), nullptr);
    // Settles the request sent by the screen that is now on top.
    answer("/dyh/invest_money.bl", "[]");
}

}  // namespace
}  // namespace tolvar::wealth_testing
