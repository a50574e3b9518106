/*
 * Drives the purchase screen in the headless app, from the home screen's buy button to the
 * investment request, and checks what is drawn, what is sent and what is refused. A test opens the
 * screen with openPurchase, which also answers the account and availability requests in that
 * order, then types an amount, presses buy and, where the purchase should pass, has the trade
 * password accepted. Requests stay pending until a test answers or fails them, so the exchange can
 * be looked at between any two steps. Tables of cases run the refused amounts, the accepted
 * amounts and the experience money through the same helpers.
 */
#include "core/bridge/testing/RecordingHost.h"
#include "core/screens/product/ZKPurchase.h"
#include "core/widgets/JQEditBox.h"
#include "core/widgets/TPPopup.h"
#include "core/widgets/ZKToast.h"
#include "host/driver/SceneSearch.h"
#include "product_fixture.h"
#include "topup_steps.h"

namespace tolvar::product_testing {
namespace {

// A purchase sends the account request first and the availability request once that is answered;
// the password check and then the investment follow the buy button. The driver answers a pending
// request by its path.
constexpr const char* kAccountPath = "/user/accountInfo.bl";
constexpr const char* kLeftPath = "/dyh/leftAmt.bl";
constexpr const char* kInvestPath = "/dyh/invest.bl";
constexpr const char* kCheckPath = "/user/check_trade_pw.bl";

// The figures go out as quoted strings, the form the screen can read;
// BrokenAccountAnswersLeaveTheDefaults shows that a bare number or an array is not taken. They are
// pasted into the JSON without escaping, so pass plain decimal text.
std::string accountAnswer(const std::string& balance, const std::string& red,
                          const std::string& invested = "0.00") {
    return signedAnswer(R"({"statusCode":"account","statusMessage":"","avlAmt":")" + balance +
                        R"(","redAmt":")" + red + R"(","investingAmt":")" + invested + R"("})");
}

// Whole yuan in a string: "880000" is read by the screen as the integer 880000. Here too a value
// of another JSON type is not taken, and the amount left stays 0.
std::string leftAnswer(const std::string& left) {
    return signedAnswer(R"({"statusCode":"left","statusMessage":"","leftAmt":")" + left + R"("})");
}

// What the purchase screen is given by the service.
struct Service {
    // With these defaults an amount such as 5000 passes the balance and availability checks, and
    // no experience money is added to it. A case therefore changes just the figure it is about.
    std::string balance = "20000.00";
    std::string red = "0.00";
    std::string left = "1000000";
};

// A signed-in, verified user on the purchase screen of a product chosen on the home screen.
class PurchaseTest : public ProductTest {
  protected:
    void SetUp() override {
        ProductTest::SetUp();
        // Added after the base set-up, so that the ids join whatever that put into `made`. The
        // success screen goes in with the purchase screen because several tests end with an
        // investment that succeeds.
        made.insert({ZKID_PURCHASE, ZKID_PURCHASE_SUCCESS});
    }

    // From the home screen's buy button on the term `days`; the account and availability answered.
    ZKPurchase* openPurchase(const std::string& days = "90天", const Service& service = {},
                             const std::string& hasTradePw = "Y",
                             const std::vector<Product>& products = fourProducts()) {
        signIn();
        bootOnHome(products);
        // Must be set before buy is pressed: "Y" leads to the password popup, "N" to the trade
        // password set-up.
        ZKDATA::setHasTradePw(hasTradePw);
        // The terms come into view a cell at a time from the last one on sale.
        for (const char* term : {"180天", "90天", "30天", "360天"}) {
            // Each round tries the wanted term first and, if it cannot be tapped yet, taps the
            // round's own term to move the row along and gives it half a second. For "30天", a
            // first miss is followed by a tap on 180天 and a second miss by one on 90天. The result
            // of the round's own tap is not looked at, as that term may be out of reach too.
            if (driver->tapText(days).ok()) break;
            driver->tapText(term);
            driver->pump(0.5);
        }
        driver->pump(0.5);
        tapText("购买");
        driver->pump(0.3);
        ZKPurchase* screen = purchase();
        // The ASSERT macros of gtest return without a value and so cannot be used in a function
        // that returns a pointer. The failure is recorded here, and callers stop on the null they
        // get back.
        EXPECT_NE(screen, nullptr);
        if (screen == nullptr) return nullptr;
        answerFigures(service);
        return screen;
    }

