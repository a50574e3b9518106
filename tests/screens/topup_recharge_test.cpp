/*
 * Drives the recharge screen from its first request to its outcome, with each test playing both
 * the service and the payment sheet. The cards answer comes first; a bound card, or one typed into
 * the form, then sets off the limit query, and a known limit lets the button ask for an order. A
 * complete order is handed to the recording host as a sheet, whose seven-string result comes back
 * through sheetEnds. Answers must therefore be given in that order, since a later request is made
 * only once the earlier step has been answered. Outcomes are read from the texts on screen, the
 * pending requests, the host's recorded orders and the layers noted in `opened`.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/GestureDigest.h"
#include "core/screens/topup/Recharge.h"
#include "core/widgets/JQEditBox.h"
#include "engine/event/EventDispatcher.h"
#include "tests/screens/gesture_screen_fixture.h"
#include "tests/screens/topup_fixture.h"

namespace tolvar::topup_testing {
namespace {

// The last four digits, 0123, are what the bound-card label shows in brackets after the bank's
// name.
constexpr const char* kBoundCard = "6222021234567890123";
constexpr const char* kOrderNo = "TV20261224101500123456";

// `bound` is the service's "Y" or "N". With "N" the tests pass an empty card number, which gives
// the screen no card to query a limit for.
std::string cardsAnswer(const std::string& bound, const std::string& cardNo) {
    return R"({"statusCode":"card_bound","cardNo":")" + cardNo +
           R"(","userRealName":"王小明","bankNm":"工商银行","bindBankCardYn":")" + bound +
           R"(","bankCode":"01020000"})";
}

// The limit is counted in units of ten thousand yuan: 5 is shown as 5万 and lets an amount of up to
// 50000 through.
std::string limitAnswer(int limitWan) {
    return R"({"statusCode":"card_supported","bankNm":"工商银行","bankCode":"01020000","limitAmtDay":)" +
           std::to_string(limitWan) + "}";
}

class RechargeTest : public TopupTest {
  protected:
    void openScreen() {
        screen = open<Recharge>(ZKID_RECHARGE);
        ASSERT_NE(screen, nullptr);
    }

    // The bound-card form with the bank's limit answered.
    void openBound(int limitWan = 5) {
        // The limit query can be answered only after the cards answer, because the bound card
        // number it carries comes from there.
        openScreen();
        answer("/money/go_recharge.bl", cardsAnswer("Y", kBoundCard));
        answer("/money/query_card.bl", limitAnswer(limitWan));
    }

    // The new-card form, the card typed and its bank answered.
    void openNewCard() {
        openScreen();
        answer("/money/go_recharge.bl", cardsAnswer("N", ""));
        fillField(screen->getCardField(), "6228480012345678907");
        answer("/money/query_card.bl", limitAnswer(5));
    }

    void pressRecharge() { tapNode(screen->getRechargeButton()); }

    // An amount typed and the button pressed: the order request is sent; answered with `order`.
    void orderWith(const std::string& order) {
        // The text is set straight into the field, without tapping or typing. The form must
        // already have a card and a limit, or the press ends in a toast and no order request is
        // there to answer.
        screen->getAmountField()->setText("100.00");
        pressRecharge();
        answer("/money/recharge.bl", order);
    }

    // Set by openScreen and not owned here. Once the recharge screen has been left or replaced,
    // the tests ask `main` or the dispatcher instead of going through this pointer.
    Recharge* screen = nullptr;
};

TEST_F(RechargeTest, AsksForTheCardsFirstAndDrawsNothingUntilTheAnswer) {
    openScreen();
    const auto cards = pending("/money/go_recharge.bl");
    EXPECT_EQ(cards.parameter("userName"), kUserNm);
    EXPECT_EQ(cards.parameter("mobileNo"), kMobileNo);
    EXPECT_EQ(host->umengEvents(), std::vector<std::string>{"p_1_0_0_recharge_hp"});
    EXPECT_FALSE(shows("前往充值"));
    // A limit of 0 means no bank has been confirmed yet; a press with a typed card in that state
    // is turned down.
    EXPECT_EQ(screen->getLimit(), 0);
    answer("/money/go_recharge.bl", cardsAnswer("N", ""));
    EXPECT_TRUE(shows("前往充值"));
}

TEST_F(RechargeTest, BoundCardShowsBankAndTailInOrangeAndAsksForItsLimit) {
    openScreen();
    answer("/money/go_recharge.bl", cardsAnswer("Y", kBoundCard));
    // The fixture starts with the flag at "N", so a true value here can only come from the cards
    // answer.
    EXPECT_TRUE(ZKDATA::didBindBankCard());
    EXPECT_EQ(host->umengEvents(), (std::vector<std::string>{"p_1_0_0_recharge_hp", "p_1_0_0_tips_card"}));
    const auto query = pending("/money/query_card.bl");
    EXPECT_EQ(query.parameter("cardNo"), kBoundCard);
    EXPECT_EQ(query.parameter("userName"), kUserNm);
    ASSERT_NE(screen->getCardValueLabel(), nullptr);
    EXPECT_EQ(screen->getCardValueLabel()->getString(), "工商银行（0123）");
    EXPECT_EQ(screen->getCardValueLabel()->getColor(), (engine::Rgb{255, 114, 0}));
    EXPECT_TRUE(shows("请输入您的充值金额")) << onScreen();
    // The bound form has a label in place of the card input, so code that handles both forms must
    // allow for a null card field.
    EXPECT_EQ(screen->getCardField(), nullptr);

    answer("/money/query_card.bl", limitAnswer(5));
    EXPECT_TRUE(shows("单笔限额5万")) << onScreen();
    EXPECT_EQ(screen->getLimit(), 5);
    EXPECT_EQ(screen->getBankCode(), "01020000");
}

TEST_F(RechargeTest, AmountChecksAgainstZeroAndTheLimit) {
    struct Case {
        const char* amount;
        const char* toast;  // null: the order is asked for with the amount as typed
    };
    // An amount needs digits before the point and, if there is a point, one or two digits after
    // it, so "100.", ".5" and "100.123" fail. Signs, spaces, exponents and hex are turned down as
    // well. Both ends of the range are accepted: 0.01 is the least, and 50000 is exactly the limit
    // of 5, while 50000.01 gets the toast about the limit instead.
    const Case cases[] = {
        {"", "请输入正确的充值金额"},
        {"0", "请输入正确的充值金额"},
        {"0.00", "请输入正确的充值金额"},
        {"-5", "请输入正确的充值金额"},
        {"100.123", "请输入正确的充值金额"},
        {"100.", "请输入正确的充值金额"},
        {"0.001", "请输入正确的充值金额"},
        {".5", "请输入正确的充值金额"},
        {"1e3", "请输入正确的充值金额"},
        {"0x10", "请输入正确的充值金额"},
        {" 100", "请输入正确的充值金额"},
        {"100abc", "请输入正确的充值金额"},
        {"10.a", "请输入正确的充值金额"},
        {"inf", "请输入正确的充值金额"},
        {"50000.01", "充值额超过该银行限额，请重新输入"},
        {"50000", nullptr},
        {"100.5", nullptr},
        {"0.01", nullptr},
    };
    openBound(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        screen->getAmountField()->setText(c.amount);
        pressRecharge();
        if (c.toast != nullptr) {
            EXPECT_TRUE(shows(c.toast)) << onScreen();
            EXPECT_TRUE(driver->requests().empty());
        } else {
            const auto order = pending("/money/recharge.bl");
            // The amount is sent as typed, so "100.5" is not padded to "100.50".
            EXPECT_EQ(order.parameter("rechargeAmt"), c.amount);
            EXPECT_EQ(order.parameter("cardNo"), kBoundCard);
            EXPECT_EQ(order.parameter("bankCode"), "01020000");
            EXPECT_EQ(order.parameter("userName"), kUserNm);
            EXPECT_EQ(order.parameter("mobileNo"), kMobileNo);
            // Failing the order lets the loop go on to the next amount without opening a payment
            // sheet.
            const auto failed = driver->fail("/money/recharge.bl", "connection refused");
            ASSERT_TRUE(failed.ok()) << failed.message();
            driver->pumpFrames(2);
            tap("确定");
            // Whether the lost order was made is asked before the next one.
            answer("/money/go_recharge.bl", cardsAnswer("Y", kBoundCard));
            answer("/money/query_card.bl", limitAnswer(5));
            tap("确定");
        }
        // Time passes between cases so that a toast has gone before the next case looks for the
        // same text; otherwise an old toast could make a later case pass.
        driver->pump(2.1);
    }
}

TEST_F(RechargeTest, FailedCardsRequestDrawsTheNewCardFormWithTheMaskedIdentity) {
    // Starting from "Y" makes the later check meaningful: the flag has to be cleared by the failed
    // request, not merely left at its default.
    ZKDATA::setBindBankCard("Y");
    openScreen();
    const auto failed = driver->answer("/money/go_recharge.bl", 500, "");
    ASSERT_TRUE(failed.ok()) << failed.message();
    driver->pumpFrames(2);
    EXPECT_FALSE(ZKDATA::didBindBankCard());
    tap("确定");
    EXPECT_TRUE(shows("王**")) << onScreen();
    // The first two and last three characters of the ID number stay readable: 110101199001011237
    // becomes 11 and 237 around twelve stars, although thirteen digits are hidden.
    EXPECT_TRUE(shows("11 **** **** **** 237")) << onScreen();
    // This prompt differs from the bound form's 请输入您的充值金额, so it also tells which of the two forms
    // was drawn.
    EXPECT_TRUE(shows("请输入充值金额")) << onScreen();
    EXPECT_TRUE(shows("为保障资金安全，提现时会要求您使用同张卡进行提现"));
    EXPECT_NE(screen->getCardField(), nullptr);
}

TEST_F(RechargeTest, NewCardNeedsANumberAndThenItsBankBeforeAnOrder) {
    openScreen();
    answer("/money/go_recharge.bl", cardsAnswer("N", ""));
    EXPECT_TRUE(driver->requests().empty()) << "no card to ask about";
    // The amount is valid from here on, so the toasts that follow can only be about the card.
    screen->getAmountField()->setText("100");
    pressRecharge();
    EXPECT_TRUE(shows("请输入您的银行卡号")) << onScreen();
    driver->pump(2.1);

    // A card the service does not take leaves the limit unknown.
    fillField(screen->getCardField(), "6228480012345678901");
    EXPECT_EQ(pending("/money/query_card.bl").parameter("cardNo"), "6228480012345678901");
    refuse("/money/query_card.bl", "银行卡号有误或暂不支持该银行，请更换银行卡");
    tap("关闭");
    // The typed number is still in the field, so the press gets past the check for an empty card
    // and stops at the unknown limit, which has its own toast.
    pressRecharge();
    EXPECT_TRUE(shows("请输入正确的银行卡号")) << onScreen();
    driver->pump(2.1);

    fillField(screen->getCardField(), "6228480012345678907");
    answer("/money/query_card.bl", limitAnswer(2));
    EXPECT_TRUE(shows("单笔限额2万"));
    pressRecharge();
    EXPECT_EQ(pending("/money/recharge.bl").parameter("cardNo"), "6228480012345678907");
    answer("/money/recharge.bl", R"({"statusCode":"x","llPayPaymentInfo":null})");
}

TEST_F(RechargeTest, AnEmptyCardNumberIsNotAskedAbout) {
    openScreen();
    answer("/money/go_recharge.bl", cardsAnswer("N", ""));
    fillField(screen->getCardField(), "");
    // The button is not pressed here: finishing the edit with an empty field is enough to bring up
    // the toast.
    EXPECT_TRUE(shows("请输入您的银行卡号"));
    EXPECT_TRUE(driver->requests().empty());
}

TEST_F(RechargeTest, LimitInfoOpensTheBankLimitPage) {
    openBound();
    // Opening the recharge screen was itself recorded, so the list is emptied to leave just the
    // page opened by the tap.
    opened.clear();
    tap("限额说明");
    settle();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].id, ZKID_WEB);
    EXPECT_EQ(
        opened[0].arg,
        (engine::Value(engine::IntValueMap{{11, engine::Value("限额说明")},
                                           {1, engine::Value("http://web.test/agreement/bankLimit.html")}})));
}

TEST_F(RechargeTest, OrderGoesToTheSheetWholeAndInItsOrder) {
    openBound();
    orderWith(orderAnswer(kOrderNo));
    ASSERT_EQ(host->paymentOrders().size(), 1u);
    // The sheet receives bare values without keys, so position is all that identifies a field.
    // Apart from the order number and the name, each value is its key plus "-v", which makes a
    // swapped pair show up in the comparison.
    std::vector<std::string> expected;
    for (const std::string& key : kOrderKeys)
        expected.push_back(key == "no_order" ? kOrderNo : key == "acct_name" ? "王小明" : key + "-v");
    EXPECT_EQ(host->paymentOrders()[0], expected);
    EXPECT_TRUE(screen->hasPaymentListener());
}

TEST_F(RechargeTest, IncompleteOrdersReachNoSheet) {
    const std::string whole = orderAnswer(kOrderNo);
    std::vector<std::string> broken = {
        R"({"statusCode":"order_created"})",
        R"({"statusCode":"order_created","llPayPaymentInfo":"TV1"})",
    };
    // The first, a middle and the last of the seventeen fields are left out in turn, so a check
    // that stops early or skips an end is caught.
    for (const char* key : {"no_order", "sign", "id_no"})
        broken.push_back(orderAnswer(kOrderNo, key));
    std::string numeric = whole;
    // The 15 characters replaced are the 13 of money_order-v and its two quotes, which turns the
    // member into the bare number 100. A field of the wrong type counts as a broken order just as
    // a missing one does.
    numeric.replace(numeric.find("\"money_order-v\""), 15, "100");
    broken.push_back(numeric);

    openBound();
    // The same screen takes every broken order in turn, so each one must also leave the form ready
    // to send another request.
    for (const std::string& order : broken) {
        SCOPED_TRACE(order);
        orderWith(order);
        EXPECT_TRUE(host->paymentOrders().empty());
        EXPECT_FALSE(screen->hasPaymentListener());
    }
}

TEST_F(RechargeTest, RefusedPaymentShowsTheSheetsTextAndTheFormStaysUsable) {
    openBound();
    orderWith(orderAnswer(kOrderNo));
    // The first string is the paid flag, the second the order number and the sixth the text for
    // the user, which the message box shows unchanged.
    sheetEnds({"N", kOrderNo, "100.00", "FAILURE", "20261224101500", "用户取消支付", ""});
    EXPECT_EQ(msgBoxText(), "用户取消支付");
    EXPECT_TRUE(shows("确认"));
    EXPECT_FALSE(shows("取消"));
    EXPECT_FALSE(screen->hasPaymentListener());
    EXPECT_EQ(main->getCurLayerID(), ZKID_RECHARGE);
    tap("确认");
    EXPECT_EQ(main->getMsgBox(), nullptr);

    // A new order reaching the sheet shows that the refusal ended the earlier attempt completely;
    // a press is ignored while a sheet is still open.
    orderWith(orderAnswer("TV20261224101600654321"));
    EXPECT_EQ(host->paymentOrders().size(), 2u);
    EXPECT_TRUE(screen->hasPaymentListener());
}

TEST_F(RechargeTest, PaidResultReplacesTheScreenByTheResultScreen) {
    openBound();
    orderWith(orderAnswer(kOrderNo));
    opened.clear();
    sheetEnds({"Y", kOrderNo, "100.00", "SUCCESS", "20261224101500", "交易成功", "2026122410150099"});
    EXPECT_TRUE(logged("Recharge Succeed, go to RechargeResult!!!"));
    settle();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].id, ZKID_RECHARGE_RESULT);
    // The result's strings at indexes 1 to 4 keep their numbers as keys and index 6 moves to key
    // 5. The paid flag at index 0 and the text at index 5 are not passed on.
    EXPECT_EQ(opened[0].arg, (engine::Value(engine::IntValueMap{{1, engine::Value(kOrderNo)},
                                                                {2, engine::Value("100.00")},
                                                                {3, engine::Value("SUCCESS")},
                                                                {4, engine::Value("20261224101500")},
                                                                {5, engine::Value("2026122410150099")}})));
    EXPECT_EQ(main->getCurLayerID(), ZKID_RECHARGE_RESULT);
    // Going back leads to the home screen, not the form, because the result screen took the form's
    // place.
    driver->pressBack();
    settle();
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME) << "the screen below is where it was";
}

TEST_F(RechargeTest, ResultsOfOtherOrdersOrBrokenResultsChangeNothingForThisOrder) {
    openBound();
    orderWith(orderAnswer(kOrderNo));
    // A paid result counts only if its order number matches the order in progress. Here one
    // carries another number and the next carries none; both are ignored and the listener stays.
    sheetEnds({"Y", "TV20261224095900111111", "100.00", "SUCCESS", "20261224095900", "交易成功", "B1"});
    sheetEnds({"Y", "", "", "", "", "", ""});
    EXPECT_EQ(main->getCurLayerID(), ZKID_RECHARGE);
    EXPECT_EQ(main->getMsgBox(), nullptr);
    EXPECT_TRUE(screen->hasPaymentListener()) << "this order's result may still come";

    // A failure the sheet could not tie to an order ends the attempt; broken text is shown repaired.
    sheetEnds({"", "", "", "", "", "\xff支付失败", ""});
    // The byte 0xFF cannot occur in UTF-8, so it is shown as the replacement character U+FFFD,
    // whose encoding is EF BF BD.
    EXPECT_EQ(msgBoxText(), "\xEF\xBF\xBD支付失败");
    EXPECT_FALSE(screen->hasPaymentListener());
    tap("确认");
    orderWith(orderAnswer("TV20261224101600654321"));
    EXPECT_EQ(host->paymentOrders().size(), 2u);
}

TEST_F(RechargeTest, AResultThatArrivesWhileTheScreenIsCoveredIsShownOnceItIsUncovered) {
    constexpr const char* kPattern = "01258";
    const std::array<std::string, 7> paid = {"Y",        kOrderNo, "100.00", "SUCCESS", "20261224101500",
                                             "交易成功", "B1"};
    const std::array<std::string, 7> refused = {"N",        kOrderNo, "100.00", "FAILURE", "20261224101500",
                                                "余额不足", ""};
    struct Case {
        const char* what;
        std::array<std::string, 7> result;
        bool whileUnlocking;  // the result comes as the check screen slides away, else behind it
        ZKID shownOn;
        const char* message;
    };
    // The cases vary two things: whether the payment went through, and whether its result arrives
    // while the lock still stands or while it is already sliding away. A refusal has to bring the
    // user back to the form with its message, a payment to the result screen.
    const Case cases[] = {
        {"paid behind the lock", paid, false, ZKID_RECHARGE_RESULT, ""},
        {"refused behind the lock", refused, false, ZKID_RECHARGE, "余额不足"},
        {"paid as the lock slides away", paid, true, ZKID_RECHARGE_RESULT, ""},
    };
    ZKDATA::setMimaOn(true);
    // The digest is made from the same pattern that `unlock` draws, so the check screen accepts
    // the drag.
    ZKDATA::setMimaStr(makeGestureDigest(kPattern));
    ZKDATA::saveUserInfo();
    const auto unlock = [&] {
        const auto drawn = driver->drag(gesture_testing::padPath(gesture_testing::kCheckPadOrigin,
                                                                 gesture_testing::kCheckPadSide, kPattern),
                                        1.0);
        ASSERT_TRUE(drawn.ok()) << drawn.message();
        // The frame that brings the pattern's check, and the lock starts sliding away.
        driver->pumpFrames(1);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may end on the result screen, so each one starts again from home with
        // a freshly opened form.
        main->showLayer(ZKID_HOME, engine::Value::null(), true);
        settle();
        openBound();
        orderWith(orderAnswer(kOrderNo));
        // The sheet is up; the app goes away and comes back under the gesture lock.
        driver->background();
        driver->foreground();
        driver->pump(0.5);
        ASSERT_EQ(main->getCurLayerID(), ZKID_MIMA_CHECK);
        opened.clear();
        if (c.whileUnlocking) unlock();
        // In the sliding case the unlock has already begun, so the frames run here fall within the
        // lock's animation.
        sheetEnds(c.result);
        if (!c.whileUnlocking) {
            settle();
            EXPECT_EQ(main->getCurLayerID(), ZKID_MIMA_CHECK) << "the result does not lift the lock";
            unlock();
        }
        // Two waits leave room for two transitions in a row: the lock going away, then a move to
        // the result screen that was held back until then.
        settle();
        settle();
        EXPECT_EQ(main->getCurLayerID(), c.shownOn);
        EXPECT_EQ(msgBoxText(), c.message);
        // The refused case leaves its box open, which would otherwise carry over into the next
        // case's message check.
        main->removeMsgBox();
    }
}

TEST_F(RechargeTest, LeavingTheScreenTakesItsPaymentListenerAlong) {
    // The count is read from the shared dispatcher, so it can still be checked after the screen
    // has gone.
    const auto listeners = [] {
        return engine::EventDispatcher::shared().customListenerCount("LianLianEvent");
    };
    openBound();
    orderWith(orderAnswer(kOrderNo));
    // The first order request has been answered by now, so any request found after this press
    // would be a second order.
    pressRecharge();
    EXPECT_TRUE(driver->requests().empty()) << "no second order while the sheet is open";
    EXPECT_EQ(listeners(), 1u) << "one payment listener at most";
    driver->pressBack();
    settle();
    driver->pumpFrames(2);
    ASSERT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_EQ(listeners(), 0u);
    opened.clear();
    // This result matches the order and says paid, so only the missing listener keeps it from
    // opening the result screen over home.
    sheetEnds({"Y", kOrderNo, "100.00", "SUCCESS", "20261224101500", "交易成功", "B1"});
    settle();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
}

}  // namespace
}  // namespace tolvar::topup_testing
