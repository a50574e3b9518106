/*
 * Posts 14 notices to the shared board and checks that the newest 12 stay, newest first, while the
 * log also keeps the dropped ones. Revisions are compared with a starting value because the board
 * outlives the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "CapturedLog.h"
#include "host/desktop/NoticeBoard.h"

namespace host {
namespace {

TEST(NoticeBoardTest, KeepsTheLatestNoticesNewestFirstAndLogsEach) {
    testing_support::CapturedLog log;
    NoticeBoard& board = NoticeBoard::shared();
    const auto before = board.revision();
    for (int i = 1; i <= 14; ++i)
        board.post("统计事件：e" + std::to_string(i));
    ASSERT_EQ(board.notices().size(), 12u);
    EXPECT_EQ(board.notices().front(), "统计事件：e14");
    EXPECT_EQ(board.notices().back(), "统计事件：e3");
    EXPECT_EQ(board.revision(), before + 14);
    EXPECT_TRUE(log.contains("desktop host: 统计事件：e1"));
    EXPECT_TRUE(log.contains("desktop host: 统计事件：e14"));
}

}  // namespace
}  // namespace host