    // The account answer, then the availability answer it leads to.
    void answerFigures(const Service& service) {
        EXPECT_TRUE(driver->answer(kAccountPath, 200, accountAnswer(service.balance, service.red)).ok());
        // The availability request goes out only after the account answer has been handled.
        // Without these frames there would be no pending request at kLeftPath to answer.
        driver->pumpFrames(2);
        EXPECT_TRUE(driver->answer(kLeftPath, 200, leftAnswer(service.left)).ok());
        driver->pumpFrames(2);
    }

    // Null when the layer on top is some other screen. typeAmount and buy use the result
    // unchecked, so call them only while the purchase screen is in front.
    ZKPurchase* purchase() const { return dynamic_cast<ZKPurchase*>(main->getCurLayer()); }

    // The home screen's first product opened by a user with a trade password; nothing answered yet.
    ZKPurchase* openUnanswered() {
        signIn();
        bootOnHome();
        ZKDATA::setHasTradePw("Y");
        // No term is chosen before this tap, so the product is the one the home screen starts on;
        // TheRequestsCarryTheUserAndTheProduct takes the same steps and finds P180.
        tapText("购买");
        driver->pump(0.3);
        return purchase();
    }

    // Taps the amount field where it is drawn and types into its dialog.
    void typeAmount(const std::string& amount) {
        const engine::Rect field = testing_support::worldRect(*purchase()->getAmountField());
        // A fatal assertion ends only this helper, not the test that called it; the test goes on
        // and may report further failures that stem from this one.
        ASSERT_TRUE(driver->tap({field.midX(), field.midY()}).ok());
        type(amount);
    }

    // The button is looked up by the title it has at that moment, because the title changes to 售罄
    // when nothing is left. The pump gives the popup, box or toast time to appear.
    void buy() {
        tapText(purchase()->getBuyButton()->getTitleText());
        driver->pump(0.3);
    }

    // The password accepted by the service; the purchase request is then pending.
    void acceptPassword() {
        ASSERT_NE(main->getTPPopup(), nullptr);
        // The sixth digit completes the password: no button is tapped between the typing and the
        // check request being there to answer.
        type("123456");
        ASSERT_TRUE(
            driver
                ->answer(kCheckPath, 200,
                         signedAnswer(R"({"statusCode":"pw_success","statusMessage":"交易密码正确"})"))
                .ok());
        driver->pumpFrames(2);
    }

    // Answered requests leave the driver's list, so this is the number still waiting and not the
    // number ever sent.
    std::size_t pendingOf(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : driver->requests())
            count += request.path == path ? 1 : 0;
        return count;
    }
};

