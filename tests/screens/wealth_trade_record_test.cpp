/*
 * Drives the trade record screen in a booted app: a case opens it, answers its list request with
 * made-up trades, then checks the rows, the footer and what is asked for next. Pages move only
 * when a request is answered, so the order is pull or choose, look at the pending request, answer,
 * look at the rows. The helpers fetch the screen from the layer stack at each call and therefore
 * work only while it is the current layer. Rows are counted from the top but placed by height
 * above the bottom of the scrolled area.
 */
#include "core/screens/wealth/TradeRecord.h"
#include "core/widgets/ZKDlgBox.h"
#include "engine/scene/Label.h"
#include "wealth_fixture.h"

namespace tolvar::wealth_testing {
namespace {

// At 1080x1920 the list stands under the top bar (155) and the filter bar (200).
constexpr float kListHeight = 1920 - 155 - 200;
// Height of one row. Ten rows take 1700 and so overflow the list height of 1565, which is why a
// full first page can be pulled and a page of three cannot fill the view.
constexpr float kRow = 170;

// Adds to the wealth fixture the ways to open, scroll, read and filter this one list.
class TradeRecordTest : public WealthTest {
  protected:
    TradeRecord* open(const std::vector<Trade>& firstPage) {
        boot({ZKID_TRADE_RECORD});
        if (::testing::Test::HasFatalFailure()) return nullptr;
        // The flag is raised by hand so that finding it lowered after the pump shows that opening
        // the screen clears it.
        ZKDATA::setTransFlag(true);
        main->pushLayer(ZKID_TRADE_RECORD, engine::Value::null(), false);
        driver->pump(0.3);
        EXPECT_FALSE(ZKDATA::getTransFlag());
        answer(kTradeListPath, tradesJson(firstPage));
        return screen();
    }
    TradeRecord* screen() const { return dynamic_cast<TradeRecord*>(main->getCurLayer()); }
    // Needs the record screen on top: screen() gives null for another layer, and this dereferences
    // it.
    PagedList& list() const { return screen()->getList(); }

    // Pulls the list up by `design` pixels from low in the list and lets it settle.
    void pull(float design = 900) {
        // Starts inside the list, which spans 355 to 1920 from the top. Adding to y moves the
        // finger up the screen, and SCALE turns design pixels into the engine's units.
        const engine::Vec2 from = driver->designPoint(540, 1700);
        ASSERT_TRUE(driver->drag(from, from + engine::Vec2(0, design * SCALE), 0.4).ok());
        driver->pump(1);
    }

    // The amount label of row `index` (the second label a row holds).
    std::vector<std::string> rowTexts(int index) const {
        std::vector<std::string> texts;
        // A missing row gives no texts rather than a crash; the labels come in child order, which
        // the cases rely on when they index the result.
        const engine::Node* row = list().getRow(index);
        if (row == nullptr) return texts;
        for (const engine::Node* child : row->getChildren())
            if (const auto* label = dynamic_cast<const engine::Label*>(child))
                texts.push_back(label->getString());
        return texts;
    }
    const engine::Label* amountLabel(int index) const {
        const engine::Node* row = list().getRow(index);
        int seen = 0;
        // The counter moves only for labels, because the test of `label` comes first; other
        // children, such as the "exp" mark, do not shift which label is second. The row must
        // exist.
        for (const engine::Node* child : row->getChildren())
            if (const auto* label = dynamic_cast<const engine::Label*>(child); label && seen++ == 1)
                return label;
        return nullptr;
    }
    float rowBottom(int index) const { return list().getRow(index)->getPositionY(); }

