/*
 * Checks the two screens that show a user's investments: one card per term with totals above, and
 * the separate holdings of a single term. A test boots the app, pushes a screen, which then
 * requests its data, and answers with JSON built here or written inline. It then reads label
 * texts, card positions and the screens the navigator was asked for. Screens not named in boot()
 * are noted but not made, so the screen under test stays on top after a tap that opens something.
 */
#include "core/screens/wealth/InvestDetail.h"
#include "core/screens/wealth/InvestedMoney.h"
#include "core/widgets/ZKMsgBox.h"
#include "engine/scene/Label.h"
#include "wealth_fixture.h"

namespace tolvar::wealth_testing {
namespace {

constexpr const char* kGroupsPath = "/user/investing_money.bl";
constexpr const char* kHoldingsPath = "/user/investing_info.bl";

// The label texts among a node's children, in their order.
std::vector<std::string> textsOf(const engine::Node* node) {
    // Direct children alone are looked at, and those that are not labels are skipped, so text
    // nested deeper, such as a button's caption, does not turn up here.
    std::vector<std::string> texts;
    for (const engine::Node* child : node->getChildren())
        if (const auto* label = dynamic_cast<const engine::Label*>(child))
            texts.push_back(label->getString());
    return texts;
}

bool shows(const engine::Node* node, const std::string& text) {
    const auto texts = textsOf(node);
    // The whole label has to match; a part of a longer text does not count.
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// One holding as the service lists it; members left empty are left out of the answer.
struct Holding {
    // The defaults describe a holding that can be redeemed and has its contract ready, so a test
    // changes just the member it is about.
    std::string creditId = "CR1001";
    std::string investAmt = "10000.00";
    std::string redAmt = "0.00";
    std::string incomeAmt = "147.95";
    std::string buyDate = "2026-11-20";
    std::string surplusDays = "59";
    std::string redeemDes = "STATUS01";
    std::string canRedeem = "Y";
    std::string contractUrl = "http://127.0.0.1/agreement/contract.html";
    std::string hasContract = "Y";
};

std::string holdingsJson(const std::vector<Holding>& holdings) {
    std::string json = "[";
    for (const Holding& h : holdings) {
        // More than the opening bracket means a holding was already written, so a comma is due.
        if (json.size() > 1) json += ",";
        json += "{";
        const std::pair<const char*, std::string> members[] = {
            {"creditId", h.creditId},       {"period", "90"},
            {"investAmt", h.investAmt},     {"originAmt", "10000.00"},
            {"redAmt", h.redAmt},           {"incomeAmt", h.incomeAmt},
            {"lossIncomeAmt", "96.58"},     {"minIncomeAmt", "31.56"},
            {"maxIncomeAmt", "38.69"},      {"buyDate", h.buyDate},
            {"surplusDays", h.surplusDays}, {"redeemDes", h.redeemDes},
            {"canRedeem", h.canRedeem},     {"contractUrl", h.contractUrl},
            {"hasContract", h.hasContract}};
        // The flag drops after a member is really written, not after the first one looked at. With
        // an empty creditId the object starts with "period" and gets no stray comma.
        bool first = true;
        for (const auto& [name, value] : members) {
            if (value.empty()) continue;
            json += std::string(first ? "" : ",") + "\"" + name + "\":\"" + value + "\"";
            first = false;
        }
        json += "}";
    }
    return json + "]";
}

class InvestedMoneyTest : public WealthTest {
  protected:
    InvestedMoney* open() {
        boot({ZKID_INVESTED_MONEY});
        // A failed ASSERT inside boot() returns from boot() alone, so the failure has to be
        // noticed here before the navigator is used.
        if (::testing::Test::HasFatalFailure()) return nullptr;
        main->pushLayer(ZKID_INVESTED_MONEY, engine::Value::null(), false);
        driver->pump(0.3);
        // Forgets the push of the screen itself, so that `opened` holds just what the test's own
        // taps lead to. The request for the groups is still unanswered at this point.
        opened.clear();
        return dynamic_cast<InvestedMoney*>(main->getCurLayer());
    }
};

TEST_F(InvestedMoneyTest, GroupsMakeOneCardEachAndTotalsWithTwoDecimals) {
    InvestedMoney* screen = open();
    ASSERT_NE(screen, nullptr);
    const auto requests = driver->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kGroupsPath);
    EXPECT_EQ(requests[0].parameter("userName"), "TV3k9d2x7q1m");
    EXPECT_EQ(requests[0].parameter("mobileNo"), "13800138000");
    answer(
        kGroupsPath,
        R"([{"period":"30","investAmt":"1000","originAmt":"1000","incomeAmt":"4.5","redAmt":"0"},)"
        R"({"period":"90","investAmt":"10500.25","originAmt":"10000.00","incomeAmt":"155.34","redAmt":"500.25"}])");
    // The totals add up both groups: 1000 + 10500.25 = 11500.25 held, 0 + 500.25 = 500.25
    // experience money and 4.5 + 155.34 = 159.84 income. They get two decimals, whereas the cards
    // keep "1000" and "4.5" as sent.
    EXPECT_EQ(screen->getHoldingTotal()->getString(), "11500.25");
    EXPECT_EQ(screen->getExperienceTotal()->getString(), "500.25");
    EXPECT_EQ(screen->getIncomeTotal()->getString(), "159.84");
    ASSERT_NE(screen->getCard(1), nullptr);
    // An index past the last card gives null, which is how these tests count cards.
    EXPECT_EQ(screen->getCard(2), nullptr);
    EXPECT_EQ(textsOf(screen->getCard(0)),
              (std::vector<std::string>{"30天", "投资期", "持有金额 ( 元 )", "1000", "体验金额 ( 元 )", "0",
                                        "预期收益 ( 元 )", "4.5"}))
        << "amounts on cards as received";
    EXPECT_TRUE(driver->hasText("到期会自动赎回到账户余额"));
    // The first card sits right under the totals, the second under it.
    EXPECT_GT(screen->getCard(0)->getPositionY(), screen->getCard(1)->getPositionY());

    tapNode(*screen->getCard(0));
    // The detail screen is not made here, so the request to open it is just noted. Its argument is
    // a map with the term under key 1, the same shape the detail tests below push by hand.
    ASSERT_EQ(openedIds(), std::vector<ZKID>{ZKID_INVEST_DETAIL});
    ASSERT_EQ(opened[0].arg.type(), engine::Value::Type::IntKeyMap);
    EXPECT_EQ(opened[0].arg.asIntKeyMap().at(1).asString(), "30");
}

TEST_F(InvestedMoneyTest, NoGroupsAFailureOrAnotherBodyShowZeroTotalsAndNoCard) {
    struct Case {
        const char* name;
        bool fails;
        std::string body;
    };
    // The object case is a valid group that is not wrapped in an array, and it counts as no groups
    // at all.
    const Case cases[] = {
        {"empty array", false, "[]"}, {"object", false, R"({"period":"30"})"}, {"failed", true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InvestedMoney* screen = open();
        ASSERT_NE(screen, nullptr);
        if (c.fails) {
            ASSERT_TRUE(driver->fail(kGroupsPath, "unreachable").ok());
            driver->pump(0.5);
        } else {
            answer(kGroupsPath, c.body);
        }
        EXPECT_EQ(screen->getCard(0), nullptr);
        for (engine::Label* total :
             {screen->getHoldingTotal(), screen->getExperienceTotal(), screen->getIncomeTotal()}) {
            ASSERT_NE(total, nullptr);
            EXPECT_EQ(total->getString(), "0.00");
        }
        EXPECT_TRUE(driver->hasText("总持有金额 ( 元 )"));
        EXPECT_TRUE(driver->hasText("到期会自动赎回到账户余额"));
        // Even without cards the scrolled content is at least as high as the area below the top
        // bar.
        EXPECT_GE(screen->getList()->getInnerContainerSize().height, SCREEN_H - TOP_H);
        TearDown();
        SetUp();
    }
}

TEST_F(InvestedMoneyTest, MissingOrMistypedMembersTakeTheirDefaults) {
    InvestedMoney* screen = open();
    ASSERT_NE(screen, nullptr);
    // Numbers are not converted: a period of 90 leaves the bare "天", and an investAmt of 1000
    // becomes "0.00" because it is not a string. The entries 7 and "x" are not objects, yet they
    // still count as groups.
    answer(kGroupsPath, R"([{"period":90,"investAmt":1000,"redAmt":null,"incomeAmt":["1"]},7,"x"])");
    ASSERT_EQ(screen->getGroups().size(), 3u);
    EXPECT_EQ(textsOf(screen->getCard(0)),
              (std::vector<std::string>{"天", "投资期", "持有金额 ( 元 )", "0.00", "体验金额 ( 元 )", "0.00",
                                        "预期收益 ( 元 )", "0.00"}));
    EXPECT_EQ(screen->getHoldingTotal()->getString(), "0.00");
}

TEST_F(InvestedMoneyTest, AGroupWithoutATermOpensNoDetail) {
    // The detail screen can be made in this test, so opening it by mistake would change the
    // current layer and send a request; both are checked at the end.
    boot({ZKID_INVESTED_MONEY, ZKID_INVEST_DETAIL});
    main->pushLayer(ZKID_INVESTED_MONEY, engine::Value::null(), false);
    driver->pump(0.3);
    auto* screen = dynamic_cast<InvestedMoney*>(main->getCurLayer());
    ASSERT_NE(screen, nullptr);
    answer(kGroupsPath, R"([{"period":"","investAmt":"1000"}])");
    ASSERT_NE(screen->getCard(0), nullptr);
    tapNode(*screen->getCard(0));
    driver->pump(0.5);
    EXPECT_EQ(main->getCurLayerID(), ZKID_INVESTED_MONEY);
    EXPECT_TRUE(driver->requests().empty()) << "no holdings are asked for an empty term";
}

class InvestDetailTest : public WealthTest {
  protected:
    InvestDetail* open(const std::vector<Holding>& holdings) {
        boot({ZKID_INVEST_DETAIL});
        if (::testing::Test::HasFatalFailure()) return nullptr;
        // Entering with a term sends the request for its holdings, which is why the answer follows
        // the push.
        main->pushLayer(ZKID_INVEST_DETAIL, engine::IntValueMap{{1, engine::Value("90")}}, false);
        driver->pump(0.5);
        answer(kHoldingsPath, holdingsJson(holdings));
        opened.clear();
        return screen();
    }
    // Looked up afresh on each call, because the navigator may have replaced the layer. It gives
    // null while another kind of screen is on top.
    InvestDetail* screen() const { return dynamic_cast<InvestDetail*>(main->getCurLayer()); }

    // Taps the visible part of a card, left of where its actions show.
    void tapCard(int index) {
        // A card that has slid open starts left of the window. Counting from the visible edge
        // keeps the tap inside: with minX at -300 the tap lands at x = 100 and not at -200.
        const engine::Rect rect = testing_support::worldRect(*screen()->getCard(index));
        const auto tapped = driver->tap({std::max(rect.minX(), 0.0f) + 100, rect.midY()});
        ASSERT_TRUE(tapped.ok()) << tapped.message();
        driver->pump(0.5);
    }
    float xOf(int index) const { return screen()->getCard(index)->getPositionX(); }
};

TEST_F(InvestDetailTest, AskedForTheTermEveryTimeItEntersWithOneCardAHolding) {
    boot({ZKID_INVEST_DETAIL, ZKID_INVESTED_MONEY});
    main->pushLayer(ZKID_INVEST_DETAIL, engine::IntValueMap{{1, engine::Value("90")}}, false);
    driver->pump(0.5);
    auto requests = driver->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kHoldingsPath);
    EXPECT_EQ(requests[0].parameter("period"), "90");
    EXPECT_EQ(requests[0].parameter("userName"), "TV3k9d2x7q1m");
    Holding second;
    second.buyDate = "2026-12-01";
    second.surplusDays = "78";
    answer(kHoldingsPath, holdingsJson({Holding{}, second}));
    ASSERT_NE(screen()->getCard(1), nullptr);
    EXPECT_EQ(textsOf(screen()->getCard(0)),
              (std::vector<std::string>{"2026-11-20", "购入", "日", "59", "剩余", "持有金额 ( 元 )",
                                        "10000.00", "体验金额 ( 元 )", "0.00", "预期收益 ( 元 )", "147.95"}));
    EXPECT_GT(screen()->getCard(0)->getPositionY(), screen()->getCard(1)->getPositionY());

    // Covered by another screen and revealed: the list is emptied and asked for again.
    main->pushLayer(ZKID_INVESTED_MONEY, engine::Value::null(), false);
    driver->pump(0.5);
    // The covering screen sent a request of its own. Answering it leaves the renewed holdings
    // request as the single one waiting after the pop.
    answer(kGroupsPath, "[]");
    ASSERT_EQ(main->getCurLayerID(), ZKID_INVESTED_MONEY);
    main->popLayer(engine::Value::null(), true);
    driver->pump(0.5);
    ASSERT_NE(screen(), nullptr);
    // The old cards are already gone before the new answer arrives, so outdated holdings are not
    // shown in the meantime.
    EXPECT_EQ(screen()->getCard(0), nullptr);
    requests = driver->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kHoldingsPath);
    answer(kHoldingsPath, "[]");
}

TEST_F(InvestDetailTest, ATapSlidesACardOpenAnotherClosesItAndAgainClosesIt) {
    ASSERT_NE(open({Holding{}, Holding{}}), nullptr);
    // The slide is given in design pixels and scaled to the window; it is negative because the
    // card moves left. A closed card sits at 0.
    const float open = -InvestDetail::kSlide * SCALE;
    tapCard(0);
    EXPECT_FLOAT_EQ(xOf(0), open);
    EXPECT_TRUE(driver->hasText("赎回"));
    const auto* redeem =
        dynamic_cast<engine::Button*>(screen()->getCard(0)->getChildByName(InvestDetail::kRedeemName));
    ASSERT_NE(redeem, nullptr);
    EXPECT_EQ(redeem->getNormalPicture()->getColor(), COLOR_RED) << "the action is drawn in its colour";
    tapCard(1);
    // At most one of the two cards is open: sliding the second one out brings the first back to 0.
    EXPECT_FLOAT_EQ(xOf(0), 0);
    EXPECT_FLOAT_EQ(xOf(1), open);
    tapCard(1);
    EXPECT_FLOAT_EQ(xOf(1), 0);
    EXPECT_TRUE(opened.empty());
}

TEST_F(InvestDetailTest, AHoldingBeingRedeemedSaysSoAndDoesNotSlide) {
    Holding redeeming;
    redeeming.redeemDes = "STATUS02";
    ASSERT_NE(open({redeeming}), nullptr);
    // With STATUS02 the words for a running redemption take the place of the remaining days, and
    // the card has no actions to slide out to.
    EXPECT_TRUE(shows(screen()->getCard(0), "赎回中"));
    EXPECT_FALSE(shows(screen()->getCard(0), "剩余"));
    tapCard(0);
    EXPECT_FLOAT_EQ(xOf(0), 0);
}

TEST_F(InvestDetailTest, RedeemOpensTheRedemptionWithTheHoldingsFigures) {
    Holding missing;
    // An empty string makes holdingsJson leave the member out, so this tests a missing flag and
    // not an empty one.
    missing.canRedeem = "";
    ASSERT_NE(open({missing}), nullptr);
    tapCard(0);
    tapText("赎回");
    EXPECT_EQ(host->umengEvents().back(), "c_1_0_0_wealth_current_redeem");
    ASSERT_EQ(openedIds(), std::vector<ZKID>{ZKID_RECOVER}) << "a missing canRedeem counts as Y";
    const auto& figures = opened[0].arg.asIntKeyMap();
    // The seven figures, then the term the redemption looks its holding up by.
    const std::vector<std::string> expected = {"CR1001", "10000.00", "96.58", "31.56",
                                               "38.69",  "10000.00", "0.00",  "90"};
    // Stops on a wrong count, since at() below would throw for a missing key. The keys start at 1
    // and the vector at 0, hence the shift by one.
    ASSERT_EQ(figures.size(), expected.size());
    for (int key = 1; key <= 8; ++key)
        EXPECT_EQ(figures.at(key).asString(), expected[static_cast<std::size_t>(key - 1)]) << key;
}

TEST_F(InvestDetailTest, AHoldingWithoutACreditIdOpensNoRedemption) {
    // The redemption screen can be made here, so staying on the detail screen shows that it was
    // turned away for want of a credit id, not for want of a factory.
    boot({ZKID_INVEST_DETAIL, ZKID_RECOVER});
    main->pushLayer(ZKID_INVEST_DETAIL, engine::IntValueMap{{1, engine::Value("90")}}, false);
    driver->pump(0.5);
    Holding anonymous;
    anonymous.creditId = "";
    answer(kHoldingsPath, holdingsJson({anonymous}));
    ASSERT_NE(screen(), nullptr);
    tapCard(0);
    tapText("赎回");
    driver->pump(0.5);
    EXPECT_EQ(main->getCurLayerID(), ZKID_INVEST_DETAIL);
}

TEST_F(InvestDetailTest, AHoldingTooYoungToRedeemShowsTheThirtyDayNotice) {
    Holding young;
    young.canRedeem = "N";
    ASSERT_NE(open({young}), nullptr);
    tapCard(0);
    tapText("赎回");
    EXPECT_EQ(msgBoxText(), "购买时间不足30天，无法赎回。");
    EXPECT_TRUE(opened.empty());
}

TEST_F(InvestDetailTest, TheContractOpensOnlyWithAnAddressAndTheServicesYes) {
    struct Case {
        const char* name;
        std::string url, has;
        bool opens;
    };
    // Address and flag are both needed. A missing hasContract counts as no, the reverse of
    // canRedeem, whose absence counts as yes.
    const Case cases[] = {{"both", "http://127.0.0.1/c.html", "Y", true},
                          {"no address", "", "Y", false},
                          {"not ready", "http://127.0.0.1/c.html", "N", false},
                          {"missing flag", "http://127.0.0.1/c.html", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Holding h;
        h.contractUrl = c.url;
        h.hasContract = c.has;
        ASSERT_NE(open({h}), nullptr);
        tapCard(0);
        tapText("查看合同");
        if (c.opens) {
            ASSERT_EQ(openedIds(), std::vector<ZKID>{ZKID_WEB});
            const auto& page = opened[0].arg.asIntKeyMap();
            // The web screen takes its title under key 11 and the address under key 1.
            EXPECT_EQ(page.at(11).asString(), "债权转让协议");
            EXPECT_EQ(page.at(1).asString(), c.url);
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_TRUE(driver->hasText("请稍后查看"));
        }
        TearDown();
        SetUp();
    }
}

TEST_F(InvestDetailTest, MistypedMembersTakeTheirDefaultsAndNoHoldingsLeaveTheListEmpty) {
    boot({ZKID_INVEST_DETAIL});
    main->pushLayer(ZKID_INVEST_DETAIL, engine::IntValueMap{{1, engine::Value("90")}}, false);
    driver->pump(0.5);
    // Text falls back to empty, the days to "0" and amounts to "0.00". A null redeemDes does not
    // count as a running redemption, so the remaining days are still shown.
    answer(kHoldingsPath, R"([{"investAmt":12,"surplusDays":false,"redeemDes":null,"buyDate":{}}])");
    ASSERT_NE(screen()->getCard(0), nullptr);
    EXPECT_EQ(textsOf(screen()->getCard(0)),
              (std::vector<std::string>{"", "购入", "日", "0", "剩余", "持有金额 ( 元 )", "0.00",
                                        "体验金额 ( 元 )", "0.00", "预期收益 ( 元 )", "0.00"}));
    TearDown();
    SetUp();
    ASSERT_NE(open({}), nullptr);
    EXPECT_EQ(screen()->getCard(0), nullptr);
}

// The factory is allowed to make this screen, so it is the missing term that keeps the home screen
// on top and no request from going out.
TEST_F(InvestDetailTest, WithoutATermTheScreenIsNotMade) {
    boot({ZKID_INVEST_DETAIL});
    main->pushLayer(ZKID_INVEST_DETAIL, engine::Value::null(), false);
    driver->pump(0.5);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_TRUE(driver->requests().empty());
}

}  // namespace
}  // namespace tolvar::wealth_testing
