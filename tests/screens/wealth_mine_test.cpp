/*
 * Drives the wealth overview screen from outside, through taps and canned answers to its account
 * request, and reads the result from its labels, its row marks, the layers opened and the values
 * kept in ZKDATA. A test opens the screen, which sends one request at once, then answers that
 * request and checks what changed. A further answer needs a call to updateServerData first,
 * because that is what sends the next request. ZKDATA holds what the user has already seen, and
 * the marks come from comparing it with each new answer. Tests that loop over several boots
 * rebuild the fixture by hand between rounds.
 */
#include "core/screens/wealth/ZKMine.h"
#include "core/widgets/ZKMsgBox.h"
#include "wealth_fixture.h"

namespace tolvar::wealth_testing {
namespace {

class MineTest : public WealthTest {
  protected:
    // The default identity number is not empty, so the user counts as verified unless a test
    // passes "". Clearing `opened` after the tab tap leaves the list to what the test itself
    // opens. The result is null when another layer ended up in front, so callers assert on it
    // before using it.
    ZKMine* openMine(const std::string& idCard = "110101199001011237", engine::Size window = {1080, 1920}) {
        boot({ZKID_MINE}, idCard, window);
        tapWealthTab();
        opened.clear();
        return mine();
    }
    ZKMine* mine() const { return dynamic_cast<ZKMine*>(main->getCurLayer()); }

    static bool marked(const ZKDButton* row) { return row->getChildByName(ZKMine::kMarkName) != nullptr; }
    // Counts the children by name instead of asking for one by name, since a lookup that returns a
    // single child could not tell one mark from two.
    static int marks(const ZKDButton* row) {
        int count = 0;
        for (const engine::Node* child : row->getChildren())
            count += child->getName() == ZKMine::kMarkName ? 1 : 0;
        return count;
    }
};

TEST_F(MineTest, TheWealthTabOpensTheOverviewWhichShowsTheFiguresAsReceived) {
    ZKMine* screen = openMine();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(main->getCurLayerID(), ZKID_MINE);
    EXPECT_EQ(main->getBotBar()->getCurBtn(), 1);
    EXPECT_EQ(host->umengEvents().back(), "c_1_0_0_menu_wealth");
    const auto requests = driver->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kAccountInfoPath);
    EXPECT_EQ(requests[0].parameter("userName"), "TV3k9d2x7q1m");
    EXPECT_EQ(requests[0].parameter("mobileNo"), "13800138000");
    // The request is still unanswered here, so these are the texts the screen starts with: zero
    // for the profit and nothing for the card, not the unbound text.
    EXPECT_EQ(screen->getProfitLabel()->getString(), "0.00");
    EXPECT_EQ(screen->getCardLabel()->getString(), "");

