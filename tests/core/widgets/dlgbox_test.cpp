/*
 * Tests how an option dialog looks and how it closes. Each test calls start(), opens the box
 * through open(), sends a tap or the back key through the driver and steps a frame before it reads
 * the outcome. The box's callback adds the reported index to chosen, so that list shows whether an
 * answer came and which one, while main->getDlgBox() tells whether the box is gone.
 */
#include <string>
#include <vector>

#include "core/widgets/ZKDlgBox.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/TextureCache.h"
#include "widget_fixture.h"

namespace tolvar::widget_testing {
namespace {

// 提现 also begins the last caption, so the test taps 赎回, which occurs once however the driver
// compares text.
const std::vector<std::string> kSix = {"全部操作", "充值", "提现", "买入", "赎回", "提现手续费"};

class OptionDialogTest : public WidgetTest {
  protected:
    ZKDlgBox* open(const std::vector<std::string>& options, int selected) {
        ZKDlgBox* box = main->showDlgBox(options, selected);
        EXPECT_NE(box, nullptr);
        if (box != nullptr) box->callback = [this](int index) { chosen.push_back(index); };
        frame();
        return box;
    }

    // Compares texture objects, not names: the row's picture must be a nine-slice sprite holding
    // the very texture the shared cache has under that path.
    static bool shows(const engine::Button& row, const char* picture) {
        const auto* face = dynamic_cast<const engine::NineSliceSprite*>(row.getNormalPicture());
        return face != nullptr && face->getTexture() == engine::TextureCache::shared().find(picture);
    }

    std::vector<int> chosen;
};

TEST_F(OptionDialogTest, SixOptionsTickTheChoiceRoundTheEndsAndReportTheTappedRow) {
    start();
    ZKDlgBox* box = open(kSix, 2);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->getRowCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(box->getRow(i)->getChildByName("tick") != nullptr, i == 2) << i;
    EXPECT_TRUE(shows(*box->getRow(0), "img/msg_top_w.png"));
    EXPECT_TRUE(shows(*box->getRow(3), "img/img_white.png"));
    EXPECT_TRUE(shows(*box->getRow(5), "img/msg_bot_w.png"));
    // Rows touch, the first 280 below the top bar (155 high at this size).
    EXPECT_FLOAT_EQ(box->getRow(0)->getPositionY(), 1920 - 155 - 280);
    // Row i lies i * 120 below row 0, so the last one is at 1485 - 600 = 885.
    EXPECT_FLOAT_EQ(box->getRow(5)->getPositionY(), 1920 - 155 - 280 - 5 * 120);

    ASSERT_TRUE(driver->tapText("赎回").ok());
    frame();
    EXPECT_EQ(chosen, std::vector<int>{4});
    EXPECT_EQ(main->getDlgBox(), nullptr);
    EXPECT_FALSE(driver->hasText("赎回"));
}

TEST_F(OptionDialogTest, ATapOutsideTheRowsDismissesAndNothingReachesTheScreen) {
    start();
    // Two rows high above the screen's button in the middle.
    ASSERT_NE(open({"全部时间", "近一个月"}, 0), nullptr);
    ASSERT_TRUE(driver->tap({CENTER_X, CENTER_Y}).ok());
    frame();
    EXPECT_EQ(chosen, std::vector<int>{ZKDlgBox::kDismissed});
    EXPECT_EQ(main->getDlgBox(), nullptr);
    EXPECT_EQ(screen->taps, 0);
}

TEST_F(OptionDialogTest, TheBackKeyClosesWithoutTheCallback) {
    start();
    // Choice 7 is outside the two rows, yet the box opens; the back key then reports nothing, not
    // even kDismissed.
    ASSERT_NE(open({"全部时间", "近一个月"}, 7), nullptr);
    driver->pressBack();
    frame();
    EXPECT_EQ(main->getDlgBox(), nullptr);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(main->getCurLayer(), screen) << "the screen stays";
}

TEST_F(OptionDialogTest, ASingleOptionUsesTheTopPicturesAndAChoiceOutsideMarksNothing) {
    start();
    ZKDlgBox* box = open({"全部产品"}, 3);
    ASSERT_NE(box, nullptr);
    // A lone row is both first and last, and the top picture wins.
    EXPECT_TRUE(shows(*box->getRow(0), "img/msg_top_w.png"));
    EXPECT_EQ(box->getRow(0)->getChildByName("tick"), nullptr);
    ASSERT_TRUE(driver->tapText("全部产品").ok());
    frame();
    EXPECT_EQ(chosen, std::vector<int>{0});
}

}  // namespace
}  // namespace tolvar::widget_testing
