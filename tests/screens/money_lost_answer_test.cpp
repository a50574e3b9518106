/*
 * Sends a purchase, a withdrawal, an early redemption and a top-up order from their real screens
 * and loses or delays the answer, to prove that the same money is not asked for twice. Each row of
 * moneyRequests() holds what differs between them, and SetUp leaves that row's request unanswered
 * for the test body to fail or answer. After a loss the screen sends a check request of its own,
 * whose answer decides between the made and the not-made outcome. A separate fixture covers a
 * second tap between the accepted password and the withdrawal.
 */
#include <string>
#include <vector>

#include "core/app/TopBar.h"
#include "core/net/ZKWaitor.h"
#include "core/widgets/ZKMsgBox.h"
#include "engine/net/InProcessTransport.h"
#include "tests/screens/money_fixture.h"

namespace tolvar::money_testing {
namespace {

// What curl reports when the whole transfer outlasts its limit: the service may have acted.
constexpr const char* kTimedOut = "Timeout was reached";

struct Answered {
    const char* path;
    std::string body;
};

// One money request: how it goes out, how a second one is asked for, and how the service tells what
// became of it when its answer is lost.
struct MoneyRequest {
    const char* name;
    // Also picks, in SetUp, the fixture helper that sends the request.
    ZKID screen;
    const char* path;
    // The button that asks for the same money again, as the user would.
    const char* button;
    // Sent by the screen itself once the money request fails, and again when the user taps
    // `button` while the outcome is unknown.
    const char* checkPath;
    // The check's answer, and the answers it leads to, when the request was made; empty when a lost
    // answer cannot have been made (a top-up order never reached the payment sheet).
    std::vector<Answered> madeCheck;
    // Where success ends, whether the check finds it or the request's own answer brings it; the
    // redemption stays on its own screen.
    ZKID madeOn;
    // Matched against the page's labels or the message box. Null for the top-up order, so a test
    // must leave that row before reading it.
    const char* madeText;
    std::vector<Answered> notMadeCheck;
    // The failure the user is told when it was not made.
    const char* notMadeText;
    // A figure of the form, as the service gives it after the check.
    const char* figureAfter;
    // The service's answer when the request is made.
    std::string success;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MoneyRequest; failures then name the row.
void PrintTo(const MoneyRequest& r, std::ostream* os) {
    *os << r.name;
}

const char* kWithdrawalCard =
    R"({"errorMsg":"","cardNo":"6222020200112233445","cardName":"工商银行","avlAmt":"%s",)"
    R"("provinceNm":"","cityNm":"","hasOpenBankInfo":"N","cardOpenBandName":"","wdCounterFee":"1.00",)"
    R"("bankCode":"01020000","allProvince":[{"name":"广东省","code":"440000"}]})";

std::string withdrawalCard(const std::string& balance) {
    std::string text = kWithdrawalCard;
    // A template without "%s" would make find return npos and replace throw std::out_of_range.
    text.replace(text.find("%s"), 2, balance);
    return text;
}

// The purchase of 1000 turns 20000.00 available and 0.00 invested into 19000.00 and 1000.00; the
// not-made row repeats the figures the form was opened with.
std::string account(const std::string& balance, const std::string& invested) {
    return R"({"statusCode":"account","avlAmt":")" + balance + R"(","redAmt":"0.00","investingAmt":")" +
           invested + R"("})";
}

const char* kCards = R"({"cardNo":"6222021234567890123","userRealName":"王小明","bankNm":"工商银行",)"
                     R"("bindBankCardYn":"Y","bankCode":"01020000"})";

// The two check answers of a row describe the same account with and without the money moved. For
// the redemption they differ only in redeemDes, and creditId must stay CR1001, the holding
// sendRedemption opens. The top-up's limit is 8 here but 5 when the form opens, so seeing 8万
// proves the form took the new answer.
std::vector<MoneyRequest> moneyRequests() {
    return {
        {"Purchase",
         ZKID_PURCHASE,
         "/dyh/invest.bl",
         "立即购买",
         "/user/accountInfo.bl",
         {{"/user/accountInfo.bl", account("19000.00", "1000.00")}},
         ZKID_PURCHASE_SUCCESS,
         "购买成功！",
         {{"/user/accountInfo.bl", account("20000.00", "0.00")},
          {"/dyh/leftAmt.bl", R"({"statusCode":"left","leftAmt":"5000"})"}},
         "网络无法连接",
         "20000.00",
         R"({"statusCode":"invest_success","errorMsg":""})"},
        {"Withdrawal",
         ZKID_CASH_DRAW,
         "/money/withdrawals.bl",
         "下一步",
         "/money/go_withdrawals.bl",
         {{"/money/go_withdrawals.bl", withdrawalCard("399.00")}},
         ZKID_CASH_DRAW_SUCCESS,
         "您的提现申请已提交！",
         {{"/money/go_withdrawals.bl", withdrawalCard("500.00")}},
         "网络无法连接",
         "提现费用：1.00元 丨 可转出余额500.00元",
         R"({"errorMsg":"","bankNm":"工商银行","cardNo":"6222020200112233445","moneyOrder":"100.00"})"},
        {"EarlyRedemption",
         ZKID_RECOVER,
         "/user/redeem_apply.bl",
         "同意收益减少并提前赎回",
         "/user/investing_info.bl",
         {{"/user/investing_info.bl", R"([{"creditId":"CR1001","period":"90","redeemDes":"STATUS02"}])"}},
         ZKID_RECOVER,
         "预计7日内将会赎回至您的账户",
         {{"/user/investing_info.bl", R"([{"creditId":"CR1001","period":"90","redeemDes":"STATUS01"}])"}},
         "不能进行赎回操作！",
         "同意收益减少并提前赎回",
         R"({"success":"true"})"},
        {"TopUpOrder",
         ZKID_RECHARGE,
         "/money/recharge.bl",
         "前往充值",
         "/money/go_recharge.bl",
         {},
         ZKID_RECHARGE,
         nullptr,
         {{"/money/go_recharge.bl", kCards},
          {"/money/query_card.bl", R"({"bankNm":"工商银行","bankCode":"01020000","limitAmtDay":8})"}},
         "网络无法连接",
         "单笔限额8万",
         ""},
    };
}

