/*
 * Walks the withdrawal form from the card answer to the receipt. The form asks for the card on
 * entering; that answer brings the provinces, and choosing one asks for its cities. The next
 * button checks the fields, the identity and the trade password before it opens the password
 * popup, and the withdrawal goes out shortly after the password is accepted. The helpers of
 * WithdrawTest take these steps in that order, so a test can stop at any of them, and the canned
 * answers below supply the places and codes that the tests look for.
 */
#include <string>
#include <vector>

#include "core/app/ZKConst.h"
#include "core/screens/wealth/CashDraw.h"
#include "core/widgets/TPPopup.h"
#include "core/widgets/ZKListDlgBox.h"
#include "core/widgets/ZKMsgBox.h"
#include "tests/screens/wealth_fixture.h"

namespace tolvar::wealth_testing {
namespace {

constexpr const char* kCardPath = "/money/go_withdrawals.bl";
constexpr const char* kCityPath = "/money/query_city.bl";
constexpr const char* kWithdrawPath = "/money/withdrawals.bl";
constexpr const char* kCheckPath = "/user/check_trade_pw.bl";

// Builds the answer to the form's first request. The arguments are put between the quotes as they
// are, so a quote or backslash in them would break the JSON. A non-empty `errorMsg` turns it into
// a refusal that still carries full card data. The fee is fixed at 1.00, which the tests on the
// largest amount count on, and the order of the provinces matters to the test that picks one by
// index.
std::string cardAnswer(const std::string& cardNo = "6222020200112233445",
                       const std::string& avlAmt = "100.00", const std::string& errorMsg = "") {
    return R"({"errorMsg":")" + errorMsg + R"(","cardNo":")" + cardNo +
           R"(","cardName":"工商银行","avlAmt":")" + avlAmt +
           R"(","provinceNm":"","cityNm":"","hasOpenBankInfo":"N","cardOpenBandName":"","wdCounterFee":"1.00",)"
           R"("bankCode":"01020000","allProvince":[{"name":"北京市","code":"110000"},)"
           R"({"name":"河北省","code":"130000"},{"name":"广东省","code":"440000"}]})";
}

const char* const kGuangdongCities =
    R"({"errorMsg":"","cityList":[{"name":"广州市","code":"440100"},{"name":"韶关市","code":"440200"},)"
    R"({"name":"深圳市","code":"440300"}]})";
const char* const kHebeiCities =
    R"({"errorMsg":"","cityList":[{"name":"石家庄市","code":"130100"},{"name":"唐山市","code":"130200"}]})";

class WithdrawTest : public WealthTest {
  protected:
    // The form over the home screen with the card answered; `hasTradePw` as the user record says.
    CashDraw* openForm(const std::string& card = cardAnswer(),
                       const std::string& idCard = "110101199001011237",
                       const std::string& hasTradePw = "Y") {
        boot({ZKID_CASH_DRAW, ZKID_CASH_DRAW_SUCCESS}, idCard);
        ZKDATA::setHasTradePw(hasTradePw);
        main->pushLayer(ZKID_CASH_DRAW, engine::Value::null(), false);
        driver->pump(0.5);
        auto* form = dynamic_cast<CashDraw*>(main->getCurLayer());
        // This has to be an EXPECT, because GoogleTest's ASSERT macros return without a value and
        // the helper returns a pointer. The null check then guards the answer, and the caller
        // asserts on the result.
        EXPECT_NE(form, nullptr);
        if (form != nullptr) answer(kCardPath, card);
        return form;
    }

    void fill(JQEditBox* box, const std::string& text) {
        // The tap gives the box the input focus, which decides where the typed text goes.
        tapNode(*box);
        const auto typed = driver->typeText(text);
        // An ASSERT inside a helper ends only the helper, so the test itself runs on after a
        // failure here.
        ASSERT_TRUE(typed.ok()) << typed.message();
    }