    // `segmentText` is what the segment shows at this moment, so after a choice the next call must
    // name that choice. The dialog has to open on the first tap and close on the second.
    void choose(const std::string& segmentText, const std::string& option) {
        tapText(segmentText);
        ASSERT_NE(main->getDlgBox(), nullptr);
        tapText(option);
        EXPECT_EQ(main->getDlgBox(), nullptr);
    }
};

TEST_F(TradeRecordTest, TheFirstPageIsAskedForWhileBuildingAndAShortPageStartsAtTheTop) {
    // Opened by hand instead of through open(), which would answer the request before its
    // parameters could be read.
    boot({ZKID_TRADE_RECORD});
    main->pushLayer(ZKID_TRADE_RECORD, engine::Value::null(), false);
    driver->pump(0.3);
    const auto requests = driver->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kTradeListPath);
    EXPECT_EQ(requests[0].parameter("userName"), "TV3k9d2x7q1m");
    EXPECT_EQ(requests[0].parameter("mobileNo"), "13800138000");
    EXPECT_EQ(requests[0].parameter("pageNo"), "1");
    EXPECT_EQ(requests[0].parameter("pageSize"), "10");
    // Filters left at "all" are not sent at all, not even as empty values.
    for (const char* absent : {"operType", "prod", "recent"})
        EXPECT_FALSE(requests[0].parameters.contains(absent)) << absent;
    answer(kTradeListPath, tradesJson(numberedTrades(3)));
    ASSERT_EQ(list().getRowCount(), 3);
    // Three rows take 510 of 1565, so they hang from the top: row 0 stands at 1565 - 170 = 1395
    // and row 2 at 1565 - 510 = 1055. The scrolled area does not shrink below the view.
    EXPECT_FLOAT_EQ(rowBottom(0), kListHeight - kRow);
    EXPECT_FLOAT_EQ(rowBottom(2), kListHeight - 3 * kRow);
    EXPECT_FLOAT_EQ(list().getView()->getInnerContainerSize().height, kListHeight);
    EXPECT_TRUE(driver->hasText("-1.00"));
    EXPECT_TRUE(list().getView()->isTouchEnabled());
}

TEST_F(TradeRecordTest, NoTradesLeaveTheListEmpty) {
    ASSERT_NE(open({}), nullptr);
    EXPECT_EQ(list().getRowCount(), 0);
    EXPECT_EQ(list().getView()->getFooterText()->getString(), "加载完成");
}

TEST_F(TradeRecordTest, PagesLoadBelowTheRowsShownUntilOneBringsNothing) {
    ASSERT_NE(open(numberedTrades(10, 1)), nullptr);
    // Ten rows exceed the view by 135, so a pull of 900 goes well past the end.
    pull();
    auto requests = driver->requests();
    ASSERT_EQ(requests.size(), 1u) << "a pull past the end asks for the next page";
    EXPECT_EQ(requests[0].parameter("pageNo"), "2");
    answer(kTradeListPath, tradesJson(numberedTrades(10, 11)));
    ASSERT_EQ(list().getRowCount(), 20);
    // With 20 rows the scrolled area is 3400 high: row 0 moves up to 19 * 170 = 3230 and row 19
    // stands at 0. Rows already shown must be placed again when a page arrives.
    for (int i = 0; i < 20; ++i)
        EXPECT_FLOAT_EQ(rowBottom(i), (19 - i) * kRow) << "row " << i;
    EXPECT_FLOAT_EQ(list().getView()->getInnerContainerSize().height, 20 * kRow);
    // Row 10 is the first of the second page, whose trades are numbered from 11.
    EXPECT_EQ(amountLabel(10)->getString(), "-11.00");

    // The list can now scroll by 3400 - 1565 = 1835, more than one pull of 1500, hence a second
    // pull to get past the end. Together they must still cause only one request.
    pull(1500);
    pull();
    ASSERT_EQ(driver->requests().size(), 1u);
    EXPECT_EQ(driver->requests()[0].parameter("pageNo"), "3");
    answer(kTradeListPath, "[]");
    EXPECT_EQ(list().getRowCount(), 20);
    EXPECT_EQ(list().getView()->getFooterText()->getString(), "加载完成");
    EXPECT_TRUE(list().getView()->isTouchEnabled());
}

TEST_F(TradeRecordTest, ARepeatedOrFailedPageAddsNoRowsAndTheSamePageIsAskedForAgain) {
    ASSERT_NE(open(numberedTrades(10, 1)), nullptr);
    pull();
    // The second page repeats the first. It counts as bringing nothing new, so the page number
    // stays at 2 for the next pull.
    answer(kTradeListPath, tradesJson(numberedTrades(10, 1)));
    EXPECT_EQ(list().getRowCount(), 10) << "the same rows again are not shown twice";
    EXPECT_TRUE(list().getView()->isTouchEnabled());

    pull();
    ASSERT_EQ(driver->requests().size(), 1u);
    EXPECT_EQ(driver->requests()[0].parameter("pageNo"), "2");
    ASSERT_TRUE(driver->fail(kTradeListPath, "connection reset").ok());
    driver->pumpFrames(2);
    ASSERT_NE(main->getMsgBox(), nullptr) << "the failure is reported";
    // The notice is closed before the list is pulled again.
    tapText("确定");
    EXPECT_EQ(list().getRowCount(), 10);
    EXPECT_TRUE(list().getView()->isTouchEnabled());

    pull();
    ASSERT_EQ(driver->requests().size(), 1u);
    EXPECT_EQ(driver->requests()[0].parameter("pageNo"), "2");
    // Two attempts at page 2 have failed to add rows; the third brings four new ones, 10 + 4 = 14.
    answer(kTradeListPath, tradesJson(numberedTrades(4, 11)));
    EXPECT_EQ(list().getRowCount(), 14);
}

TEST_F(TradeRecordTest, RowsShowTheirTextsAsReceivedWithColoursMarksAndStatus) {
    std::vector<Trade> trades(5);
    trades[0].amount = "+500.00";
    trades[0].type = "充值";
    trades[1].amount = "-1,000.5";
    trades[1].isRed = "Y";
    trades[2].amount = "300.00";
    trades[2].status = "处理中";
    trades[3].isRed = "y";
    ASSERT_NE(open(trades), nullptr);
    EXPECT_EQ(rowTexts(0), (std::vector<std::string>{"充值", "+500.00", "2026-12-20 10:00:00", "交易成功"}));
    EXPECT_EQ(rowTexts(2)[3], "处理中");
    // The first character picks the colour: "+" gives green, while "-" and a plain digit give red.
    EXPECT_EQ(amountLabel(0)->getColor(), COLOR_GREEN);
    EXPECT_EQ(amountLabel(1)->getColor(), COLOR_RED);
    EXPECT_EQ(amountLabel(2)->getColor(), COLOR_RED) << "a digit first is not a gain";
    EXPECT_EQ(amountLabel(1)->getString(), "-1,000.5");
    // Only the capital "Y" of row 1 brings the mark; the small "y" of row 3 does not.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list().getRow(i)->getChildByName("exp") != nullptr, i == 1) << i;
    const engine::Node* mark = list().getRow(1)->getChildByName("exp");
    EXPECT_NEAR(mark->getBoundingBox().maxX(), amountLabel(1)->getBoundingBox().minX() - 20, 0.5);
}

TEST_F(TradeRecordTest, MembersOfAnotherTypeReadAsEmpty) {
    ASSERT_NE(open({}), nullptr);
    // The empty first page moved nothing on; a filter starts again at page 1.
    choose("全部时间", "近一个月");
    // The number, the boolean and the null each stand where a text is expected. The texts become
    // empty, the flag becomes "N", and a missing status reads as a success.
    answer(kTradeListPath, R"([{"tradeType":5,"tradeAmt":"+1.00","isRed":true},"junk",{"tradeTime":null}])");
    ASSERT_EQ(list().getRowCount(), 2) << "the element that is not an object is left out";
    EXPECT_EQ(rowTexts(0), (std::vector<std::string>{"", "+1.00", "", "交易成功"}));
    EXPECT_EQ(list().getRow(0)->getChildByName("exp"), nullptr);
    EXPECT_EQ(list().getPageRecords()[0].at("isRed"), "N");
}

TEST_F(TradeRecordTest, FiltersSendTheirValuesAndStartAgainWithAnEmptyList) {
    // The product list is shared data, emptied before the screen opens and filled only afterwards,
    // so the product choices must be read when the dialog opens.
    ZKDATA::getInvestInfo().clear();
    ASSERT_NE(open(numberedTrades(10)), nullptr);
    struct Step {
        const char* segment;
        const char* option;
        const char* parameter;
        const char* value;  // "" when the parameter is left out
    };
    // Products as the home screen keeps them, the term under key 100.
    ZKDATA::getInvestInfo() = {engine::Value(engine::IntValueMap{{100, engine::Value("30")}}),
                               engine::Value(engine::IntValueMap{{100, engine::Value("90")}})};
    // The steps form a chain: each names the text the step before left on that segment. Every
    // filter ends on its "all" option before the next is touched, so one parameter at a time is in
    // play.
    const Step steps[] = {{"全部操作", "赎回", "operType", "R"},  {"赎回", "买入", "operType", "B"},
                          {"买入", "全部操作", "operType", ""},   {"全部时间", "近一年", "recent", "12"},
                          {"近一年", "近三个月", "recent", "3"},  {"近三个月", "全部时间", "recent", ""},
                          {"全部产品", "90天产品", "prod", "90"}, {"90天产品", "全部产品", "prod", ""}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.segment) + " -> " + step.option);
        choose(step.segment, step.option);
        // Checked before the answer is given; the answer then holds two trades, so old rows that
        // survived would show in the count.
        EXPECT_EQ(list().getRowCount(), 0) << "the old rows are dropped at once";
        const auto requests = driver->requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].parameter("pageNo"), "1");
        if (std::string(step.value).empty()) {
            EXPECT_FALSE(requests[0].parameters.contains(step.parameter));
        } else {
            EXPECT_EQ(requests[0].parameter(step.parameter), step.value);
        }
        EXPECT_TRUE(driver->hasText(step.option)) << "the segment shows the choice";
        answer(kTradeListPath, tradesJson(numberedTrades(2)));
        EXPECT_EQ(list().getRowCount(), 2);
    }
}