TEST_F(PurchaseTest, ShowsTheProductTheAccountAndWhatIsLeft) {
    Service service;
    service.balance = "12345.60";
    service.red = "500.00";
    service.left = "880000";
    ZKPurchase* screen = openPurchase("90天", service);
    ASSERT_NE(screen, nullptr);
    // The event has to be the last one recorded, so nothing that happens after the screen opens
    // may log another, the two answers included.
    EXPECT_EQ(host->umengEvents().back(), "p_1_0_0_buyDetail_hp");
    for (const char* text :
         {"产品期限", "90天", "实际投资期", "89天", "到期时间", "2027-03-25", "账户余额（元）", "12345.60",
          "1000元起购，还剩¥880000", "500.00元", "使用体验金", "到期后本金和利息会自动赎回到您的账户"}) {
        // The 90-day term is shown beside 89 days of actual investment, the figure the profit is
        // reckoned with. The balance keeps its two decimals, while the amount left is shown in
        // whole yuan.
        EXPECT_TRUE(driver->hasText(text)) << text;
    }
    EXPECT_DOUBLE_EQ(screen->getBalance(), 12345.60);
    EXPECT_EQ(screen->getExperienceMoney(), 500);
    EXPECT_EQ(screen->getAmountLeft(), 880000);
    EXPECT_TRUE(screen->getExperienceBox()->isVisible());
    EXPECT_TRUE(screen->getExperienceBox()->isSelected());
    EXPECT_EQ(screen->getBuyButton()->getTitleText(), "立即购买");
    // The check box, its caption and the amount stand edge to edge without a gap: the right edge
    // of one is the left edge of the next. A caption of another length must therefore move the box
    // as well.
    EXPECT_FLOAT_EQ(screen->getExperienceCaption()->getBoundingBox().maxX(),
                    screen->getExperienceAmount()->getBoundingBox().minX());
    EXPECT_FLOAT_EQ(screen->getExperienceBox()->getBoundingBox().maxX(),
                    screen->getExperienceCaption()->getBoundingBox().minX());
}

TEST_F(PurchaseTest, TheRequestsCarryTheUserAndTheProduct) {
    // The steps of openPurchase are written out here because that helper answers both requests at
    // once, leaving none to inspect.
    signIn();
    bootOnHome();
    tapText("购买");
    driver->pump(0.3);
    ASSERT_NE(purchase(), nullptr);
    auto requests = driver->requests();
    // Just the account request is out at this point. A size of exactly one also makes requests[0]
    // certain to be the one meant, here and after the next answer.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kAccountPath);
    EXPECT_EQ(requests[0].parameter("userName"), "TVabcdefghij");
    EXPECT_EQ(requests[0].parameter("mobileNo"), "13800138000");
    ASSERT_TRUE(driver->answer(kAccountPath, 200, accountAnswer("0.00", "0.00")).ok());
    driver->pumpFrames(2);
    requests = driver->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kLeftPath);
    EXPECT_EQ(requests[0].parameter("pid"), "P180");
    ASSERT_TRUE(driver->answer(kLeftPath, 200, leftAnswer("0")).ok());
    driver->pumpFrames(2);
}

// `red` is the experience money as the service gives it. `offered` stands for the check box and
// the amount together, which are shown or hidden as a pair; the caption is there either way but
// changes its words.
struct ExperienceCase {
    const char* days;
    const char* red;
    const char* caption;
    bool offered;
};

// gtest finds this function through the argument's namespace and uses it to print the parameter in
// failure messages. Without it the struct would appear as a dump of its bytes, so it has to stay
// in the same namespace as the type.
void PrintTo(const ExperienceCase& c, std::ostream* os) {
    *os << c.days << " " << c.red;
}

class PurchaseExperienceTest : public PurchaseTest, public ::testing::WithParamInterface<ExperienceCase> {};

TEST_P(PurchaseExperienceTest, OffersExperienceMoneyOnlyBelow360Days) {
    const ExperienceCase& c = GetParam();
    Service service;
    service.red = c.red;
    // The 360-day product is on sale here.
    std::vector<Product> products = fourProducts();
    products[3].pid = "P360";
    ZKPurchase* screen = openPurchase(c.days, service, "Y", products);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getExperienceCaption()->getString(), c.caption);
    EXPECT_EQ(screen->getExperienceBox()->isVisible(), c.offered);
    EXPECT_EQ(screen->getExperienceAmount()->isVisible(), c.offered);
    if (!c.offered) {
        // A hidden amount still has a position, and the caption's right edge is expected to reach
        // it. When the amount is shown, the caption ends at the amount's left edge instead.
        EXPECT_FLOAT_EQ(screen->getExperienceCaption()->getBoundingBox().maxX(),
                        screen->getExperienceAmount()->getPositionX());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PurchaseExperienceTest,
                         ::testing::Values(ExperienceCase{"90天", "2000.00", "使用体验金", true},
                                           ExperienceCase{"90天", "0.00", "可使用体验金0", false},
                                           ExperienceCase{"360天", "2000.00", "360天产品不可使用体验金",
                                                          false}));

