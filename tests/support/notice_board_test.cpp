/*
 * Checks how the notice board keeps and merges what is posted, and how the strip breaks a notice
 * into lines. The board is one shared object that outlives each test, so the tests compare
 * revisions with a starting value and look only at the front of the list, or post enough to fill
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "DriverSettingsForTests.h"
#include "host/desktop/NoticeBoard.h"
#include "host/desktop/NoticeStrip.h"

namespace host {
namespace {

TEST(NoticeBoardTest, KeepsTheLatestNoticesNewestFirstAndLogsEach) {
    testing_support::CapturedLog log;
    NoticeBoard& board = NoticeBoard::shared();
    const auto before = board.revision();
    for (int i = 1; i <= 14; ++i)
        board.post("统计事件：e" + std::to_string(i));
    // Fourteen posts against a limit of 12: e1 and e2 fall off the old end, leaving e14 down to
    // e3.
    ASSERT_EQ(board.notices().size(), 12u);
    EXPECT_EQ(board.notices().front(), "统计事件：e14");
    EXPECT_EQ(board.notices().back(), "统计事件：e3");
    // The revision counts each post, including those whose notices have since dropped out.
    EXPECT_EQ(board.revision(), before + 14);
    EXPECT_TRUE(log.contains("desktop host: 统计事件：e1"));
    EXPECT_TRUE(log.contains("desktop host: 统计事件：e14"));
}

TEST(NoticeBoardTest, ARepeatedNoticeMovesUpWithItsCountInsteadOfASecondLine) {
    testing_support::CapturedLog log;
    NoticeBoard& board = NoticeBoard::shared();
    for (const char* text :
         {"统计事件：home", "统计事件：wealth", "统计事件：home", "拨打电话：4000", "统计事件：home"})
        board.post(text);
    ASSERT_GE(board.notices().size(), 3u);
    // The third post of home moves it to the front with its count; the other two keep their order
    // behind it.
    EXPECT_EQ(board.notices()[0], "统计事件：home ×3");
    EXPECT_EQ(board.notices()[1], "拨打电话：4000");
    EXPECT_EQ(board.notices()[2], "统计事件：wealth");
    // The counted line replaces the plain one, so no entry without a count may remain.
    EXPECT_EQ(std::count(board.notices().begin(), board.notices().end(), "统计事件：home"), 0);
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "desktop host: 统计事件：home"), 3)
        << "the log keeps every one";
}

TEST(NoticeStripTest, LinesBreakBetweenWordsNeverInsideAnOrderNumber) {
    testing_support::AppDriver driver(testing_support::settingsForTest());
    const NoticeStrip strip(nullptr, 960);
    const std::string order = "TV20270102153012345678";
    const std::string notice = "支付订单 " + order + "，金额 100.00";
    for (const int width : {300, 324, 420}) {  // strips the number fits in
        SCOPED_TRACE(width);
        const std::vector<std::string> lines = strip.wrap(notice, width);
        ASSERT_GE(lines.size(), 1u);
        int holding = 0;
        for (const std::string& line : lines) {
            if (line.find(order) != std::string::npos) ++holding;
            // No line ends or starts with a piece of the number.
            EXPECT_TRUE(line.find(order) != std::string::npos || line.find("TV2027") == std::string::npos)
                << line;
            // Prefix test for the number's tail: a line that begins with 5678 would mean the
            // number was cut.
            EXPECT_NE(line.rfind("5678", 0), 0u) << line;
        }
        EXPECT_EQ(holding, 1);
    }
}

}  // namespace
}  // namespace host
