/*
 * Opens the list dialog over a plain screen and checks its size, its tick and the index its
 * callback receives. open() shows the dialog, hooks in a callback that appends to chosen, and runs
 * a frame; the tests then tap, drag or press back and compare chosen with the expected history.
 * Tapping a row or outside the frame reports once and closes the dialog, a drag or a tap on the
 * margin reports nothing, and the back key closes it silently.
 */
#include <string>
#include <vector>

#include "core/widgets/ZKListDlgBox.h"
#include "widget_fixture.h"

namespace tolvar::widget_testing {
namespace {

// Key 0 holds the name the row shows, key 1 a code made from its position: the third name gets
// "code2".
std::vector<engine::IntValueMap> rowsNamed(const std::vector<std::string>& names) {
    std::vector<engine::IntValueMap> rows;
    for (std::size_t i = 0; i < names.size(); ++i)
        rows.push_back({{0, engine::Value(names[i])}, {1, engine::Value("code" + std::to_string(i))}});
    return rows;
}

// Each name carries its own index, so tapping "城市20" must report 20.
std::vector<engine::IntValueMap> numberedRows(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("城市" + std::to_string(i));
    return rowsNamed(names);
}

class ListDialogTest : public WidgetTest {
  protected:
    ZKListDlgBox* open(const std::vector<engine::IntValueMap>& rows, int selected) {
        ZKListDlgBox* box = main->showListDlgBox(rows, selected);
        // An ASSERT cannot be used in a function that returns a value, hence the check that goes
        // on and the null guard below it.
        EXPECT_NE(box, nullptr);
        if (box != nullptr) box->callback = [this](int index) { chosen.push_back(index); };
        frame();
        return box;
    }

    std::vector<int> chosen;
};

TEST_F(ListDialogTest, ThreeRowsFillTheirFrameExactlyTickTheChoiceAndReportTheTappedOne) {
    start();
    ZKListDlgBox* box = open(rowsNamed({"北京市", "天津市", "河北省"}), 2);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->getRowCount(), 3);
    EXPECT_FLOAT_EQ(box->getScrollView()->getContentSize().height, 3 * 120);
    EXPECT_FLOAT_EQ(box->getScrollView()->getContentSize().width, 720);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(box->getRow(i)->getChildByName("tick") != nullptr, i == 2) << i;
    // Top-down: the first row highest.
    EXPECT_GT(testing_support::worldRect(*box->getRow(0)).minY(),
              testing_support::worldRect(*box->getRow(1)).minY());

    ASSERT_TRUE(driver->tapText("天津市").ok());
    frame();
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_EQ(main->getListDlgBox(), nullptr);
    EXPECT_FALSE(driver->hasText("天津市"));
    EXPECT_EQ(screen->taps, 0);
}

TEST_F(ListDialogTest, FortyRowsShowTwoThirdsOfTheScreenAndADragScrollsWithoutChoosing) {
    start();
    ZKListDlgBox* box = open(numberedRows(40), 0);
    ASSERT_NE(box, nullptr);
    // Forty rows of 120 would need 4800, so the height stops at two thirds of 1920, which is 1280.
    EXPECT_FLOAT_EQ(box->getScrollView()->getContentSize().height, 1920.0f * 2 / 3);
    EXPECT_FALSE(box->getScrollView()->getRefreshEnable());
    EXPECT_FALSE(box->getScrollView()->getLoadEnable());
    EXPECT_FALSE(driver->hasText("城市20")) << "below the visible part";

    // y grows upwards, so the finger moves up by 1000 and later rows come into view. Row 20 begins
    // 2400 down the list, beyond the 2280 that 1000 of travel would uncover, so the list has to
    // run on after the release; the pump gives it time.
    ASSERT_TRUE(driver->drag({CENTER_X, CENTER_Y - 400}, {CENTER_X, CENTER_Y + 600}, 0.5).ok());
    driver->pump(2);
    EXPECT_TRUE(chosen.empty()) << "a drag chooses nothing";
    ASSERT_NE(main->getListDlgBox(), nullptr);
    ASSERT_TRUE(driver->hasText("城市20"));
    ASSERT_TRUE(driver->tapText("城市20").ok());
    frame();
    EXPECT_EQ(chosen, std::vector<int>{20});
    EXPECT_EQ(main->getListDlgBox(), nullptr);
}

TEST_F(ListDialogTest, ATapOutsideTheFrameDismissesAndATapOnItsEdgeDoesNothing) {
    start();
    ZKListDlgBox* box = open(rowsNamed({"北京市", "天津市"}), 0);
    ASSERT_NE(box, nullptr);
    // The frame's margin: 35 wide around the rows, here just above the first one.
    const engine::Rect rows = testing_support::worldRect(*box->getScrollView());
    ASSERT_TRUE(driver->tap({CENTER_X, rows.maxY() + 10}).ok());
    frame();
    EXPECT_TRUE(chosen.empty());
    ASSERT_EQ(main->getListDlgBox(), box);

    ASSERT_TRUE(driver->tap({CENTER_X, 200}).ok());
    frame();
    // Dismissal comes through the same callback as a choice, so a caller has to test for
    // kDismissed before using the value as a row index.
    EXPECT_EQ(chosen, std::vector<int>{ZKListDlgBox::kDismissed});
    EXPECT_EQ(main->getListDlgBox(), nullptr);
    EXPECT_EQ(screen->taps, 0);
}

TEST_F(ListDialogTest, TheBackKeyClosesWithoutTheCallbackAndAChoiceOutsideMarksNothing) {
    start();
    // Index 5 is past the two rows; it is not moved to the nearest row.
    ZKListDlgBox* box = open(rowsNamed({"北京市", "天津市"}), 5);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getRow(0)->getChildByName("tick"), nullptr);
    EXPECT_EQ(box->getRow(1)->getChildByName("tick"), nullptr);
    driver->pressBack();
    frame();
    EXPECT_EQ(main->getListDlgBox(), nullptr);
    EXPECT_TRUE(chosen.empty());
    // The back key is used up by the dialog and does not also leave the screen.
    EXPECT_EQ(main->getCurLayer(), screen);
}

}  // namespace
}  // namespace tolvar::widget_testing
