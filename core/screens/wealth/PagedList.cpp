/*
 * Shows trade rows page by page in a scroll view and keeps the page number in step with what has
 * arrived. build must succeed first, as the other methods use view_ untested. A page answer is
 * parsed, compared with the page before, laid out by buildCells and closed by endLoad, which also
 * takes the page number back when no rows were added. Row tags count through the pages, and
 * buildCells relies on them to tell earlier rows from replaced ones.
 */
#include "core/screens/wealth/PagedList.h"

#include <algorithm>
#include <map>

#include "core/app/ZKConst.h"

namespace tolvar {

bool PagedList::build(engine::Node* parent, float top, float height, ZKScrollView::PullListener onPull) {
    view_ = ZKScrollView::create();
    if (view_ == nullptr) return false;
    visibleHeight_ = std::max(0.0f, height);
    view_->setAnchorPoint({0, 1});
    view_->setPosition(0, top);
    view_->setContentSize({SCREEN_W, visibleHeight_});
    view_->setInnerContainerSize({SCREEN_W, visibleHeight_});
    view_->setRefreshVisible(false);
    view_->setBlockBotBounce(false);
    view_->addPullListener(std::move(onPull));
    parent->addChild(view_);
    runningHeight_ = static_cast<int>(visibleHeight_);
    return true;
}

void PagedList::restart() {
    runningHeight_ = static_cast<int>(visibleHeight_);
    pageNo_ = 1;
    pageRecords_.clear();
    previousPage_.clear();
    view_->getInnerContainer()->removeAllChildren();
    view_->setInnerContainerSize({SCREEN_W, visibleHeight_});
    view_->jumpToTop();
}

void PagedList::pageReceived(const rapidjson::Value& body, const std::string& isRedDefault,
                             const TradeRowLook& look) {
    view_->setBlockBotBounce(false);
    std::vector<PageRecord> records = parsePageRecords(body, isRedDefault);
    // A service that answers the next page with the last one again would show every row twice.
    const bool repeated = pageNo_ > 1 && !records.empty() && records == previousPage_;
    // pageRecords_ still holds the last page that was placed, as it is replaced only past this
    // test.
    if (records.empty() || repeated) {
        endLoad(false);
        return;
    }
    pageRecords_ = std::move(records);
    buildCells(look);
    previousPage_ = pageRecords_;
    endLoad(true);
}

void PagedList::pageFailed() {
    endLoad(false);
}

void PagedList::endLoad(bool rowsAdded) {
    if (rowsAdded) {
        // The footer goes under the new rows at once.
        view_->finishLoad(false);
        return;
    }
    // Undoes the step made by nextPage: if page 3 fails, the number returns to 2 and the next step
    // gives 3 again. Page 1 is the floor.
    if (pageNo_ > 1) --pageNo_;
    view_->finishLoad(true);
}

int PagedList::getRowCount() const {
    return static_cast<int>(view_->getInnerContainer()->getChildrenCount());
}

engine::Node* PagedList::getRow(int index) const {
    return view_->getInnerContainer()->getChildByTag(index);
}

void PagedList::buildCells(const TradeRowLook& look) {
    engine::Node* container = view_->getInnerContainer();
    // Page 2 starts at tag 10 and page 3 at 20, so a lower tag marks a row of an earlier page.
    const int firstTag = (pageNo_ - 1) * kPageSize;
    const int rowHeight = static_cast<int>(kRowHeight * SCALE);
    // The rows of earlier pages, highest first; a page asked for again loses its old rows.
    std::map<int, engine::Node*> earlier;
    std::vector<engine::Node*> stale;
    for (engine::Node* row : container->getChildren()) {
        if (row->getTag() < firstTag) {
            earlier.emplace(row->getTag(), row);
        } else {
            stale.push_back(row);
        }
    }
    // Removal waits until the walk over getChildren is done, because it changes the list being
    // walked.
    for (engine::Node* row : stale)
        container->removeChild(row);

    // Top down: the earlier rows, then the new page; a list shorter than the view starts at its top.
    const int count = static_cast<int>(pageRecords_.size());
    const int total = (static_cast<int>(earlier.size()) + count) * rowHeight;
    // y starts at the content's top. With rows 170 high and a view of 1500, three rows total 510,
    // so y starts at 1500 and they land at 1330, 1160 and 990; 13 rows total 2210 and the last
    // lands at 0.
    int y = std::max(total, static_cast<int>(visibleHeight_));
    for (const auto& [tag, row] : earlier) {
        y -= rowHeight;
        row->setPosition(0, static_cast<float>(y));
    }
    for (int i = 0; i < count; ++i) {
        y -= rowHeight;
        engine::Node* row = makeTradeRow(pageRecords_[static_cast<std::size_t>(i)], look);
        // The slot and tag of a row that could not be made stay empty, so later rows keep their
        // index.
        if (row == nullptr) continue;
        row->setPosition(0, static_cast<float>(y));
        container->addChild(row, 0, firstTag + i);
    }
    runningHeight_ = total;
    view_->setInnerContainerSize({SCREEN_W, std::max(static_cast<float>(total), visibleHeight_)});
    view_->rowsChanged();
}

}  // namespace tolvar