// `service` sets the figures the typed amount is checked against, and so decides which check
// refuses it. `name` serves only to label a failure.
struct RefusalCase {
    const char* name;
    Service service;
    const char* typed;
    // The toast, or the message box's text.
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

// The availability has no default here, so a case about the balance has to state it too and cannot
// be refused by a forgotten zero.
Service withLeft(const char* left, const char* balance = "20000.00", const char* red = "0.00") {
    Service service;
    service.left = left;
    service.balance = balance;
    service.red = red;
    return service;
}

// Shared by the toast and the box suites. It has no TEST_P of its own and needs no instantiation;
// the derived classes add where the message is to be found.
class PurchaseRefusalTest : public PurchaseTest, public ::testing::WithParamInterface<RefusalCase> {
  protected:
    // The amount typed and the buy button pressed; nothing may be sent.
    void buyRefused() {
        const RefusalCase& c = GetParam();
        ZKPurchase* screen = openPurchase("90天", c.service);
        ASSERT_NE(screen, nullptr);
        typeAmount(c.typed);
        // The field's own toast about the text it was given goes first; a tap on it would close it.
        driver->pump(ZKToast::kLifeSeconds + 0.1f);
        buy();
        // Both opening requests were answered in openPurchase, so an empty list means that
        // pressing buy sent nothing, not even a password check.
        EXPECT_TRUE(driver->requests().empty());
        EXPECT_EQ(main->getTPPopup(), nullptr);
        EXPECT_EQ(main->getCurLayerID(), ZKID_PURCHASE);
    }
};

class PurchaseToastTest : public PurchaseRefusalTest {};

TEST_P(PurchaseToastTest, ShowsTheMessageAsAToastAndSendsNothing) {
    buyRefused();
    EXPECT_TRUE(driver->hasText(GetParam().message));
    // hasText would also find the message inside a message box, so the absence of a box is what
    // shows that it came as a toast.
    EXPECT_EQ(main->getMsgBox(), nullptr);
}

// An empty amount without experience money counts as below the minimum. 10000001 is one yuan over
// the limit of 1000万, and the balance and availability are set above it so that neither can be
// what refuses it. 6000 is within the balance of 20000 but over the 5000 left. 4500 alone would
// fit into 5000, but the 1000 of experience money brings it to 5500.
INSTANTIATE_TEST_SUITE_P(
    Checks, PurchaseToastTest,
    ::testing::Values(
        RefusalCase{"below the minimum", withLeft("1000000"), "999", "您购买的金额需要大于1000元"},
        RefusalCase{"empty", withLeft("1000000"), "", "您购买的金额需要大于1000元"},
        RefusalCase{"with decimals", withLeft("1000000"), "1000.5", "请输入正确的金额"},
        RefusalCase{"with a trailing point", withLeft("1000000"), "2000.", "请输入正确的金额"},
        RefusalCase{"with letters", withLeft("1000000"), "1500abc", "请输入正确的金额"},
        RefusalCase{"above the maximum", withLeft("20000000", "99999999.00"), "10000001",
                    "您购买的金额需要小于1000万元"},
        RefusalCase{"above what is left", withLeft("5000"), "6000",
                    "您购买的金额超过可购买金额，请尝试减少购买金额，重新购买"},
        RefusalCase{"experience money on top of what is left", withLeft("5000", "20000.00", "1000.00"),
                    "4500", "您购买的金额超过可购买金额，请尝试减少购买金额，重新购买"}));

class PurchaseBoxTest : public PurchaseRefusalTest {};

TEST_P(PurchaseBoxTest, ShowsTheMessageInABoxAndSendsNothing) {
    buyRefused();
    EXPECT_EQ(msgBoxText(), GetParam().message);
}

// 1000 itself passes the minimum and fails only against the balance of 500.50. Buying 4500 of 5000
// would leave 500, less than the smallest purchase, so the buyer is asked to take the whole 5000.
INSTANTIATE_TEST_SUITE_P(Checks, PurchaseBoxTest,
                         ::testing::Values(RefusalCase{"above the balance", withLeft("1000000", "500.50"),
                                                       "1000", "账户可用余额不足，是否前往充值？"},
                                           RefusalCase{"leaving less than the minimum", withLeft("5000"),
                                                       "4500",
                                                       "由于您购买后所剩余额不足1,000元，请购买全部产品。"}));

TEST_F(PurchaseTest, ASoldOutProductCannotBeBought) {
    ZKPurchase* screen = openPurchase("90天", withLeft("0"));
    ASSERT_NE(screen, nullptr);
    // A zero reported by the service both renames and disables the button, so a press cannot even
    // reach the amount checks. The caption still states what is left.
    EXPECT_EQ(screen->getBuyButton()->getTitleText(), "售罄");
    EXPECT_FALSE(screen->getBuyButton()->isEnabled());
    EXPECT_TRUE(driver->hasText("1000元起购，还剩¥0"));
}

TEST_F(PurchaseTest, UntilTheAvailabilityIsKnownNothingCanBeBought) {
    ASSERT_NE(openUnanswered(), nullptr);
    // A failed account request breaks the chain, and the availability is never asked for. The
    // amount left then counts as zero, so even 1000, the smallest amount the minimum lets through,
    // is too much.
    ASSERT_TRUE(driver->fail(kAccountPath, "connection refused").ok());
    driver->pump(0.5);
    EXPECT_TRUE(driver->requests().empty()) << "no availability request after a failed account request";
    // A message box left by the failure would lie over the screen and get in the way of the tap on
    // the amount field.
    main->removeMsgBox();
    typeAmount("1000");
    buy();
    EXPECT_TRUE(driver->hasText("您购买的金额超过可购买金额，请尝试减少购买金额，重新购买"));
    EXPECT_TRUE(driver->requests().empty());
}

TEST_F(PurchaseTest, TheTopUpOfferOpensTheRecharge) {
    ASSERT_NE(openPurchase("90天", withLeft("1000000", "500.50")), nullptr);
    typeAmount("1000");
    buy();
    // 500.50 does not cover 1000, so buy opens the balance box, and this button is that box's way
    // to the recharge.
    tapText("去充值");
    EXPECT_EQ(opened.back().id, ZKID_RECHARGE);
}

// `popupAmount` is what the buyer confirms, own money and experience money together. `originAmt`
// is the own money alone, as sent to the service, with `useRed` telling whether experience money
// goes with it. They are strings because they are compared with label text and request parameters.
struct PassCase {
    const char* name;
    Service service;
    const char* typed;
    const char* popupAmount;
    const char* originAmt;
    const char* useRed;
};

void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.name;
}