class MoneyLostAnswerTest : public MoneyScreensTest, public ::testing::WithParamInterface<MoneyRequest> {
  protected:
    void SetUp() override {
        MoneyScreensTest::SetUp();
        start();
        // A row for a further screen needs its own case, or it falls through to the top-up order.
        switch (GetParam().screen) {
            case ZKID_PURCHASE:
                sendPurchase();
                break;
            case ZKID_CASH_DRAW:
                sendWithdrawal();
                break;
            case ZKID_RECOVER:
                sendRedemption();
                break;
            default:
                askForPaymentOrder();
                break;
        }
        // A failed ASSERT inside a helper only returns from that helper, so the failure has to be
        // looked for here.
        if (HasFatalFailure()) return;
        ASSERT_EQ(pendingOf(GetParam().path), 1u) << "the money request is out";
    }

    // Counts requests still waiting for an answer; one that was answered or failed drops out.
    std::size_t pendingOf(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : driver->requests())
            count += request.path == path ? 1 : 0;
        return count;
    }

    // Counts everything ever sent, answered or not, so it stays at 1 after a loss and would reach
    // 2 on a repeated payment.
    std::size_t sentOf(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& sent : driver->network()->history())
            count += testing_support::parseSentRequest(sent.url, sent.tag).path == path ? 1 : 0;
        return count;
    }

    // Every box on screen closed by its first button, the top one first.
    void closeBoxes() {
        // Two passes over both labels also close a second box with the same button. A tap that
        // finds no such button is passed over, and the check below catches a network message left
        // behind.
        for (const char* button : {"确定", "关闭", "确定", "关闭"})
            if (driver->tapText(button).ok()) driver->pumpFrames(1);
        ASSERT_TRUE(testing_support::labelsShowing(*main, "网络无法连接").empty());
    }

    // The service acted, but its answer never reaches the app; it says the network failed.
    void loseTheAnswer() {
        ASSERT_TRUE(driver->fail(GetParam().path, kTimedOut).ok());
        driver->pumpFrames(2);
        EXPECT_EQ(msgBoxText(), "网络无法连接");
        EXPECT_TRUE(current<ZKLayer>()->isMoneyOutcomeUnknown());
        ASSERT_EQ(pendingOf(GetParam().checkPath), 1u) << "the screen asks what became of it";
    }

    // The order of the list matters: a later entry answers a request that goes out only after the
    // one before it was answered.
    void answerAll(const std::vector<Answered>& answers) {
        for (const Answered& a : answers)
            answer(a.path, a.body);
        driver->pump(0.6);
    }
};

TEST_P(MoneyLostAnswerTest, WhatBecameOfItIsAskedAndShownAndNoSecondIsSentMeanwhile) {
    const MoneyRequest& r = GetParam();
    loseTheAnswer();
    if (HasFatalFailure()) return;
    // The check's own answer is lost too: the outcome stays unknown.
    ASSERT_TRUE(driver->fail(r.checkPath, kTimedOut).ok());
    driver->pumpFrames(2);
    // The old network message must go first: it would trip the check for no message box below, and
    // could pass for the failure text expected at the end.
    closeBoxes();
    EXPECT_EQ(main->getCurLayerID(), r.screen);

    tap(r.button);
    driver->pumpFrames(2);
    EXPECT_TRUE(driver->hasText(ZKLayer::kMoneyCheckingText))
        << testing::PrintToString(driver->visibleTexts());
    EXPECT_EQ(main->getTPPopup(), nullptr) << "no password is asked for a second payment";
    EXPECT_EQ(main->getMsgBox(), nullptr) << "no confirmation is asked for a second payment";
    EXPECT_EQ(sentOf(r.path), 1u) << "no second request for the same money";
    // The first check has already failed and left the queue, so this one can only come from the
    // tap.
    ASSERT_EQ(pendingOf(r.checkPath), 1u) << "the tap asks again what became of the first";
    driver->pump(2.5);

    answerAll(r.notMadeCheck);
    EXPECT_FALSE(current<ZKLayer>()->isMoneyOutcomeUnknown());
    EXPECT_EQ(main->getCurLayerID(), r.screen);
    EXPECT_EQ(msgBoxText(), r.notMadeText);
    // For the redemption this is the button's own text, so the user can still ask for it.
    EXPECT_TRUE(driver->hasText(r.figureAfter)) << testing::PrintToString(driver->visibleTexts());
    EXPECT_EQ(sentOf(r.path), 1u);
    EXPECT_TRUE(host->paymentOrders().empty()) << "a lost order never reaches the payment sheet";
    closeBoxes();
    EXPECT_TRUE(driver->requests().empty());
}

