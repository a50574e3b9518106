#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

#include "engine/base/Retained.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"

namespace tolvar {

// The vertical list of the app: the engine's scroll view with two indicator strips. The refresh
// header follows the content's top edge when the list is pulled down, the load-more footer its bottom
// edge when it is pulled up past the end. A pull past the threshold, once released, keeps its strip in
// view, locks the list against touches and reports a pull event; the screen ends that state with
// finishRefresh or finishLoad, and must always do so.
//
// Both strips are children of the view itself (not of the content), each with the named children
// "background", "waitor" and "text". Rows go into getInnerContainer(); rows wholly out of view are
// hidden, so long lists cost no more to draw than short ones (the rows' visibility is the list's:
// a row moved inside the content is announced with rowsChanged).
class ZKScrollView : public engine::ScrollView {
  public:
    // What the pull listener receives.
    enum PullEvent : int {
        PULL_REFRESH = 0,
        PULL_LOAD = 1,
    };
    using PullListener = std::function<void(int event)>;

    // Design pixels a strip must be pulled into view before a release starts it.
    static constexpr float kPullDistance = 150;
    // A drag that starts with less of the footer in view than this puts it back to its pull look.
    static constexpr float kFooterResetDistance = 40;
    static constexpr float kScrollSeconds = 0.45f;
    // Every bounce starts this many times slower than the engine's.
    static constexpr float kBounceSlowDown = 1.5f;
    // A fling past an edge slows down this much more on every step.
    static constexpr float kPastEdgeSlowDown = 1.1f;

    static constexpr const char* kPullRefreshText = "立即释放刷新";
    static constexpr const char* kRefreshingText = "正在加载";
    static constexpr const char* kPullLoadText = "向上划动加载更多";
    static constexpr const char* kLoadedText = "加载完成";
    static constexpr const char* kLoadFailedText = "加载失败";
    static constexpr const char* kNoMoreText = "没有更多";

    // Bounce on, both strips built and both features on, no listener; null when a picture or the font
    // is missing.
    static ZKScrollView* create();
    bool init() override;

    // Installs the listener only while load is enabled; call it right after create.
    void addPullListener(PullListener listener);
    bool hasPullListener() const { return static_cast<bool>(listener_); }

    void setRefreshEnable(bool enabled) { refreshEnabled_ = enabled; }
    bool getRefreshEnable() const { return refreshEnabled_; }
    // Off, the footer leaves the view and no longer follows the content; a parked one too, and the
    // list's end comes back down to the view's bottom.
    void setLoadEnable(bool enabled);
    bool getLoadEnable() const { return loadEnabled_; }
    void setRefreshVisible(bool visible) { refreshEnabled_ = visible; }
    void setLoadVisible(bool visible) { setLoadEnable(visible); }
    // Blocked, the content cannot be pulled up past its end at all (so no load can start); not
    // blocked, up to a third of the view's height.
    void setBlockBotBounce(bool block);
    bool isBotBounceBlocked() const { return blockBotBounce_; }

    // Ends a refresh: the header back to its pull look and out of view (scrolled to the top over
    // kScrollSeconds when `animated`), touches back.
    void finishRefresh(bool animated);
    // Ends a load, touches back. `loaded` true: the footer shows kLoadedText and the list scrolls to
    // its end, with the footer in view under the last row; false: kLoadFailedText, and the footer
    // goes out of view at once (the rows of a new page take its place).
    void finishLoad(bool loaded);
    // The footer says kNoMoreText and loses its spinner; later loads still start and report, but
    // leave the footer as it is.
    void setNoLoad();
    bool isNoLoad() const { return noMore_; }
    // Puts the content's bottom-left corner at (0, y) at once.
    void jumpToDestY(float y);
    // Rows were added, removed or moved inside the content: which are in view is worked out afresh.
    // A change of the number of rows or of the content's height is noticed without it.
    void rowsChanged();

    bool isRefreshing() const { return refreshing_; }
    bool isLoading() const { return loading_; }
    float getRefreshThreshold() const { return refreshThreshold_; }
    float getLoadThreshold() const { return loadThreshold_; }
    engine::Node* getHeader() const { return header_; }
    engine::Node* getFooter() const { return footer_; }
    // The strip's caption; its spinner, null once setNoLoad removed the footer's.
    engine::Label* getHeaderText() const { return headerText_; }
    engine::Label* getFooterText() const { return footerText_; }
    engine::Sprite* getHeaderSpinner() const { return headerSpinner_; }
    engine::Sprite* getFooterSpinner() const { return footerSpinner_; }

  protected:
    void onSizeChanged() override;
    void onDragStep(float dy) override;
    void onRelease() override;
    void onBounceStart(bool afterFling) override;
    float bounceStartSpeed(float distance) const override;
    void onBounceStep(float dy) override;
    void onFlingStep(float dy) override;
    void onInnerContainerMoved() override;

  private:
    // One strip with its background, spinner and caption; false when a part cannot be made.
    bool buildStrip(engine::Node*& strip, engine::Sprite*& spinner, engine::Label*& text,
                    const char* caption);
    void layoutStrips();
    void placeFooterSpinnerForPull();
    // The strips follow the content's edges, each only while the other feature is not running.
    void followContent();
    // The lowest content in the container's space (its height when empty), and the room a parked
    // footer needs under it: as much of the strip as a pull reveals, less what is already free.
    float lowestContent();
    float endRoom();
    void unparkFooter();
    // A release or a bounce after a fling with enough of a strip in view: it stays there.
    void armRefreshIfPulled();
    void armLoadIfPulled();
    // The content has settled where an armed strip keeps it.
    void startRefreshIfArmed();
    void startLoadIfArmed();
    // Rows wholly outside the view are hidden, the others shown. The rows are kept sorted by their
    // bottom edge, so a move looks only at the rows near the view, however long the list.
    void cullRows();
    void indexRows();

    struct RowSpan {
        float bottom;
        float top;
        engine::Retained<engine::Node> row;
    };

    bool refreshEnabled_ = true;
    bool loadEnabled_ = true;
    bool refreshing_ = false;
    bool loading_ = false;
    bool noMore_ = false;
    bool blockBotBounce_ = false;
    // Set by finishLoad(true): the footer shows its outcome under the lowest row, and the content's
    // end rests that much above the view's bottom, so no row lies under it; the next pull that puts
    // the footer back to its pull look ends it.
    bool footerParked_ = false;
    // Released far enough past the end: the load starts once the content has settled.
    bool loadArmed_ = false;
    float refreshThreshold_ = 0;
    float loadThreshold_ = 0;
    float stripHeight_ = 0;
    PullListener listener_;
    std::vector<RowSpan> rowIndex_;
    std::size_t indexedCount_ = std::numeric_limits<std::size_t>::max();
    float indexedHeight_ = -1;
    float tallestRow_ = 0;
    // The rows of rowIndex_ that may be shown: [shownFrom_, shownTo_).
    std::size_t shownFrom_ = 0;
    std::size_t shownTo_ = 0;

    engine::Node* header_ = nullptr;
    engine::Node* footer_ = nullptr;
    engine::Sprite* headerSpinner_ = nullptr;
    engine::Sprite* footerSpinner_ = nullptr;
    engine::Label* headerText_ = nullptr;
    engine::Label* footerText_ = nullptr;
};

}  // namespace tolvar