class PurchasePassTest : public PurchaseTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(PurchasePassTest, AsksForThePasswordAndBuysTheCheckedAmounts) {
    const PassCase& c = GetParam();
    ZKPurchase* screen = openPurchase("90天", c.service);
    ASSERT_NE(screen, nullptr);
    typeAmount(c.typed);
    buy();
    TPPopup* popup = main->getTPPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getKind(), TPKIND_PURCHASE);
    EXPECT_EQ(popup->getSubtitle()->getString(), std::string("购买90天产品\n¥") + c.popupAmount);
    acceptPassword();
    const auto requests = driver->requests();
    // The password check has been answered and is off the list, so the single request left must be
    // the investment.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kInvestPath);
    EXPECT_EQ(requests[0].parameter("pid"), "P90");
    EXPECT_EQ(requests[0].parameter("originAmt"), c.originAmt);
    EXPECT_EQ(requests[0].parameter("useRed"), c.useRed);
    EXPECT_EQ(requests[0].parameter("userName"), "TVabcdefghij");
    EXPECT_EQ(requests[0].parameter("mobileNo"), "13800138000");
    EXPECT_EQ(host->umengEvents().back(), "c_1_0_0_buyDetail_buy");
    ASSERT_TRUE(
        driver->answer(kInvestPath, 200, signedAnswer(R"({"statusCode":"invest_success","errorMsg":""})"))
            .ok());
    driver->pump(0.3);
}