    AccountFigures figures;
    // The thousands comma and the single decimal would both be lost if the screen parsed the
    // amount and printed it again, so an unchanged label shows that the text is passed through.
    figures.avlAmt = "1,500.5";
    answer(kAccountInfoPath, accountJson(figures));
    EXPECT_EQ(screen->getBalanceLabel()->getString(), "1,500.5") << "no reformatting";
    EXPECT_EQ(screen->getProfitLabel()->getString(), "128.36");
    EXPECT_EQ(screen->getInvestingLabel()->getString(), "20000.00");
    EXPECT_EQ(screen->getYesterdayLabel()->getString(), "4.11");
    EXPECT_EQ(screen->getExperienceLabel()->getString(), "500.00");
    EXPECT_EQ(screen->getCardLabel()->getString(), "未绑定");
    for (const char* text : {"我的财富", "累计收益 （元）", "*包括到期后可收取的部分", "昨日收益（元）",
                             "在投资金（元）", "账户余额", "体验金", "交易记录", "我的银行卡", "充值"}) {
        EXPECT_TRUE(driver->hasText(text)) << text;
    }
}

// One comparison between what the user has seen and what the service now says. The `seen` members
// and `transFlag` go into ZKDATA, while `avlAmt` and `redAmt` go into the answer. The last two
// members say which rows must then carry a mark.
struct MarkCase {
    const char* name;
    bool transFlag;
    std::string seenBalance, avlAmt;
    std::string seenExperience, redAmt;
    bool tradeMark, experienceMark;
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << c.name;
}

class MineMarkTest : public MineTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(MineMarkTest, MarksShowWhatChangedSinceTheUserLastLooked) {
    const MarkCase& c = GetParam();
    ZKMine* screen = openMine();
    ASSERT_NE(screen, nullptr);
    // The seen values are stored before the answer is delivered, because the marks are decided
    // when it arrives.
    ZKDATA::setTransFlag(c.transFlag);
    ZKDATA::setAvlAmt(c.seenBalance);
    ZKDATA::setExpValue(c.seenExperience);
    AccountFigures figures;
    figures.avlAmt = c.avlAmt;
    figures.redAmt = c.redAmt;
    answer(kAccountInfoPath, accountJson(figures));
    EXPECT_EQ(marked(screen->getTradeRow()), c.tradeMark);
    EXPECT_EQ(marked(screen->getExperienceRow()), c.experienceMark);
}

// The trade row is marked by either of two causes: a balance that differs from the seen one, even
// a lower one (100.00 seen, 90.00 received), or the flag alone with equal balances. The experience
// row depends on its own amount only, so 0.00 seen against 200.00 received marks that row and
// leaves the trade row bare.
INSTANTIATE_TEST_SUITE_P(
    Cases, MineMarkTest,
    ::testing::Values(MarkCase{"nothing new", false, "100.00", "100.00", "0.00", "0.00", false, false},
                      MarkCase{"a new balance", false, "100.00", "90.00", "0.00", "0.00", true, false},
                      MarkCase{"a trade recorded", true, "100.00", "100.00", "0.00", "0.00", true, false},
                      MarkCase{"new experience money", false, "100.00", "100.00", "0.00", "200.00", false,
                               true},
                      MarkCase{"both", true, "1.00", "2.00", "500.00", "700.00", true, true}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "a new
        // balance" becomes "a_new_balance". The names must also stay different from each other
        // after the replacement.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(MineTest, OpeningTheTradeRecordsMarksTheBalanceSeenAndTheNextAnswerDropsTheMark) {
    ZKMine* screen = openMine();
    ASSERT_NE(screen, nullptr);
    ZKDATA::setTransFlag(true);
    answer(kAccountInfoPath, accountJson({}));
    // A second answer arrives while both rows are still marked, which is the situation where a
    // mark could be added on top of the old one.
    screen->updateServerData();
    answer(kAccountInfoPath, accountJson({}));
    EXPECT_EQ(marks(screen->getTradeRow()), 1) << "never two marks";
    EXPECT_EQ(marks(screen->getExperienceRow()), 1);

    // Opening a row is what counts as having looked. The tap on the trade row stores the shown
    // balance, 1500.00, and lowers the flag. The tap on the experience row stores 500.00.
    tapNode(*screen->getTradeRow());
    EXPECT_EQ(openedIds(), std::vector<ZKID>{ZKID_TRADE_RECORD});
    EXPECT_EQ(ZKDATA::getAvlAmt(), "1500.00");
    EXPECT_FALSE(ZKDATA::getTransFlag());
    tapNode(*screen->getExperienceRow());
    EXPECT_EQ(ZKDATA::getExpValue(), "500.00");

    // The figures are the same as before, but now they equal the stored ones and the flag is down,
    // so neither row has a reason for a mark.
    screen->updateServerData();
    answer(kAccountInfoPath, accountJson({}));
    EXPECT_FALSE(marked(screen->getTradeRow()));
    EXPECT_FALSE(marked(screen->getExperienceRow()));
}

TEST_F(MineTest, EveryRowOpensItsScreenWithItsEvent) {
    ZKMine* screen = openMine();
    ASSERT_NE(screen, nullptr);
    answer(kAccountInfoPath, accountJson({}));
    // A row is found by its tag, so the table does not depend on the texts or places of the rows.
    struct Row {
        int tag;
        ZKID target;
        const char* event;  // "" for none
    };
    const Row rows[] = {{ZKMine::kTagHeader, ZKID_PROFIT_CALC, "c_1_0_0_wealth_total"},
                        {ZKMine::kTagInvested, ZKID_INVESTED_MONEY, "c_1_0_0_wealth_current"},
                        {ZKMine::kTagBalance, ZKID_MY_BALANCE, "c_1_0_0_wealth_remain"},
                        {ZKMine::kTagTrades, ZKID_TRADE_RECORD, "c_1_0_0_wealth_deal"},
                        {ZKMine::kTagExperience, ZKID_EXP_MONEY, ""},
                        {ZKMine::kTagCard, ZKID_MY_CARD, "c_1_0_0_wealth_card"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        opened.clear();
        // The count is taken before the tap because the last event alone cannot show that a row
        // reported nothing: the experience row would still find the event of the row before it.
        const std::size_t eventsBefore = host->umengEvents().size();
        tapNode(*screen->getTouchable(row.tag));
        EXPECT_EQ(openedIds(), std::vector<ZKID>{row.target});
        const auto events = host->umengEvents();
        if (std::string(row.event).empty()) {
            EXPECT_EQ(events.size(), eventsBefore);
        } else {
            ASSERT_EQ(events.size(), eventsBefore + 1);
            EXPECT_EQ(events.back(), row.event);
        }
        // The overview is still the current layer after each tap, so the loop can go on to the
        // next row without a way back.
        EXPECT_EQ(main->getCurLayerID(), ZKID_MINE);
    }
    // This line of text sits among rows that can be tapped, so the tap is made and must open
    // nothing.
    opened.clear();
    tapText("昨日收益（元）");
    EXPECT_TRUE(opened.empty()) << "yesterday's income is not a way anywhere";
}

TEST_F(MineTest, RechargeNeedsAVerifiedIdentity) {
    // The cases cover a user with an identity, who goes straight to the recharge screen, and a
    // user without one, who sees a prompt and either accepts or closes it. An empty `opens` means
    // the tap on recharge led nowhere.
    struct Case {
        const char* name;
        std::string idCard;
        const char* press;  // in the prompt; "" when none shows
        std::vector<ZKID> opens;
    };
    const Case cases[] = {{"verified", "110101199001011237", "", {ZKID_RECHARGE}},
                          {"prompt confirmed", "", "立即认证", {ZKID_ID_CARD}},
                          {"prompt closed", "", "close", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZKMine* screen = openMine(c.idCard);
        ASSERT_NE(screen, nullptr);
        answer(kAccountInfoPath, accountJson({}));
        tapText("充值");
        // Held as a std::string so that the comparison with "close" below looks at the characters
        // and not at two pointers.
        const std::string press = c.press;
        if (press.empty()) {
            EXPECT_EQ(main->getMsgBox(), nullptr);
        } else {
            ZKMsgBox* box = main->getMsgBox();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->getKind(), MSG_ICON);
            // The expected text holds the line breaks too, so moving a break in the prompt fails
            // the test just as a changed word does.
            EXPECT_EQ(
                msgBoxText(),
                "为了保障您的权益，Tolvar需要对您的身\n份进行认证，在您完成身份认证后才可以进\n行投资理财~");
            EXPECT_TRUE(driver->hasText("身份验证"));
            EXPECT_EQ(host->umengEvents().back(), "p_1_0_0_tips_id");
            // "close" is a key word of the table and not a text on the screen; it selects the
            // cross, which is found by its tag. Any other value is the caption to tap.
            if (press == "close") {
                const engine::Node* cross = box->getChildByTag(ZKMsgBox::kCancelCode);
                ASSERT_NE(cross, nullptr);
                tapNode(*cross);
                EXPECT_EQ(main->getMsgBox(), nullptr);
            } else {
                tapText(press);
            }
        }
        driver->pumpFrames(1);
        EXPECT_EQ(openedIds(), c.opens);
        EXPECT_EQ(main->getCurLayerID(), ZKID_MINE);
        EXPECT_TRUE(driver->finish().ok());
        // GoogleTest runs SetUp and TearDown once per test, so the loop runs them itself to start
        // each case from a new fixture. The order leaves the fixture set up at the end of a round,
        // which pairs with the TearDown GoogleTest makes after the test.
        TearDown();
        SetUp();
    }
}

TEST_F(MineTest, TheCardLabelSaysUnboundForAnythingButYAndClearsOnceACardIsBound) {
    struct Case {
        std::string answerMember;  // the whole member text, or "" for none
        std::string shown;
        bool stored;  // the stored card state afterwards
    };
    // One answer after another, as the overview is entered again and again: a card bound
    // meanwhile clears what an earlier answer said.
    const Case cases[] = {{R"("bindBankCardYn":"N")", "未绑定", false}, {R"("bindBankCardYn":"Y")", "", true},
                          {R"("bindBankCardYn":"y")", "未绑定", false}, {R"("bindBankCardYn":"Y")", "", true},
                          {R"("bindBankCardYn":1)", "未绑定", true},    {"", "未绑定", true}};
    ZKMine* screen = openMine();
    ASSERT_NE(screen, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answerMember);
        // The closing brace is left off so that the member can be appended. With an empty member
        // the body closes directly after `redAmt` and is still valid JSON.
        std::string body = R"({"avlAmt":"1.00","redAmt":"0.00")";
        if (!c.answerMember.empty()) body += "," + c.answerMember;
        // The first row answers the request sent on opening; each later row has to ask again
        // first. The address comparison works because `c` is a reference into the array.
        if (&c != &cases[0]) screen->updateServerData();
        answer(kAccountInfoPath, body + "}");
        EXPECT_EQ(screen->getCardLabel()->getString(), c.shown);
        EXPECT_EQ(ZKDATA::didBindBankCard(), c.stored);
    }
}

TEST_F(MineTest, MembersOfTheWrongTypeOrMissingLeaveTheirFiguresAlone) {
    ZKMine* screen = openMine();
    ASSERT_NE(screen, nullptr);
    answer(kAccountInfoPath, accountJson({}));
    // A good answer has filled the labels by now, so a figure that were reset or overwritten would
    // show. The next answer has a number, a null, an array and an object where strings belong, and
    // no member at all for the money invested.
    screen->updateServerData();
    answer(kAccountInfoPath, R"({"avlAmt":12.5,"accuAmt":null,"yestdayIncome":["1"],"redAmt":{"a":1}})");
    EXPECT_EQ(screen->getBalanceLabel()->getString(), "1500.00");
    EXPECT_EQ(screen->getProfitLabel()->getString(), "128.36");
    EXPECT_EQ(screen->getInvestingLabel()->getString(), "20000.00");
    EXPECT_EQ(screen->getYesterdayLabel()->getString(), "4.11");
    EXPECT_EQ(screen->getExperienceLabel()->getString(), "500.00");
    EXPECT_TRUE(marked(screen->getExperienceRow())) << "the mark stays as the last good answer set it";

    screen->updateServerData();
    // Two failures of the whole answer follow: valid JSON that is an array instead of an object,
    // and a connection that fails. Both must leave the last good balance and keep the screen in
    // front.
    answer(kAccountInfoPath, "[1,2]");
    screen->updateServerData();
    ASSERT_TRUE(driver->fail(kAccountInfoPath, "connection refused").ok());
    driver->pumpFrames(2);
    EXPECT_EQ(screen->getBalanceLabel()->getString(), "1500.00");
    EXPECT_EQ(main->getCurLayerID(), ZKID_MINE);
}

TEST_F(MineTest, TheOverviewHangsUnderTheTopBarOnATallScreenAndScrollsOnAShortOne) {
    // The page is 1565 high. A window of 1920 leaves 1920 - 155 - 165 = 1600 between the bars, so
    // the page fits whole and its bottom lies at 200, pushed up against the top bar. A window of
    // 1800 leaves 1480, so the view shrinks to that and stands on the bottom bar at 165.
    struct Case {
        engine::Size window;
        float viewHeight;  // design pixels
        float viewBottom;
    };
    // The space between the bars is the window's design height less 155 and 165.
    for (const Case& c : {Case{{1080, 1920}, 1565, 1920 - 155 - 1565}, Case{{1080, 1800}, 1480, 165}}) {
        SCOPED_TRACE(c.window.height);
        ZKMine* screen = openMine("110101199001011237", c.window);
        ASSERT_NE(screen, nullptr);
        EXPECT_FLOAT_EQ(screen->getPage()->getContentSize().height, c.viewHeight);
        EXPECT_FLOAT_EQ(screen->getPage()->getPositionY(), c.viewBottom);
        // The inner height stays 1565 in both windows. In the short one that is 85 more than the
        // view shows, and this difference is what scrolls.
        EXPECT_FLOAT_EQ(screen->getPage()->getInnerContainerSize().height, 1565);
        answer(kAccountInfoPath, accountJson({}));
        EXPECT_TRUE(driver->finish().ok());
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace tolvar::wealth_testing
