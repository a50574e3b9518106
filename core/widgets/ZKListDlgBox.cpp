/*
 * Puts a list of rows into a scroll view inside a centred frame, and takes the dialog away again
 * through main. The frame is sized from the row count first, because the scroll view is placed by
 * the frame's content size. The rows then go into the view's inner container, and the touch
 * blocker comes last.
 */
#include "core/widgets/ZKListDlgBox.h"

#include <algorithm>

#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/widgets/OptionDialogParts.h"
#include "engine/scene/NineSliceSprite.h"

namespace tolvar {
namespace {

constexpr float kRowHeight = 120;
constexpr float kMargin = 35;

}  // namespace

ZKListDlgBox* ZKListDlgBox::create(const std::vector<engine::IntValueMap>& rows, const int& selected) {
    return engine::createInitialized<ZKListDlgBox>(rows, selected);
}

bool ZKListDlgBox::init(const std::vector<engine::IntValueMap>& rows, const int& selected) {
    if (!initOptionDialog(selected, kDismissed)) return false;

    const float s = SCALE;
    const float rowHeight = kRowHeight * s;
    const float listHeight = static_cast<float>(rows.size()) * rowHeight;
    const float rowWidth = 2 * SCREEN_W / 3;
    // On a screen 1920 high at scale 1, 5 rows need 600 and show whole, while 20 rows need 2400
    // and are cut to 1280.
    const float visibleHeight = std::min(2 * SCREEN_H / 3, listHeight);
    const float margin = kMargin * s;

    // The frame takes the taps between the list's edge and its own, so they do not dismiss.
    engine::Button* frame = engine::Button::create("img/imgr_white.png", "img/imgr_white.png");
    if (frame == nullptr) return false;
    frame->setNineSlice(true);
    frame->setContentSize({rowWidth + margin, visibleHeight + margin});
    frame->setPosition(CENTER_X, CENTER_Y);
    frame->setTag(kFrameTag);
    addChild(frame, 1);

    scrollView_ = ZKScrollView::create();
    if (scrollView_ == nullptr) return false;
    scrollView_->setRefreshEnable(false);
    scrollView_->setLoadEnable(false);
    scrollView_->setAnchorPoint({0.5f, 0.5f});
    scrollView_->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
    scrollView_->setContentSize({rowWidth, visibleHeight});
    scrollView_->setInnerContainerSize({rowWidth, listHeight});
    scrollView_->jumpToTop();
    frame->addChild(scrollView_, 1);

    engine::Node* container = scrollView_->getInnerContainer();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto text = rows[i].find(0);
        // A row without key 0 still appears, with an empty text, so the indexes keep matching the
        // caller's list.
        const std::string shown = text == rows[i].end() ? std::string() : text->second.asString();
        engine::Button* row = addRow(*container, "img/img_white.png", "img/img_gray.png",
                                     {rowWidth, rowHeight}, shown, i, rows.size());
        if (row == nullptr) return false;
        row->setAnchorPoint({0.5f, 0});
        // Rows are anchored at their bottom and y grows upwards: three rows of 120 get 240, 120
        // and 0.
        row->setPosition(rowWidth / 2, listHeight - static_cast<float>(i + 1) * rowHeight);
    }
    // By itself the view notices only a changed row count or container height, not a row that was
    // moved, so it is told once all rows are in place.
    scrollView_->rowsChanged();
    return swallowTouchesUnder(*this);
}

void ZKListDlgBox::leave(ZKMain& main) {
    if (main.getListDlgBox() != this) return;
    main.removeListDlgBox();
    ZKUtils::showAllEditBoxes();
}

}  // namespace tolvar