// Taking 5000 of 5000 leaves nothing, and taking 4000 leaves exactly 1000; both are allowed, while
// 4500 is refused in PurchaseBoxTest. An empty amount is accepted when there is experience money:
// the popup shows 2000, and originAmt is 0 with useRed "Y". With 2500 typed and 500 of experience
// money the popup shows 3000, but 2500 is sent.
INSTANTIATE_TEST_SUITE_P(
    Checks, PurchasePassTest,
    ::testing::Values(PassCase{"everything that is left", withLeft("5000"), "5000", "5000", "5000", "N"},
                      PassCase{"leaving the minimum", withLeft("5000"), "4000", "4000", "4000", "N"},
                      PassCase{"experience money alone", withLeft("100000", "0.00", "2000.00"), "", "2000",
                               "0", "Y"},
                      PassCase{"own money with experience money", withLeft("100000", "3000.00", "500.00"),
                               "2500", "3000", "2500", "Y"}));

TEST_F(PurchaseTest, WithoutATradePasswordTheSetupComesFirst) {
    // The empty braces give the default figures, against which 5000 passes the amount checks. The
    // "N" alone is what sends the buyer to the set-up.
    ASSERT_NE(openPurchase("90天", {}, "N"), nullptr);
    typeAmount("5000");
    buy();
    EXPECT_EQ(main->getTPPopup(), nullptr);
    EXPECT_EQ(opened.back().id, ZKID_TP_SETUP);
    EXPECT_TRUE(driver->requests().empty());
}

TEST_F(PurchaseTest, TheTierBoundsOfTheProductChooseTheRate) {
    ZKPurchase* screen = openPurchase("90天");
    ASSERT_NE(screen, nullptr);
    // low "3" and hight "10": 7.2 below 30,000, 8.5 to 99,999, 9 from 100,000; 89 days.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"29999", "7.2% "}, {"30000", "8.5% "}, {"99999", "8.5% "}, {"100000", "9% "}};
    // The amounts lie on both sides of each bound, which shows that a bound belongs to the higher
    // tier. The same screen is typed into each time, so the rate has to follow the latest amount.
    // The expected texts end in a space because the label's does.
    for (const auto& [typed, rate] : cases) {
        typeAmount(typed);
        EXPECT_EQ(screen->getValuePanel()->getRateLabel()->getString(), rate) << typed;
        EXPECT_EQ(screen->getValuePanel()->getOpacity(), 255) << typed;
    }
    // The label still shows the last case: 100000 × 0.09 × 89 / 365 = 2194.52. Reckoning with the
    // 90 days of the term would give 2219.18.
    EXPECT_EQ(screen->getValuePanel()->getProfitLabel()->getString(), "2194.52")
        << "100,000 at 9% over 89 days";
}

TEST_F(PurchaseTest, TheKeyboardRaisesTheContentAndLowersItBack) {
    ZKPurchase* screen = openPurchase("90天");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->fits());
    EXPECT_FLOAT_EQ(screen->getContent()->getPositionY(), screen->restOffset());
    const engine::Rect field = testing_support::worldRect(*screen->getAmountField());
    ASSERT_TRUE(driver->tap({field.midX(), field.midY()}).ok());
    // The content is raised as soon as the amount dialog is open, and the same position is read
    // again after typing, when it must be back at its rest offset.
    EXPECT_FLOAT_EQ(screen->getContent()->getPositionY(), screen->raisedOffset());
    type("500");
    EXPECT_FLOAT_EQ(screen->getContent()->getPositionY(), screen->restOffset());
    driver->pump(0.3);
    EXPECT_EQ(screen->getValuePanel()->getOpacity(), 0) << "500 is below the minimum";
    EXPECT_EQ(screen->getValuePanel()->getAmountLabel()->getString(), "0");
}

