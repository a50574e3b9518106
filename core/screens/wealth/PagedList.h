#pragma once

#include <vector>

#include <rapidjson/document.h>

#include "core/screens/wealth/TradeRows.h"
#include "core/widgets/ZKScrollView.h"

namespace tolvar {

// A wealth list loaded page by page: the pull-to-load list under a screen's filter bar, the page
// being asked for, and the placement of each page's rows under the rows already shown, newest first.
// Pulling the list past its end reaches the screen's pull listener, which moves to the next page and
// sends it; the screen hands the answer to pageReceived, or calls pageFailed.
//
// A page that brings nothing, fails or repeats the page before it adds no rows, ends the load with
// the list's "加载完成" and leaves the page number where it was, so the next pull asks for the same
// page again. A page asked for again replaces its own rows.
class PagedList {
  public:
    static constexpr int kPageSize = 10;
    static constexpr float kRowHeight = 170;

    // The list, anchored top-left at (0, top), as wide as the screen and `height` high, added to
    // `parent`, with the pull-to-refresh header off. False on failure.
    bool build(engine::Node* parent, float top, float height, ZKScrollView::PullListener onPull);

    // Empties the list and starts again at page 1.
    void restart();
    // The page after the last one asked for.
    void nextPage() { ++pageNo_; }

    // A page answer's body: its rows are placed and the load ends.
    void pageReceived(const rapidjson::Value& body, const std::string& isRedDefault,
                      const TradeRowLook& look);
    // The request failed: the rows stay and the load ends.
    void pageFailed();

    ZKScrollView* getView() const { return view_; }
    int getPageNo() const { return pageNo_; }
    float getVisibleHeight() const { return visibleHeight_; }
    // Rows in the list, by their tag (the index over all pages).
    int getRowCount() const;
    engine::Node* getRow(int index) const;
    const std::vector<PageRecord>& getPageRecords() const { return pageRecords_; }

  private:
    // Places the rows of the page just received below the earlier ones.
    void buildCells(const TradeRowLook& look);
    void endLoad(bool rowsAdded);

    ZKScrollView* view_ = nullptr;
    float visibleHeight_ = 0;
    int runningHeight_ = 0;
    int pageNo_ = 1;
    std::vector<PageRecord> pageRecords_;
    std::vector<PageRecord> previousPage_;
};

}  // namespace tolvar