TEST_P(MoneyLostAnswerTest, AMadeRequestFoundByTheCheckShowsItsResult) {
    const MoneyRequest& r = GetParam();
    if (r.madeCheck.empty()) {
        // Answers the order left out by SetUp before skipping; this row has no made outcome to
        // look for.
        answerPaymentOrder();
        GTEST_SKIP() << "a lost order is never paid";
    }
    // Read before the loss, because only a change in the counter is checked, not its value.
    const unsigned movesBefore = ZKDATA::getMoneyMoves();
    loseTheAnswer();
    if (HasFatalFailure()) return;
    answerAll(r.madeCheck);
    EXPECT_EQ(main->getCurLayerID(), r.madeOn);
    const bool onPage = driver->hasText(r.madeText);
    EXPECT_TRUE(onPage || msgBoxText() == r.madeText) << testing::PrintToString(driver->visibleTexts());
    EXPECT_NE(ZKDATA::getMoneyMoves(), movesBefore) << "screens showing the figures ask again";
    EXPECT_EQ(sentOf(r.path), 1u);
    closeBoxes();
    EXPECT_TRUE(driver->requests().empty());
}

// Back, by the key or the top bar's arrow, waits while the money request is out: the spinner stays, and
// the answer's result is shown.
TEST_P(MoneyLostAnswerTest, BackWaitsForTheAnswerOfTheMoneyRequest) {
    const MoneyRequest& r = GetParam();
    driver->pump(1.2);
    driver->pressBack();
    driver->pump(0.5);
    EXPECT_EQ(main->getCurLayerID(), r.screen);
    tapNode(main->getTopBar()->getLeftWidget());
    driver->pump(0.5);
    // Fatal, unlike the check after the back key, because the lines below use the current layer as
    // the money screen.
    ASSERT_EQ(main->getCurLayerID(), r.screen);
    ASSERT_NE(current<ZKLayer>()->getWaitor(), nullptr);
    EXPECT_TRUE(current<ZKLayer>()->getWaitor()->isVisible()) << "the spinner stays";

    // The top-up row has neither a success body nor a madeText; its success is one order handed to
    // the payment sheet.
    if (r.screen == ZKID_RECHARGE) {
        answerPaymentOrder();
        driver->pump(0.3);
        EXPECT_EQ(host->paymentOrders().size(), 1u) << "the order reaches the sheet";
        return;
    }
    answer(r.path, r.success);
    driver->pump(0.6);
    EXPECT_EQ(main->getCurLayerID(), r.madeOn);
    const bool onPage = driver->hasText(r.madeText);
    EXPECT_TRUE(onPage || msgBoxText() == r.madeText) << testing::PrintToString(driver->visibleTexts());
    closeBoxes();
}

class OneTapOneOrderTest : public MoneyScreensTest {
  protected:
    void SetUp() override {
        MoneyScreensTest::SetUp();
        start();
    }
};

// Uses openWithdrawalPopup rather than sendWithdrawal, which would pump on until the withdrawal is
// out and so miss the moment under test.
TEST_F(OneTapOneOrderTest, ASecondNextWhileTheAcceptedWithdrawalIsOnItsWayAsksForNothing) {
    openWithdrawalPopup();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver->typeText("123456").ok());
    answer("/user/check_trade_pw.bl", R"({"statusCode":"pw_success"})");
    // Tapped with no pump after the password's answer, while the withdrawal is still to be sent.
    // The single request found afterwards must be that withdrawal, with no second one and no check
    // beside it.
    tap("下一步");
    EXPECT_EQ(main->getTPPopup(), nullptr) << "no second password for the same withdrawal";
    driver->pump(0.3);
    ASSERT_EQ(driver->requests().size(), 1u);
    EXPECT_EQ(driver->requests().front().path, "/money/withdrawals.bl");
    answer("/money/withdrawals.bl",
           R"({"errorMsg":"","bankNm":"工商银行","cardNo":"6222020200112233445","moneyOrder":"100.00"})");
}

INSTANTIATE_TEST_SUITE_P(Requests, MoneyLostAnswerTest, ::testing::ValuesIn(moneyRequests()),
                         [](const ::testing::TestParamInfo<MoneyRequest>& info) {
                             // Becomes the last part of the test's name, so names must be unique
                             // and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tolvar::money_testing
