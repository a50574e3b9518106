/*
 * Lays out a framed, scrolling column of rows and reports a tap by the tag of the touched widget.
 * The frame is sized to the visible part of the list, and the scroll view inside it holds the rows
 * at their full height. btnTouched calls the callback, then removes the dialog and shows the edit
 * boxes again, provided the navigator still holds this dialog.
 */
#include "core/widgets/ZKListDlgBox.h"

#include <algorithm>
#include <new>

#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/bridge/ZKUtils.h"
#include "core/widgets/OptionDialogParts.h"
#include "engine/scene/NineSliceSprite.h"

namespace tolvar {
namespace {

constexpr float kRowHeight = 120;
constexpr float kMargin = 35;
constexpr std::uint8_t kDimming = 20;

}  // namespace

ZKListDlgBox* ZKListDlgBox::create(const std::vector<engine::IntValueMap>& rows, const int& selected) {
    auto* box = new (std::nothrow) ZKListDlgBox();
    if (box == nullptr) return nullptr;
    if (!box->initListDlgBox(rows, selected)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool ZKListDlgBox::initListDlgBox(const std::vector<engine::IntValueMap>& rows, const int& selected) {
    if (!engine::ColorLayer::init(engine::Rgba(0, 0, 0, kDimming), {SCREEN_W, SCREEN_H})) return false;
    selected_ = selected;
    const auto touched = [this](engine::Widget* sender, engine::TouchPhase type) {
        btnTouched(sender, type);
    };

    if (!addDismissArea(*this, kDismissed, touched)) return false;

    const float s = SCALE;
    const float rowHeight = kRowHeight * s;
    const float listHeight = static_cast<float>(rows.size()) * rowHeight;
    const float rowWidth = 2 * SCREEN_W / 3;
    // On a screen of 1080 by 1920 with SCALE 1 the limit is 1280. Five rows need 600 and are all
    // in view; twelve need 1440, so 160 of it has to be scrolled to. With no rows the height is 0
    // and the frame is just its margin.
    const float visibleHeight = std::min(2 * SCREEN_H / 3, listHeight);
    const float margin = kMargin * s;

    // The frame takes the taps between the list's edge and its own, so they do not dismiss.
    engine::Button* frame = engine::Button::create("img/imgr_white.png", "img/imgr_white.png");
    if (frame == nullptr) return false;
    frame->setNineSlice(true);
    // The margin is the total for both sides: the scroll view is centred in the frame, so half of
    // the 35 units shows at each edge.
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
    // The top depends on the inner height, so the jump has to come after both sizes are set.
    scrollView_->jumpToTop();
    frame->addChild(scrollView_, 1);

    engine::Node* container = scrollView_->getInnerContainer();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::Button* row = engine::Button::create("img/img_white.png", "img/img_gray.png");
        if (row == nullptr) return false;
        row->setNineSlice(true);
        row->setContentSize({rowWidth, rowHeight});
        row->setAnchorPoint({0.5f, 0});
        // Heights count up from the bottom of the container while rows are listed from the top.
        // With five rows of 120, row 0 starts at 480 and row 4 at 0.
        row->setPosition(rowWidth / 2, listHeight - static_cast<float>(i + 1) * rowHeight);
        row->setTag(static_cast<int>(i));
        row->onTouch(touched);
        // A row without key 0 is shown with empty text and not left out, so the tags still match
        // the positions in the caller's vector.
        const auto text = rows[i].find(0);
        const std::string shown = text == rows[i].end() ? std::string() : text->second.asString();
        if (!decorateOptionRow(*row, shown, static_cast<int>(i) == selected, i + 1 == rows.size()))
            return false;
        container->addChild(row, 1);
        rows_.push_back(row);
    }
    // Told once, after the last row is in the container.
    scrollView_->rowsChanged();
    return swallowTouchesUnder(*this);
}

engine::Button* ZKListDlgBox::getRow(int index) const {
    // Negative values, kDismissed and kFrameTag among them, give null here before the cast to an
    // unsigned position.
    if (index < 0 || index >= getRowCount()) return nullptr;
    return rows_[static_cast<std::size_t>(index)];
}

void ZKListDlgBox::btnTouched(engine::Widget* sender, engine::TouchPhase type) {
    if (type != engine::TouchPhase::Ended || sender == nullptr) return;
    // The callback may open another list in this slot; this one lives until the tap is handled.
    const engine::Retained<engine::Node> keep(this);
    // The tag is fetched before the callback, which may remove this list and its rows.
    const int index = sender->getTag();
    if (callback) callback(index);
    ZKMain* main = ZKManager::getInstance()->getZKMain();
    // If the callback has opened another list, that one stays and the edit boxes are not brought
    // back while it is up.
    if (main != nullptr && main->getListDlgBox() == this) {
        main->removeListDlgBox();
        ZKUtils::showAllEditBoxes();
    }
}

}  // namespace tolvar