    // Opens a place list and taps one of its rows.
    void choose(CashDraw& form, int tag, const std::string& name) {
        tapNode(*form.getPlaceButton(tag));
        // The list opens as a dialog over the form, and the row is then found by its text. The
        // name must therefore be one from the list that was answered last.
        ASSERT_NE(main->getListDlgBox(), nullptr);
        tapText(name);
    }

    void choosePlace(CashDraw& form) {
        // The city row comes into being only with the city answer, so the order here is fixed:
        // province, answer, a pause for the rows to move, then city.
        choose(form, CashDraw::kTagProvince, "广东省");
        answer(kCityPath, kGuangdongCities);
        driver->pump(0.3);
        choose(form, CashDraw::kTagCity, "深圳市");
    }

    // Searches the requests that still wait for an answer, so it has to be called before the
    // answer is given. It matches any part of the URL, a path as well as a parameter with its
    // value.
    bool sent(const std::string& part) const {
        for (const auto& request : driver->requests())
            if (request.url.find(part) != std::string::npos) return true;
        return false;
    }

    // Six digits into the popup and the service's acceptance.
    void passPassword() {
        ASSERT_NE(main->getTPPopup(), nullptr);
        ASSERT_EQ(main->getTPPopup()->getKind(), TPKIND_WITHDRAW);
        ASSERT_TRUE(driver->typeText("123456").ok());
        ASSERT_TRUE(driver->answer(kCheckPath, 200, signedAnswer(R"({"statusCode":"pw_success"})")).ok());
        // Two frames are enough to deliver the acceptance but not to send the withdrawal, which
        // follows after a short delay. Tests that need that request pump for longer themselves.
        driver->pumpFrames(2);
    }
};

TEST_F(WithdrawTest, TheCardAnswerNamesTheCardAndTheBalanceAfterTheFee) {
    CashDraw* form = openForm();
    ASSERT_NE(form, nullptr);
    // Only the last four digits of the number are shown: 6222020200112233445 gives 3445.
    EXPECT_EQ(form->getCardLabel()->getString(), "工商银行（3445）");
    // The label gives the fee and the balance side by side as received, 1.00 and 100.00, without
    // taking one from the other.
    EXPECT_EQ(form->getFeeLabel()->getString(), "提现费用：1.00元 丨 可转出余额100.00元");
    ASSERT_EQ(form->getProvinces().size(), 3u);
    EXPECT_FALSE(form->getCityRow()->isVisible());
    EXPECT_TRUE(driver->hasText("预计到账日期：1-2个工作日"));
}