TEST_F(PurchaseTest, ADoubleTapSendsOnePurchase) {
    ZKPurchase* screen = openPurchase("90天");
    ASSERT_NE(screen, nullptr);
    typeAmount("5000");
    // Kept as text so that both taps look for the same words, even if the button has changed after
    // the first.
    const std::string title = screen->getBuyButton()->getTitleText();
    tapText(title);
    tapText(title);
    driver->pump(0.3);
    TPPopup* popup = main->getTPPopup();
    ASSERT_NE(popup, nullptr);
    int popups = 0;
    // getTPPopup returns one pointer and could hide a second popup, so the popups among the
    // navigator's children are counted.
    for (engine::Node* child : main->getChildren())
        popups += dynamic_cast<TPPopup*>(child) != nullptr ? 1 : 0;
    EXPECT_EQ(popups, 1);
    acceptPassword();
    EXPECT_EQ(pendingOf(kInvestPath), 1u);
    // The screen's request spinner takes any further tap.
    EXPECT_FALSE(driver->tapText(title).ok());
    // Time for a delayed second request to show itself; the count must still be one.
    driver->pump(1.5);
    EXPECT_EQ(pendingOf(kInvestPath), 1u);
    ASSERT_TRUE(
        driver->answer(kInvestPath, 200, signedAnswer(R"({"statusCode":"invest_success","errorMsg":""})"))
            .ok());
    driver->pump(0.3);
}

TEST_F(PurchaseTest, TheServicesRefusalIsShownAndTheScreenStays) {
    ASSERT_NE(openPurchase("90天"), nullptr);
    typeAmount("5000");
    buy();
    acceptPassword();
    ASSERT_TRUE(driver
                    ->answer(kInvestPath, 200,
                             signedAnswer(R"({"statusCode":"invest_refused","errorMsg":"请先验证交易密码"})"))
                    .ok());
    driver->pumpFrames(2);
    // A refusal that comes with an errorMsg is shown in the service's own words, unlike the
    // malformed answers below, which end in a general message.
    EXPECT_EQ(msgBoxText(), "请先验证交易密码");
    EXPECT_EQ(main->getCurLayerID(), ZKID_PURCHASE);
}

class PurchaseBrokenAnswerTest : public PurchaseTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(PurchaseBrokenAnswerTest, IsNotTakenAsBought) {
    ZKPurchase* screen = openPurchase("90天");
    ASSERT_NE(screen, nullptr);
    typeAmount("5000");
    buy();
    acceptPassword();
    ASSERT_TRUE(driver->answer(kInvestPath, 200, signedAnswer(GetParam())).ok());
    driver->pumpFrames(2);
    EXPECT_EQ(main->getCurLayerID(), ZKID_PURCHASE);
    EXPECT_EQ(main->getCurLayer(), screen);
    // Neither made nor refused in so many words: the account's figures, still as they were, tell.
    ASSERT_EQ(pendingOf(kAccountPath), 1u);
    // The default figures are the ones the screen was opened with, so the balance is still
    // 20000.00 and shows that no money was taken. Only then does the general network message
    // appear.
    answerFigures({});
    EXPECT_EQ(main->getCurLayer(), screen);
    EXPECT_EQ(msgBoxText(), "网络无法连接");
    // Looks through everything opened and not just the current layer, since a success screen might
    // have been opened and left again.
    for (const Opened& o : opened)
        EXPECT_NE(o.id, ZKID_PURCHASE_SUCCESS);
}

// The success code does not count without an errorMsg beside it, nor does an errorMsg that is a
// number or null. The last two answers are valid JSON but not objects, so no field can be read
// from them.
INSTANTIATE_TEST_SUITE_P(Answers, PurchaseBrokenAnswerTest,
                         ::testing::Values(R"({"statusCode":"invest_success"})", R"({"errorMsg":0})",
                                           R"({"errorMsg":null})", R"(["invest_success"])", R"("")"));