TEST_F(TradeRecordTest, TheProductDialogListsTheLoadedTermsAndADismissalChangesNothing) {
    struct Case {
        std::vector<std::string> terms;
        std::vector<std::string> options;
    };
    // Without products only the "all" option is offered; a term of "30" adds "30天产品" after it.
    const Case cases[] = {{{}, {"全部产品"}}, {{"30", "180"}, {"全部产品", "30天产品", "180天产品"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.size());
        ASSERT_NE(open(numberedTrades(3)), nullptr);
        ZKDATA::getInvestInfo().clear();
        for (const std::string& term : c.terms)
            ZKDATA::getInvestInfo().push_back(engine::Value(engine::IntValueMap{{100, engine::Value(term)}}));
        tapText("全部产品");
        ZKDlgBox* box = main->getDlgBox();
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->getRowCount(), static_cast<int>(c.options.size()));
        for (std::size_t i = 0; i < c.options.size(); ++i)
            EXPECT_TRUE(driver->hasText(c.options[i])) << c.options[i];
        EXPECT_EQ(box->getSelected(), 0);
        // A tap low on the screen closes the dialog without choosing.
        ASSERT_TRUE(driver->tap(driver->designPoint(540, 1850)).ok());
        driver->pumpFrames(1);
        EXPECT_EQ(main->getDlgBox(), nullptr);
        EXPECT_TRUE(driver->requests().empty()) << "a dismissal asks for nothing";
        EXPECT_EQ(list().getRowCount(), 3);
        EXPECT_TRUE(screen()->getSegment(TradeRecord::kTagProduct)->isSelected())
            << "the tapped one stays lit";
        // open() boots the app, so each case needs a fresh fixture. The last SetUp() is matched by
        // the TearDown() the test framework runs itself.
        EXPECT_TRUE(driver->finish().ok());
        TearDown();
        SetUp();
    }
}

// The filters of a screen sliding away no longer answer: a dialog opened then would call back
// into the screen after it is gone.
TEST_F(TradeRecordTest, ALeavingScreenOpensNoFilterDialog) {
    open(numberedTrades(3));
    driver->pressBack();
    driver->pumpFrames(2);
    // Makes sure the tap below falls within the slide; after it the screen would be gone and the
    // test would prove nothing.
    ASSERT_TRUE(main->isTransitioning());
    driver->tapText("全部操作");
    driver->pump(0.5);
    EXPECT_NE(main->getCurLayerID(), ZKID_TRADE_RECORD);
    EXPECT_EQ(main->getDlgBox(), nullptr);
    answer("/dyh/invest_money.bl", "[]");
}

}  // namespace
}  // namespace tolvar::wealth_testing
