/*
 * Opens the calculator from the home screen and checks how a typed amount and a chosen term become
 * a tier rate, a profit, a bar fill and tier colours, and where the buy button leads. Amounts go
 * through the host's text dialog, so openKeyboard() comes before type(). The dialog stays open
 * after typing, which lets a test type again or change the term and read the new figures at once.
 * Tables of amounts feed the parameterized tests, with cases on both sides of the tier limits.
 * Screens opened along the way are read from the fixture's opened list.
 */
#include "core/bridge/testing/RecordingHost.h"
#include "core/screens/product/ZKCalc.h"
#include "core/widgets/JQEditBox.h"
#include "product_fixture.h"

namespace tolvar::product_testing {
namespace {

class CalculatorTest : public ProductTest {
  protected:
    // The home screen's calculator button, then the screen's slide.
    ZKCalc* openCalculator() {
        made.insert(ZKID_CALC);
        bootOnHome();
        // EXPECT rather than ASSERT, because ASSERT macros only compile in functions returning
        // void. Callers check the returned pointer instead.
        EXPECT_TRUE(driver->tap({220 * SCALE, BOT_H + 100 * SCALE}).ok());
        driver->pump(0.3);
        return calc();
    }

    // Gives null when the current layer is not the calculator, so figures() may only be used while
    // the calculator is on top.
    ZKCalc* calc() const { return dynamic_cast<ZKCalc*>(main->getCurLayer()); }

    // Taps the amount field, which opens the dialog and the tip bar.
    void openKeyboard() {
        tapText("请输入买入金额");
        driver->pump(0.3);
    }

    // The figures of the value panel: rate, amount and profit.
    std::vector<std::string> figures() const {
        PiaoValuePanel* panel = calc()->getValuePanel();
        return {panel->getRateLabel()->getString(), panel->getAmountLabel()->getString(),
                panel->getProfitLabel()->getString()};
    }