TEST_F(WithdrawTest, AShortCardNumberIsShownWhole) {
    // Three digits are fewer than the four that are normally cut off the end, so this is the edge
    // where cutting would reach before the start of the text.
    CashDraw* form = openForm(cardAnswer("123"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getCardLabel()->getString(), "工商银行（123）");
}

TEST_F(WithdrawTest, ARefusedCardAnswerIsShownInANoticeAndChangesNothing) {
    // The refusal holds a card number and provinces as well, so the empty label and list show that
    // the form ignores the rest of the answer once there is a message.
    CashDraw* form = openForm(cardAnswer("6222020200112233445", "100.00", "请先绑定银行卡"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(msgBoxText(), "请先绑定银行卡");
    EXPECT_TRUE(driver->hasText("确认"));
    EXPECT_EQ(form->getCardLabel()->getString(), "");
    EXPECT_TRUE(form->getProvinces().empty());
}

TEST_F(WithdrawTest, TheFirstCityListShowsTheCityRowAndMovesTheRowsBelowDownOnce) {
    CashDraw* form = openForm();
    ASSERT_NE(form, nullptr);
    // The distance is one input row plus the gap of 5 scaled units below it. The positions are
    // read before a province is chosen, as every later check measures from them.
    const float step = INPUT_SZ.height + 5 * SCALE;
    const float branchY = form->getBranchRow()->getPositionY();
    const float noteY = form->getNoteRow()->getPositionY();
    const float nextY = form->getNextButton()->getPositionY();
    const float arrivalY = form->getArrivalLabel()->getPositionY();

    choose(*form, CashDraw::kTagProvince, "广东省");
    EXPECT_EQ(form->getProvinceLabel()->getString(), "广东省");
    ASSERT_TRUE(sent("privateCd=440000"));
    answer(kCityPath, kGuangdongCities);
    driver->pump(0.3);
    EXPECT_TRUE(form->getCityRow()->isVisible());
    EXPECT_EQ(form->getCityRow()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(form->getCityRow()->getPositionY(), branchY)
        << "the city row takes the branch row's place";
    EXPECT_FLOAT_EQ(form->getBranchRow()->getPositionY(), branchY - step);
    EXPECT_FLOAT_EQ(form->getNoteRow()->getPositionY(), noteY - step);
    EXPECT_FLOAT_EQ(form->getNextButton()->getPositionY(), nextY - step);
    EXPECT_FLOAT_EQ(form->getArrivalLabel()->getPositionY(), arrivalY - step);

    choose(*form, CashDraw::kTagCity, "深圳市");
    EXPECT_EQ(form->getCityLabel()->getString(), "深圳市");
    EXPECT_EQ(form->getCityCode(), "440300");

    // A second province is chosen after a city, so the code 440300 must go: it belongs to
    // Guangdong and would otherwise be sent along with Hebei.
    choose(*form, CashDraw::kTagProvince, "河北省");
    EXPECT_EQ(form->getCityLabel()->getString(), "") << "another province empties the city";
    EXPECT_EQ(form->getCityCode(), "");
    answer(kCityPath, kHebeiCities);
    driver->pump(0.3);
    EXPECT_FLOAT_EQ(form->getBranchRow()->getPositionY(), branchY - step) << "moved only once";
    ASSERT_EQ(form->getCities().size(), 2u);

    // The amount and the branch are filled in properly, which leaves the emptied city as the only
    // thing that can stop the form.
    fill(form->getAmountBox(), "50");
    fill(form->getBranchBox(), "石家庄中山路支行");
    tapText("下一步");
    EXPECT_TRUE(driver->hasText(CashDraw::kNoPlace));
    EXPECT_EQ(main->getTPPopup(), nullptr);
}

TEST_F(WithdrawTest, ACityListForAProvinceNoLongerChosenIsIgnoredAndTheChosenOnesIsAskedFor) {
    CashDraw* form = openForm();
    ASSERT_NE(form, nullptr);
    choose(*form, CashDraw::kTagProvince, "广东省");
    // Guangdong's list is still on its way when the province changes (the waiting spinner keeps taps
    // away, so the choice is made straight through the list's callback).
    form->dlgControlProvinceCallback(1);
    // The callback takes an index counted from zero, and 1 is the second province of the card
    // answer, 河北省.
    EXPECT_EQ(form->getProvinceLabel()->getString(), "河北省");
    // The label has changed already, but the only request waiting is still the one for Guangdong.
    // The request for Hebei is held back until that one is answered.
    EXPECT_EQ(driver->requests().size(), 1u) << "one request at a time";
    answer(kCityPath, kGuangdongCities);
    // The late list must not fill the form, or a Guangdong city could be picked under Hebei. Its
    // arrival still has a use: it frees the way for the request with 130000.
    EXPECT_TRUE(form->getCities().empty());
    EXPECT_FALSE(form->getCityRow()->isVisible());
    ASSERT_TRUE(sent("privateCd=130000"));
    answer(kCityPath, kHebeiCities);
    ASSERT_EQ(form->getCities().size(), 2u);
    driver->pump(0.3);
    choose(*form, CashDraw::kTagCity, "唐山市");
    EXPECT_EQ(form->getCityCode(), "130200");
}

TEST_F(WithdrawTest, ARefusedCityAnswerIsShownInANotice) {
    CashDraw* form = openForm();
    ASSERT_NE(form, nullptr);
    choose(*form, CashDraw::kTagProvince, "广东省");
    answer(kCityPath, R"({"errorMsg":"所在省份有误"})");
    EXPECT_EQ(msgBoxText(), "所在省份有误");
    EXPECT_FALSE(form->getCityRow()->isVisible());
}

// One form with a single fault in it. An empty `amount` or `branch` means that the box is never
// touched, and `place` says whether a province and a city are chosen. `toast` is the message
// expected for the fault.
struct BadForm {
    const char* what;
    std::string amount;
    bool place;
    std::string branch;
    std::string toast;
};

class BadFormTest : public WithdrawTest, public testing::WithParamInterface<BadForm> {};

TEST_P(BadFormTest, StopsAtTheFirstFailingCheckWithItsMessageAndSendsNothing) {
    const BadForm& bad = GetParam();
    CashDraw* form = openForm();
    ASSERT_NE(form, nullptr);
    if (bad.place) choosePlace(*form);
    if (!bad.amount.empty()) fill(form->getAmountBox(), bad.amount);
    if (!bad.branch.empty()) fill(form->getBranchBox(), bad.branch);
    tapText("下一步");
    EXPECT_TRUE(driver->hasText(bad.toast)) << bad.toast;
    EXPECT_EQ(main->getTPPopup(), nullptr);
    // The card and city requests have been answered by now, so anything left here would have been
    // sent by the next button.
    EXPECT_TRUE(driver->requests().empty());
    // `opened` is not cleared by openForm, so it holds the form itself and must hold nothing more.
    EXPECT_TRUE(openedIds() == std::vector<ZKID>{ZKID_CASH_DRAW});
}

// The amount has to be plain digits with at most two decimals. Several of these texts would pass a
// lenient number parser: strtod reads "1e3" as 1000, takes "+100" and "100." as 100, and stops at
// the letters in "100abc". The value 0.50 is well formed and is refused for its size.
INSTANTIATE_TEST_SUITE_P(
    Checks, BadFormTest,
    testing::Values(BadForm{"NoAmount", "", true, "深圳南山支行", "请输入正确的提现金额"},
                    BadForm{"BelowOneYuan", "0.50", true, "深圳南山支行", "请输入正确的提现金额"},
                    BadForm{"ThreeDecimals", "100.123", true, "深圳南山支行", "请输入正确的提现金额"},
                    BadForm{"TrailingPoint", "100.", true, "深圳南山支行", "请输入正确的提现金额"},
                    BadForm{"LeadingPoint", ".5", true, "深圳南山支行", "请输入正确的提现金额"},
                    BadForm{"TwoPoints", "10.0.1", true, "深圳南山支行", "请输入正确的提现金额"},
                    BadForm{"Exponent", "1e3", true, "深圳南山支行", "请输入正确的提现金额"},
                    BadForm{"Letters", "100abc", true, "深圳南山支行", "请输入正确的提现金额"},
                    BadForm{"Signed", "+100", true, "深圳南山支行", "请输入正确的提现金额"},
                    BadForm{"Spaced", "100 ", true, "深圳南山支行", "请输入正确的提现金额"},
                    BadForm{"NoCity", "50", false, "深圳南山支行", "请选择开户行所在地"},
                    BadForm{"NoBranch", "50", true, "", "请输入正确的开户行"}),
    [](const testing::TestParamInfo<BadForm>& info) { return std::string(info.param.what); });

TEST_F(WithdrawTest, WithoutAnIdentityTheIdentityScreenComesFirst) {
    CashDraw* form = openForm(cardAnswer(), "");
    ASSERT_NE(form, nullptr);
    choosePlace(*form);
    fill(form->getAmountBox(), "50");
    fill(form->getBranchBox(), "深圳南山支行");
    tapText("下一步");
    // The form is complete, so only the missing identity can lead away from it. The last entry is
    // compared because the form itself comes first in the list.
    EXPECT_EQ(openedIds().back(), ZKID_ID_CARD);
    EXPECT_EQ(main->getTPPopup(), nullptr);
}

TEST_F(WithdrawTest, WithoutATradePasswordItsSetupComesBeforeAnyPopup) {
    // The identity is present here and "N" says that no trade password exists, so this check is
    // reached only once the identity has passed.
    CashDraw* form = openForm(cardAnswer(), "110101199001011237", "N");
    ASSERT_NE(form, nullptr);
    choosePlace(*form);
    fill(form->getAmountBox(), "50");
    fill(form->getBranchBox(), "深圳南山支行");
    tapText("下一步");
    EXPECT_EQ(openedIds().back(), ZKID_TP_SMS_VERIFY);
    EXPECT_EQ(main->getTPPopup(), nullptr);
}

TEST_F(WithdrawTest, MoreThanTheBalanceLessTheFeeIsRefusedAfterThePassword) {
    CashDraw* form = openForm();
    ASSERT_NE(form, nullptr);
    choosePlace(*form);
    // With the fee, 99.01 + 1.00 = 100.01, one hundredth above the balance of 100.00. The form
    // lets the amount through to the popup and refuses it only after the password.
    fill(form->getAmountBox(), "99.01");
    fill(form->getBranchBox(), "深圳南山支行");
    tapText("下一步");
    passPassword();
    driver->pump(0.2);
    EXPECT_TRUE(driver->hasText(CashDraw::kOverBalance));
    EXPECT_FALSE(sent(kWithdrawPath));
}

TEST_F(WithdrawTest, TheBalanceLessTheFeeIsSentAndTheReceiptReplacesTheForm) {
    CashDraw* form = openForm();
    ASSERT_NE(form, nullptr);
    choosePlace(*form);
    // The exact limit: 99.00 + 1.00 = 100.00 uses up the whole balance and must still be accepted.
    fill(form->getAmountBox(), "99.00");
    fill(form->getBranchBox(), "深圳南山支行");
    tapText("下一步");
    passPassword();
    EXPECT_FALSE(sent(kWithdrawPath)) << "a tenth of a second after the popup";
    driver->pump(0.2);
    ASSERT_EQ(driver->requests().size(), 1u);
    const std::string url = driver->requests()[0].url;
    // The amount travels as it was typed, with both decimals, and the city as its code instead of
    // its name. For the branch only the parameter's name is looked for, not its value.
    for (const char* part : {"/money/withdrawals.bl", "cardNo=6222020200112233445", "moneyOrder=99.00",
                             "cityCode=440300", "tradePw=&", "openBankNm="})
        EXPECT_NE(url.find(part), std::string::npos) << part << " in " << url;
    answer(kWithdrawPath,
           R"({"errorMsg":"","bankNm":"工商银行","cardNo":"6222020200112233445","moneyOrder":"99.00"})");
    driver->pump(0.5);
    EXPECT_EQ(main->getCurLayerID(), ZKID_CASH_DRAW_SUCCESS);
    // The receipt screen gets its data as a map with integer keys; key 1 holds the bank and key 3
    // the amount.
    const engine::IntValueMap& receipt = opened.back().arg.asIntKeyMap();
    EXPECT_EQ(receipt.at(1).asString(), "工商银行");
    EXPECT_EQ(receipt.at(3).asString(), "99.00");
    // The argument keeps 99.00 while the receipt shows the amount without its empty decimals.
    EXPECT_TRUE(driver->hasText("99元"));
    // The form must be gone from the whole stack and not merely covered, so that going back from
    // the receipt cannot return to a form already sent.
    for (const auto& layer : main->getLayerStack())
        EXPECT_NE(layer->getZKID(), ZKID_CASH_DRAW) << "replaced";
}

TEST_F(WithdrawTest, ARefusedWithdrawalIsShownAndTheFormStays) {
    CashDraw* form = openForm();
    ASSERT_NE(form, nullptr);
    choosePlace(*form);
    fill(form->getAmountBox(), "50");
    fill(form->getBranchBox(), "深圳南山支行");
    tapText("下一步");
    passPassword();
    driver->pump(0.2);
    // A message in the withdrawal's answer counts as a refusal even though the password was
    // accepted, so no receipt opens and the form stays in front.
    answer(kWithdrawPath, R"({"errorMsg":"请先验证交易密码"})");
    EXPECT_EQ(msgBoxText(), "请先验证交易密码");
    EXPECT_EQ(main->getCurLayerID(), ZKID_CASH_DRAW);
}

}  // namespace
}  // namespace tolvar::wealth_testing