TEST_F(PurchaseTest, BrokenAccountAnswersLeaveTheDefaults) {
    signIn();
    bootOnHome();
    tapText("购买");
    driver->pump(0.3);
    ZKPurchase* screen = purchase();
    ASSERT_NE(screen, nullptr);
    // A number and an array stand where strings are expected. Both figures stay 0, yet the answer
    // counts as received: the availability request follows, unlike after a failed account request.
    ASSERT_TRUE(driver->answer(kAccountPath, 200, signedAnswer(R"({"avlAmt":12,"redAmt":["x"]})")).ok());
    driver->pumpFrames(2);
    EXPECT_DOUBLE_EQ(screen->getBalance(), 0);
    EXPECT_EQ(screen->getExperienceMoney(), 0);
    ASSERT_TRUE(driver->answer(kLeftPath, 200, signedAnswer(R"({"leftAmt":false})")).ok());
    driver->pumpFrames(2);
    EXPECT_EQ(screen->getAmountLeft(), 0);
    // An unreadable availability leaves 0 and is treated like a reported zero, so the product
    // shows as sold out and is not offered with an unknown amount.
    EXPECT_EQ(screen->getBuyButton()->getTitleText(), "售罄");
}

TEST_F(PurchaseTest, TheTopBarsRightButtonOpensTheRecharge) {
    ASSERT_NE(openPurchase("90天"), nullptr);
    tapText("充值");
    EXPECT_EQ(opened.back().id, ZKID_RECHARGE);
}

TEST_F(PurchaseTest, RevealedAfterATopUpItChecksAgainstTheNewBalance) {
    // topUpAndComeBack passes through the recharge and its result, so both ids have to be in
    // `made` before the app is booted.
    made.insert({ZKID_RECHARGE, ZKID_RECHARGE_RESULT});
    ASSERT_NE(openPurchase("90天", withLeft("1000000", "500.00")), nullptr);
    screen_testing::topUpAndComeBack(*driver, host.host(), *main, "1000");
    ASSERT_EQ(main->getCurLayerID(), ZKID_PURCHASE);
    ASSERT_EQ(pendingOf(kAccountPath), 1u) << "the balance is asked for again";
    // The 500.00 from before plus the 1000 topped up. Against the old balance, 1200 would open the
    // balance box and no password popup.
    answerFigures(withLeft("1000000", "1500.00"));
    EXPECT_TRUE(driver->hasText("1500.00"));
    typeAmount("1200");
    buy();
    EXPECT_NE(main->getTPPopup(), nullptr) << "1,200 is within the new balance";
}

TEST_F(PurchaseTest, AnAccountAnswerDroppedWhileCoveredIsAskedForAgainOnReturn) {
    made.insert({ZKID_RECHARGE});
    ASSERT_NE(openUnanswered(), nullptr);
    ASSERT_EQ(pendingOf(kAccountPath), 1u);
    // Covered before its answer comes: the answer reaches no screen.
    tapText("充值");
    driver->pump(0.3);
    ASSERT_EQ(main->getCurLayerID(), ZKID_RECHARGE);
    ASSERT_TRUE(driver->answer(kAccountPath, 200, accountAnswer("20000.00", "0.00")).ok());
    driver->pumpFrames(2);
    ASSERT_TRUE(driver
                    ->answer("/money/go_recharge.bl", 200,
                             signedAnswer(R"({"statusCode":"card_unbound","bindBankCardYn":"N"})"))
                    .ok());
    driver->pumpFrames(2);
    // The recharge's own request has been answered by now, so after going back the account request
    // counted below can only be a new one from the purchase screen.
    driver->pressBack();
    driver->pump(0.3);
    ASSERT_EQ(main->getCurLayerID(), ZKID_PURCHASE);
    ASSERT_EQ(pendingOf(kAccountPath), 1u) << "revealed, the screen asks for its figures again";
    answerFigures(withLeft("880000"));
    EXPECT_TRUE(driver->hasText("1000元起购，还剩¥880000"));
    EXPECT_TRUE(driver->hasText("20000.00"));
}

}  // namespace
}  // namespace tolvar::product_testing
