/*
 * Checks the profit screen by pushing it directly, answering its earnings request and reading back
 * the three totals and the cards, one for each term in the answer. Figures must appear exactly as
 * received, while missing or mistyped ones stay at zero. The request goes out when the screen
 * opens, so each opening allows one answer, and the table-driven test rebuilds the fixture between
 * cases.
 */
#include "core/app/TopBar.h"
#include "core/screens/wealth/ProfitCalc.h"
#include "engine/scene/Label.h"
#include "wealth_fixture.h"

namespace tolvar::wealth_testing {
namespace {

constexpr const char* kProfitPath = "/user/userAccuEarnsInfo.bl";

// Looks at direct children only and keeps their order, so callers can address a label on a card by
// its index.
std::vector<std::string> textsOf(const engine::Node* node) {
    std::vector<std::string> texts;
    for (const engine::Node* child : node->getChildren())
        if (const auto* label = dynamic_cast<const engine::Label*>(child))
            texts.push_back(label->getString());
    return texts;
}

class ProfitCalcTest : public WealthTest {
  protected:
    ProfitCalc* open(const std::string& idCard = "110101199001011237") {
        boot({ZKID_PROFIT_CALC}, idCard);
        // A fatal assertion inside boot() returns from boot() alone, so the failure is checked
        // here before main is used.
        if (::testing::Test::HasFatalFailure()) return nullptr;
        main->pushLayer(ZKID_PROFIT_CALC, engine::Value::null(), false);
        driver->pump(0.5);
        opened.clear();
        return dynamic_cast<ProfitCalc*>(main->getCurLayer());
    }
    // A missing total becomes "(none)", so it fails the comparison with a readable text instead of
    // a null dereference.
    std::vector<std::string> totals(ProfitCalc* screen) const {
        std::vector<std::string> shown;
        for (int i = 0; i < 3; ++i)
            shown.push_back(screen->getTotal(i) == nullptr ? "(none)" : screen->getTotal(i)->getString());
        return shown;
    }
};

TEST_F(ProfitCalcTest, TotalsAndOneCardATermAsReceived) {
    ProfitCalc* screen = open();
    ASSERT_NE(screen, nullptr);
    const auto requests = driver->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kProfitPath);
    EXPECT_EQ(requests[0].parameter("userName"), "TV3k9d2x7q1m");
    EXPECT_EQ(requests[0].parameter("mobileNo"), "13800138000");
    answer(kProfitPath, R"({"accu":{"accuAmt":"180.00","hadAmt":"24.66","expectAmt":"155.34"},"prodEarns":[)"
                        R"({"accuType":"30","accuAmt":"24.66","hadAmt":"24.66","expectAmt":"0.00"},)"
                        R"({"accuType":"90","accuAmt":"155.34","hadAmt":"0","expectAmt":"155.34"}]})");
    EXPECT_EQ(totals(screen), (std::vector<std::string>{"180.00", "24.66", "155.34"}));
    ASSERT_NE(screen->getCard(1), nullptr);
    // Two terms give cards 0 and 1; asking for one past the end yields null.
    EXPECT_EQ(screen->getCard(2), nullptr);
    // The title joins the accuType "90" with the unit for days, and "0" is not padded to "0.00".
    EXPECT_EQ(textsOf(screen->getCard(1)),
              (std::vector<std::string>{"90天", "投资期", "累计收益 ( 元 )", "155.34", "已经到账收益 ( 元 )",
                                        "0", "预期收益 ( 元 )", "155.34"}));
    EXPECT_TRUE(driver->hasText("项目到期后，本息会自动赎回到账户余额"));
}

TEST_F(ProfitCalcTest, MissingOrMistypedFiguresStayAtZero) {
    struct Case {
        const char* name;
        bool fails;
        std::string body;
        std::vector<std::string> totals;
        std::size_t cards;
    };
    // A bad member spoils only itself: with accuAmt as a number, hadAmt still shows 1.00. Each
    // entry of prodEarns makes a card, even null, so that case expects two.
    const Case cases[] = {
        {"number total",
         false,
         R"({"accu":{"accuAmt":180,"hadAmt":"1.00"},"prodEarns":[]})",
         {"0.00", "1.00", "0.00"},
         0},
        {"no members", false, "{}", {"0.00", "0.00", "0.00"}, 0},
        {"accu of another type", false, R"({"accu":"x","prodEarns":{"a":1}})", {"0.00", "0.00", "0.00"}, 0},
        {"term without members",
         false,
         R"({"prodEarns":[{"accuType":90},null]})",
         {"0.00", "0.00", "0.00"},
         2},
        {"array body", false, "[]", {"0.00", "0.00", "0.00"}, 0},
        {"failed", true, "", {"0.00", "0.00", "0.00"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfitCalc* screen = open();
        ASSERT_NE(screen, nullptr);
        if (c.fails) {
            ASSERT_TRUE(driver->fail(kProfitPath, "unreachable").ok());
            driver->pump(0.5);
        } else {
            answer(kProfitPath, c.body);
        }
        EXPECT_EQ(totals(screen), c.totals);
        EXPECT_EQ(screen->getTerms().size(), c.cards);
        if (c.cards > 0) {
            const auto texts = textsOf(screen->getCard(0));
            ASSERT_FALSE(texts.empty());
            // The numeric accuType 90 is not taken as text, so the title keeps only its unit.
            // Index 3 is the first figure on the card.
            EXPECT_EQ(texts[0], "天");
            EXPECT_EQ(texts[3], "0.00");
        }
        // The scroll area fills the space below the top bar even when there are no cards.
        EXPECT_GE(screen->getList()->getInnerContainerSize().height, SCREEN_H - TOP_H);
        TearDown();
        SetUp();
    }
}

// This button opens the recharge screen without the identity prompt that the wealth overview shows
// to the same user.
TEST_F(ProfitCalcTest, TopUpOpensTheRechargeScreenEvenWithoutAnIdCard) {
    ProfitCalc* screen = open("");
    ASSERT_NE(screen, nullptr);
    answer(kProfitPath, "{}");
    tapNode(*main->getTopBar()->getRightWidget());
    EXPECT_EQ(openedIds(), std::vector<ZKID>{ZKID_RECHARGE});
}

}  // namespace
}  // namespace tolvar::wealth_testing
