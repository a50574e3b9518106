/*
 * Checks where a paged list comes to rest once its last page is loaded, for the balance and the
 * trade record screens alike. Each test fills one page on opening, pulls for a second, shorter one
 * and then for an empty one, which parks the footer with its final text. Positions are then
 * compared in window coordinates, where y grows upwards, so a row's bottom is its minY and the
 * footer's top its maxY.
 */
#include "core/screens/wealth/MyBalance.h"
#include "core/screens/wealth/TradeRecord.h"
#include "wealth_fixture.h"

namespace tolvar::wealth_testing {
namespace {

// A paged list loaded to its end: `rows` rows over two pages, then a page that brings nothing.
struct ListEnd {
    const char* name;
    ZKID screen;
    const char* pagePath;
    // Has to be larger than PagedList::kPageSize, because the second page is made of the rows
    // beyond it.
    int rows;
};

void PrintTo(const ListEnd& c, std::ostream* os) {
    *os << c.name;
}

class ListEndTest : public WealthTest, public ::testing::WithParamInterface<ListEnd> {
  protected:
    PagedList* open() {
        const ListEnd& c = GetParam();
        boot({c.screen});
        if (::testing::Test::HasFatalFailure()) return nullptr;
        main->pushLayer(c.screen, engine::Value::null(), false);
        driver->pump(0.3);
        // The balance screen also asks for the balance and the card state, so those two are
        // answered before its first page.
        if (c.screen == ZKID_MY_BALANCE) {
            answer("/user/userAccountAvlAmt.bl", R"({"avlAmt":"10.00"})");
            answer("/money/go_recharge.bl", R"({"bindBankCardYn":"Y"})");
        }
        answer(c.pagePath, tradesJson(numberedTrades(PagedList::kPageSize)));
        return list();
    }

    // The two screens are unrelated types that both hold a PagedList, so the cast finds out which
    // one is on top. The pointer is valid as long as that screen lives.
    PagedList* list() const {
        if (auto* balance = dynamic_cast<MyBalance*>(main->getCurLayer())) return &balance->getList();
        if (auto* trades = dynamic_cast<TradeRecord*>(main->getCurLayer())) return &trades->getList();
        return nullptr;
    }

    // Scrolls to the end of the list and pulls past it until the next page is asked for.
    void loadNextPage(const std::string& answerBody) {
        const engine::Vec2 from = driver->designPoint(540, 1300);
        // The finger moves up, which scrolls towards the end. The first drag brings the end into
        // view, and the second pulls past it.
        ASSERT_TRUE(driver->drag(from, from + engine::Vec2(0, 1000 * SCALE), 0.4).ok());
        driver->pump(1);
        ASSERT_TRUE(driver->drag(from, from + engine::Vec2(0, 700 * SCALE), 0.4).ok());
        driver->pump(1);
        answer(GetParam().pagePath, answerBody);
        driver->pump(1);
    }

    // Where the footer's top is, in the window.
    float footerTop() const {
        const engine::Node* background = list()->getView()->getFooter()->getChildByName("background");
        return testing_support::worldRect(*background).maxY();
    }
    engine::Rect rowRect(int index) const { return testing_support::worldRect(*list()->getRow(index)); }
    engine::Rect viewRect() const { return testing_support::worldRect(*list()->getView()); }
};

TEST_P(ListEndTest, AtTheEndTheFooterLiesUnderTheLastRowAndEveryRowCanBeSeenWhole) {
    PagedList* paged = open();
    ASSERT_NE(paged, nullptr);
    const int rows = GetParam().rows;
    // The numbering goes on where the first page stopped, so the amounts of the two pages do not
    // repeat.
    loadNextPage(tradesJson(numberedTrades(rows - PagedList::kPageSize, PagedList::kPageSize + 1)));
    ASSERT_EQ(paged->getRowCount(), rows);
    loadNextPage("[]");
    ASSERT_EQ(paged->getView()->getFooterText()->getString(), "加载完成");

    const engine::Rect last = rowRect(rows - 1);
    // Half a pixel is allowed for rounding in the scaled positions.
    EXPECT_GE(last.minY() + 0.5f, footerTop()) << "the last row's bottom is above the footer's top";
    EXPECT_GT(footerTop(), viewRect().minY()) << "the footer is in view";
    EXPECT_LE(last.maxY(), viewRect().maxY() + 0.5f) << "the last row is seen whole";

    // Back up to the top: the first row is seen whole there.
    const engine::Vec2 from = driver->designPoint(540, 900);
    ASSERT_TRUE(driver->drag(from, from - engine::Vec2(0, 1500 * SCALE), 0.4).ok());
    driver->pump(1);
    EXPECT_NEAR(rowRect(0).maxY(), viewRect().maxY(), 0.5f);
}

TEST_P(ListEndTest, ASmallTouchOnTheLoadedListLeavesItsEndAboveTheFooterAndLoadsNothing) {
    PagedList* paged = open();
    ASSERT_NE(paged, nullptr);
    const int rows = GetParam().rows;
    loadNextPage(tradesJson(numberedTrades(rows - PagedList::kPageSize, PagedList::kPageSize + 1)));
    loadNextPage("[]");
    ASSERT_EQ(paged->getView()->getFooterText()->getString(), "加载完成");
    // Taken before the touches as the reference for both of them, so a small shift that adds up
    // over the two would be noticed too.
    const engine::Rect rested = rowRect(rows - 1);

    // A finger put on the last row and lifted where it was, or a little higher: with the footer
    // parked, neither is a pull.
    for (const float dy : {0.0f, 30.0f}) {
        SCOPED_TRACE(dy);
        const engine::Vec2 at{rested.midX(), rested.midY()};
        ASSERT_TRUE(driver->drag(at, at + engine::Vec2(0, dy * SCALE), 0.2).ok());
        driver->pump(1);
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(driver->requests().empty()) << "no pull: " << driver->requests().front().path;
        EXPECT_FALSE(paged->getView()->isLoading());
        EXPECT_GE(rowRect(rows - 1).minY() + 0.5f, footerTop())
            << "the last row's bottom is above the footer's top";
        EXPECT_NEAR(rowRect(rows - 1).minY(), rested.minY(), 0.5f) << "the end rests where the load left it";
        EXPECT_GT(footerTop(), viewRect().minY()) << "the footer is still in view";
        EXPECT_EQ(paged->getView()->getFooterText()->getString(), "加载完成");
    }
}

// The last argument turns each name into part of the test's name, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lists, ListEndTest,
    ::testing::Values(ListEnd{"BalanceWithElevenMovements", ZKID_MY_BALANCE, kBalanceListPath, 11},
                      ListEnd{"TradeRecordsWithThirteenRecords", ZKID_TRADE_RECORD, kTradeListPath, 13}),
    [](const ::testing::TestParamInfo<ListEnd>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolvar::wealth_testing