    // Chooses the term shown as `days` in the day bar; the shortest is in view from the 90-day one.
    void chooseTerm(const std::string& days) {
        // The 30-day entry has to be brought into view first. The call recurses just once, since
        // 90天 does not match this test.
        if (days == "30天") chooseTerm("90天");
        tapText(days);
        driver->pump(0.3);
    }
};

TEST_F(CalculatorTest, TheHomeButtonOpensTheCurrentProductWithItsTierRates) {
    ZKCalc* screen = openCalculator();
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().id, ZKID_CALC);
    EXPECT_EQ(opened.back().arg.asInt(), 2) << "the home screen starts on the 180-day product";
    // Terms are indexed from the shortest: 0 is 30 days, 1 is 90 and 2 is 180.
    EXPECT_EQ(screen->getDayBar()->getCurrentIndex(), 2);
    EXPECT_EQ(screen->getProgress()->getRateLabel(0)->getString(), "( 9.5% )");
    EXPECT_EQ(screen->getProgress()->getRateLabel(1)->getString(), "( 10% )");
    EXPECT_EQ(screen->getProgress()->getRateLabel(2)->getString(), "( 10.5% )");
    // Without an amount the lowest tier's rate is shown. The trailing space belongs to the label's
    // text and is compared too.
    EXPECT_EQ(figures(), (std::vector<std::string>{"9.5% ", "0", "0.00"})) << "an empty amount";
    EXPECT_EQ(screen->getBuyButton()->getTitleText(), "购买");
    EXPECT_TRUE(host->umengEvents().back() == "c_1_0_0_hp_calcul");
}

struct AmountCase {
    const char* term;
    const char* typed;
    std::vector<std::string> figures;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the case in its output,
// so it must stay in the same namespace as AmountCase.
void PrintTo(const AmountCase& c, std::ostream* os) {
    *os << c.term << " " << c.typed;
}

class CalculatorAmountTest : public CalculatorTest, public ::testing::WithParamInterface<AmountCase> {};

// Rates 30 days: 7 / 7.5 / 8; 90 days: 7.2 / 8.5 / 9; tiers below 30,000, to 99,999, from 100,000.
TEST_P(CalculatorAmountTest, ShowsTheTierRateAmountAndProfit) {
    const AmountCase& c = GetParam();
    ASSERT_NE(openCalculator(), nullptr);
    chooseTerm(c.term);
    openKeyboard();
    type(c.typed);
    EXPECT_EQ(figures(), c.figures);
}

// Profit is amount × rate × days / 365, to two decimals: 50000 × 8.5% × 90 / 365 = 1047.945, shown
// as 1047.95. The pairs 29999/30000 and 99999/100000 sit on either side of a tier change. 999 and
// 10000001 are out of range: the rate still follows the tier, but the amount shows 0 and the
// profit 0.00.
INSTANTIATE_TEST_SUITE_P(Amounts, CalculatorAmountTest,
                         ::testing::Values(AmountCase{"90天", "50000", {"8.5% ", "50000", "1047.95"}},
                                           AmountCase{"30天", "10000", {"7% ", "10000", "57.53"}},
                                           AmountCase{"90天", "1000", {"7.2% ", "1000", "17.75"}},
                                           AmountCase{"90天", "999", {"7.2% ", "0", "0.00"}},
                                           AmountCase{"90天", "10000001", {"9% ", "0", "0.00"}},
                                           AmountCase{"90天", "29999", {"7.2% ", "29999", "532.58"}},
                                           AmountCase{"90天", "30000", {"8.5% ", "30000", "628.77"}},
                                           AmountCase{"90天", "99999", {"8.5% ", "99999", "2095.87"}},
                                           AmountCase{"90天", "100000", {"9% ", "100000", "2219.18"}},
                                           AmountCase{"90天", "", {"7.2% ", "0", "0.00"}}));

struct FillCase {
    const char* typed;
    // Of the bar width W, which is 1000 at a 1080 window.
    float fill;
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.typed;
}

class CalculatorFillTest : public CalculatorTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(CalculatorFillTest, FillsTheBarInSteps) {
    const FillCase& c = GetParam();
    ZKCalc* screen = openCalculator();
    ASSERT_NE(screen, nullptr);
    // The expected fills are worked out for a bar of 1000, so another window width would make the
    // whole table wrong. Stopping here shows that cause first.
    ASSERT_FLOAT_EQ(PiaoProgress::barWidth(), 1000);
    openKeyboard();
    type(c.typed);
    EXPECT_NEAR(screen->getProgress()->getFillWidth(), c.fill, 0.01);
}

// A float, so that kW / 30 in the table keeps its fraction instead of being an integer division.
constexpr float kW = 1000;
// Each tier owns a third of the bar and fills it in tenths. The cases fit steps of 3,000 below
// 30,000, then 7,000, then 10,000 from 100,000. So 6000 is two steps, 2 × 1000 / 30 = 66.67, and
// 37000 is one step into the second third, 333.33 + 33.33 = 366.67. An amount at the very start of
// the second or third tier gets a sliver of W/50, or 20, and 1000 already gets a full step. 200000
// fills the bar, and out-of-range amounts leave it empty.
INSTANTIATE_TEST_SUITE_P(
    Amounts, CalculatorFillTest,
    ::testing::Values(FillCase{"999", 0}, FillCase{"1000", kW / 30}, FillCase{"5999", kW / 30},
                      FillCase{"6000", 2 * kW / 30}, FillCase{"29999", 9 * kW / 30},
                      FillCase{"30000", kW / 3 + kW / 50}, FillCase{"37000", kW / 3 + kW / 30},
                      FillCase{"99999", kW / 3 + 9 * kW / 30}, FillCase{"100000", 2 * kW / 3 + kW / 50},
                      FillCase{"199999", 2 * kW / 3 + 9 * kW / 30}, FillCase{"200000", kW},
                      FillCase{"10000001", 0}));

TEST_F(CalculatorTest, TheBarLightsTheTierOfTheAmountAndGreysOutsideTheRange) {
    ZKCalc* screen = openCalculator();
    ASSERT_NE(screen, nullptr);
    PiaoProgress* bar = screen->getProgress();
    openKeyboard();
    type("50000");
    // 50000 lies in the middle tier, index 1. Unlit parts do not share one colour: badges, caps
    // and mark captions turn ASH, while rate labels turn GRAY.
    EXPECT_EQ(bar->getBadge(0)->getColor(), COLOR_ASH);
    EXPECT_EQ(bar->getBadge(1)->getColor(), COLOR_ORANGE);
    EXPECT_EQ(bar->getLeftCap()->getColor(), COLOR_ORANGE);
    EXPECT_EQ(bar->getRightCap()->getColor(), COLOR_ASH);
    EXPECT_EQ(bar->getMarkLeft(1)->getColor(), COLOR_ORANGE);
    EXPECT_EQ(bar->getMarkCaption(2)->getColor(), COLOR_ASH);
    EXPECT_EQ(bar->getRateLabel(1)->getColor(), COLOR_ORANGE);
    EXPECT_EQ(bar->getRateLabel(0)->getColor(), COLOR_GRAY);

    // Typing replaces the earlier text, so the amount is now 200000, where the bar is full and the
    // right cap lights as well.
    type("200000");
    EXPECT_EQ(bar->getBadge(2)->getColor(), COLOR_ORANGE);
    EXPECT_EQ(bar->getRightCap()->getColor(), COLOR_ORANGE);
    EXPECT_EQ(bar->getRateLabel(2)->getColor(), COLOR_ORANGE);

    type("999");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bar->getBadge(i)->getColor(), COLOR_ASH) << i;
    EXPECT_EQ(bar->getLeftCap()->getColor(), COLOR_ASH);
    // Out of range the mark captions go GRAY, unlike the ASH of a tier not yet reached at 50000.
    EXPECT_EQ(bar->getMarkCaption(1)->getColor(), COLOR_GRAY);
    EXPECT_EQ(bar->getMarkCaption(2)->getColor(), COLOR_GRAY);
    EXPECT_EQ(bar->getRateLabel(2)->getColor(), COLOR_ORANGE) << "the rates keep their last colours";
}

TEST_F(CalculatorTest, AnotherTermRecomputesTheTypedAmount) {
    ZKCalc* screen = openCalculator();
    ASSERT_NE(screen, nullptr);
    chooseTerm("90天");
    openKeyboard();
    type("50000");
    EXPECT_EQ(figures(), (std::vector<std::string>{"8.5% ", "50000", "1047.95"}));
    // Nothing is typed again: the change of term alone must recompute the kept amount, 50000 ×
    // 7.5% × 30 / 365 = 308.22.
    chooseTerm("30天");
    EXPECT_EQ(screen->getDayBar()->getCurrentIndex(), 0);
    EXPECT_EQ(figures(), (std::vector<std::string>{"7.5% ", "50000", "308.22"}));
    EXPECT_EQ(screen->getProgress()->getRateLabel(1)->getString(), "( 7.5% )");
}

TEST_F(CalculatorTest, TheKeyboardSwapsTheTierBarForTheTipBar) {
    ZKCalc* screen = openCalculator();
    ASSERT_NE(screen, nullptr);
    // The tip bar and the tier bar trade places through opacity, one at 0 while the other is at
    // 255.
    EXPECT_EQ(screen->getTipBar()->getOpacity(), 0);
    openKeyboard();
    EXPECT_TRUE(screen->isKeyboardOpen());
    EXPECT_EQ(screen->getTipBar()->getOpacity(), 255);
    EXPECT_EQ(screen->getProgress()->getOpacity(), 0);
    EXPECT_TRUE(driver->hasText("元起购，还剩"));
    ASSERT_NE(host->openTextDialog(), nullptr);
    EXPECT_EQ(host->openTextDialog()->alwaysShowKeyboard, 1);
    EXPECT_EQ(host->openTextDialog()->orgMoveY, 50);
    type("5000");
    EXPECT_NE(host->openTextDialog(), nullptr) << "the keyboard stays open after typing";

    tapText("计算");
    const auto closes = host->callsOf("closeCustomEditTextDialog");
    ASSERT_FALSE(closes.empty());
    EXPECT_EQ(closes.back().args, std::vector<std::string>{"1"});
    // Lets the fade finish, as the opacities below are compared with their end values.
    driver->pump(0.3);
    EXPECT_FALSE(screen->isKeyboardOpen());
    EXPECT_EQ(screen->getTipBar()->getOpacity(), 0);
    EXPECT_EQ(screen->getProgress()->getOpacity(), 255);
    EXPECT_EQ(figures()[1], "5000");
}

struct ShakeCase {
    const char* typed;
    // Index of the tip bar row that must be showing and shaking: 1 for an amount out of range, 0
    // for text that is not a number.
    int tip;
};

void PrintTo(const ShakeCase& c, std::ostream* os) {
    *os << c.typed;
}

class CalculatorShakeTest : public CalculatorTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(CalculatorShakeTest, ARefusedAmountShakesTheTipInsteadOfClosing) {
    const ShakeCase& c = GetParam();
    ZKCalc* screen = openCalculator();
    ASSERT_NE(screen, nullptr);
    openKeyboard();
    type(c.typed);
    engine::Node* row = screen->getTipBar()->getRow(c.tip);
    // Read before the tap, because the shake moves the row and must bring it back to this
    // position.
    const float restX = row->getPositionX();
    tapText("计算");
    EXPECT_TRUE(host->callsOf("closeCustomEditTextDialog").empty()) << "the keyboard stays open";
    EXPECT_EQ(screen->getTipBar()->getTip(), c.tip);
    EXPECT_TRUE(row->isVisible());
    driver->pumpFrames(2);
    EXPECT_NE(row->getPositionX(), restX) << "shaking";
    // Outlasts the shake. Checking two frames in and again here shows both that the row moved and
    // that it did not drift.
    driver->pump(0.4);
    EXPECT_NEAR(row->getPositionX(), restX, 0.01) << "the shake ends where it began";
    EXPECT_EQ(figures()[2], "0.00");
}

INSTANTIATE_TEST_SUITE_P(Amounts, CalculatorShakeTest,
                         ::testing::Values(ShakeCase{"999", 1}, ShakeCase{"10000001", 1},
                                           ShakeCase{"12a", 0}));

TEST_F(CalculatorTest, AnEmptyAmountClosesTheKeyboardWithoutAShake) {
    ZKCalc* screen = openCalculator();
    ASSERT_NE(screen, nullptr);
    openKeyboard();
    engine::Node* row = screen->getTipBar()->getRow(0);
    const float restX = row->getPositionX();
    tapText("计算");
    EXPECT_EQ(host->callsOf("closeCustomEditTextDialog").size(), 1u);
    // The same few frames in which a refused amount would already have moved the row.
    driver->pumpFrames(3);
    EXPECT_EQ(row->getPositionX(), restX);
    EXPECT_EQ(figures(), (std::vector<std::string>{"9.5% ", "0", "0.00"}));
}

TEST_F(CalculatorTest, TheHostsMoveLowersTheInputBar) {
    ZKCalc* screen = openCalculator();
    ASSERT_NE(screen, nullptr);
    openKeyboard();
    ASSERT_TRUE(host->moveDialog(-300));
    // The bar's position is the host's offset with its sign turned: -300 becomes 300.
    EXPECT_FLOAT_EQ(screen->getInputBar()->getPositionY(), 300);
    EXPECT_TRUE(logged("-300.000000"));
}

TEST_F(CalculatorTest, ASoldOutTermDisablesTheBuyButton) {
    ZKCalc* screen = openCalculator();
    ASSERT_NE(screen, nullptr);
    // The 360-day product is the sold-out one, so choosing it must both relabel the button and
    // disable it.
    chooseTerm("360天");
    EXPECT_EQ(screen->getBuyButton()->getTitleText(), "售罄");
    EXPECT_FALSE(screen->getBuyButton()->isEnabled());
    EXPECT_FALSE(screen->getBuyButton()->isBright());
}

TEST_F(CalculatorTest, AVisitorWhoBuysIsSentToSignUp) {
    // No signIn() beforehand, which is what makes this user a visitor.
    ASSERT_NE(openCalculator(), nullptr);
    tapText("购买");
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().id, ZKID_SIGN_PHONE);
}

TEST_F(CalculatorTest, AUserWithoutIdentityIsOfferedTheCheck) {
    signIn("");
    ASSERT_NE(openCalculator(), nullptr);
    tapText("购买");
    // The calculator stays the current layer under the message box. The identity screen opens only
    // once the box's button is tapped.
    EXPECT_EQ(main->getCurLayerID(), ZKID_CALC);
    ASSERT_NE(main->getMsgBox(), nullptr);
    EXPECT_EQ(main->getMsgBox()->getKind(), MSG_ICON);
    tapText("立即认证");
    EXPECT_EQ(opened.back().id, ZKID_ID_CARD);
}

TEST_F(CalculatorTest, AVerifiedUserBuysTheChosenTermWithoutTheAmount) {
    signIn();
    ASSERT_NE(openCalculator(), nullptr);
    chooseTerm("90天");
    openKeyboard();
    type("50000");
    tapText("购买");
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().id, ZKID_PURCHASE);
    // The 90-day term has index 1. The whole map is compared, so passing the typed 50000 along as
    // another entry would fail here.
    EXPECT_EQ(opened.back().arg, engine::Value(engine::IntValueMap{{1, engine::Value(1)}}));
}

}  // namespace
}  // namespace tolvar::product_testing
