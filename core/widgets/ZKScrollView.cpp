/*
 * Adds pull to refresh and pull to load to the engine's scroll view, and hides rows that are out
 * of sight. A release far enough past an edge arms a strip by changing where the content comes to
 * rest; once the content settles there, the strip starts and the listener is called. Touches stay
 * off from arming until finishRefresh or finishLoad, so the listener's owner must call the
 * matching one. Each move of the content also moves the strips and culls the rows.
 */
#include "core/widgets/ZKScrollView.h"

#include <algorithm>
#include <cmath>

#include "core/app/ZKConst.h"
#include "core/bridge/ZKUtils.h"
#include "engine/action/Animate.h"
#include "engine/action/Forever.h"
#include "engine/scene/Animation.h"
#include "engine/scene/NineSliceSprite.h"

namespace tolvar {
namespace {

// How far the content may be from its rest and still count as arrived.
constexpr float kSettled = 0.01f;
constexpr const char* kSpinnerImage = "img/wait_0.png";
constexpr const char* kLoadedImage = "img/loading_success.png";
constexpr const char* kFailedImage = "img/loading_failed.png";
constexpr engine::Rgb kStripColor{241, 241, 241};
constexpr engine::Rgb kCaptionColor{153, 153, 153};
// The strips lie over the content, so a footer left in view after a load shows over the list's end.
constexpr int kStripZOrder = 1;

void spin(engine::Sprite* spinner) {
    engine::Animation* waiting = engine::AnimationCache::shared().getAnimation("waiting");
    // Without the cached animation the spinner just stands still; the pull works all the same.
    if (spinner == nullptr || waiting == nullptr) return;
    if (engine::Animate* animate = engine::Animate::create(waiting)) {
        spinner->runAction(engine::Forever::create(animate));
    }
}

}  // namespace

ZKScrollView* ZKScrollView::create() {
    return engine::createInitialized<ZKScrollView>();
}

bool ZKScrollView::init() {
    if (!engine::ScrollView::init()) return false;
    setBounceEnabled(true);
    stripHeight_ = kPullDistance * SCALE;
    if (!buildStrip(header_, headerSpinner_, headerText_, kPullRefreshText)) return false;
    if (!buildStrip(footer_, footerSpinner_, footerText_, kPullLoadText)) return false;
    layoutStrips();
    return true;
}

bool ZKScrollView::buildStrip(engine::Node*& strip, engine::Sprite*& spinner, engine::Label*& text,
                              const char* caption) {
    strip = engine::Node::create();
    engine::NineSliceSprite* background = engine::NineSliceSprite::create("img/img_white.png");
    spinner = engine::Sprite::create(kSpinnerImage);
    text = ZKUtils::createLabel(caption, FS_SMALL);
    if (!strip || !background || !spinner || !text) return false;
    background->setColor(kStripColor);
    background->setAnchorPoint({0, 0});
    background->setPosition(0, 0);
    strip->addChild(background, 0, "background");
    spinner->setScale(SCALE);
    strip->addChild(spinner, 1, "waitor");
    text->setColor(kCaptionColor);
    strip->addChild(text, 1, "text");
    addChild(strip, kStripZOrder);
    return true;
}

void ZKScrollView::onSizeChanged() {
    engine::ScrollView::onSizeChanged();
    // Until both strips exist there is nothing to lay out; init does it itself once they are
    // built.
    if (header_ == nullptr || footer_ == nullptr) return;
    layoutStrips();
}

void ZKScrollView::layoutStrips() {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    // The content's top rests at h and sinks when pulled. With a view 1200 high and a scaled pull
    // distance of, say, 150, a refresh needs the top at 1050 or lower, a load the bottom at 150 or
    // higher.
    refreshThreshold_ = h - kPullDistance * SCALE;
    loadThreshold_ = kPullDistance * SCALE;
    stripHeight_ = h / 2;
    resetBounceLimits();
    // A parked footer keeps its room through a change of size, worked out again from the new
    // threshold.
    if (footerParked_) setBottomRest(endRoom());
    // At rest the header stands just above the view and the footer just below it, both out of
    // sight.
    header_->setPosition(0, h);
    footer_->setPosition(0, -stripHeight_);
    for (engine::Node* strip : {header_, footer_}) {
        if (engine::Node* background = strip->getChildByName("background")) {
            background->setContentSize({w, stripHeight_});
        }
    }
    headerSpinner_->setPosition(w / 2 - 150 * SCALE, 75 * SCALE);
    headerText_->setPosition(w / 2 + 50 * SCALE, headerSpinner_->getPositionY());
    // setNoLoad has removed the spinner by now, so only the text is placed, in the middle.
    if (noMore_) {
        footerText_->setPosition(w / 2, stripHeight_ - 75 * SCALE);
    } else {
        footerSpinner_->setPosition(w / 2 - 200 * SCALE, stripHeight_ - 75 * SCALE);
        footerText_->setPosition(w / 2 + 50 * SCALE, footerSpinner_->getPositionY());
    }
}

// Undoes what the last load left in the footer: the result picture and text, and the spinner's
// moved position.
void ZKScrollView::placeFooterSpinnerForPull() {
    if (footerSpinner_ == nullptr) return;
    const float w = getContentSize().width;
    footerSpinner_->stopAllActions();
    footerSpinner_->setTexture(kSpinnerImage);
    footerSpinner_->setAnchorPoint({0.5f, 0.5f});
    footerSpinner_->setPosition(w / 2 - 200 * SCALE, stripHeight_ - 75 * SCALE);
    footerText_->setString(kPullLoadText);
    footerText_->setPosition(w / 2 + 50 * SCALE, footerSpinner_->getPositionY());
}

void ZKScrollView::addPullListener(PullListener listener) {
    // A listener is taken only while loading is enabled, so a view that shall only refresh gets
    // its listener first and setLoadEnable(false) afterwards.
    if (loadEnabled_) listener_ = std::move(listener);
}

void ZKScrollView::setLoadEnable(bool enabled) {
    loadEnabled_ = enabled;
    if (enabled || footer_ == nullptr) return;
    footer_->setPositionY(-stripHeight_);
    if (!footerParked_) return;
    unparkFooter();
    // With the footer's room gone the content may stand too high, so it is brought down, unless a
    // drag is moving it.
    if (!isDragging() && getContentBottom() > getBottomRest()) scrollToBottom(kScrollSeconds, true);
}

void ZKScrollView::setBlockBotBounce(bool block) {
    blockBotBounce_ = block;
    setHighestBottom(block ? 0 : getContentSize().height / 3);
}

void ZKScrollView::onDragStep(float dy) {
    const float h = getContentSize().height;
    const float top = getContentTop();
    const float bottom = getContentBottom();
    // Past the end means past where the content's end rests, which leaves room for a parked footer.
    const float end = getBottomRest();
    // A pull past an edge gets harder the further it goes. With h at 1200, a step of 10 that would
    // bring the top to 1080 gives the ratio 0.9 and moves only 10 * 0.729 = 7.29. If both edges
    // are passed, the lower one decides.
    if (top + dy < h || bottom + dy > end) {
        float ratio = top + dy < h ? (top + dy) / h : 1;
        if (bottom + dy > end) {
            ratio = (h - (bottom + dy - end)) / h;
            if (bottom < kFooterResetDistance * SCALE && !noMore_ && !loading_) {
                placeFooterSpinnerForPull();
                unparkFooter();
            }
        }
        ratio = std::clamp(ratio, 0.0f, 1.0f);
        dy *= ratio * ratio * ratio;
    }
    moveInnerContainer(dy);
}

void ZKScrollView::armRefreshIfPulled() {
    if (!refreshEnabled_ || refreshing_ || loading_) return;
    const float h = getContentSize().height;
    const float top = getContentTop();
    if (!(top < h)) return;
    if (top <= refreshThreshold_) {
        // This value is also the mark of an armed refresh that startRefreshIfArmed looks for. With
        // the threshold at 1050, a release at 1040 arms and one at 1100 goes back to 1200.
        setTopRest(refreshThreshold_);
        setTouchEnabled(false);
    } else {
        setTopRest(h);
    }
}

void ZKScrollView::armLoadIfPulled() {
    if (!loadEnabled_ || loading_ || refreshing_ || loadArmed_) return;
    const float bottom = getContentBottom();
    // With a parked footer the pull is measured from its room: if that is 40 and the threshold
    // 150, the bottom has to reach 190.
    const float end = footerParked_ ? endRoom() : 0;
    if (!(bottom > end)) return;
    if (bottom - end >= loadThreshold_) {
        loadArmed_ = true;
        footerParked_ = false;
        setBottomRest(loadThreshold_);
        setTouchEnabled(false);
    } else {
        setBottomRest(end);
    }
}

void ZKScrollView::onRelease() {
    // Arming comes before the engine's release, so that the bounce heads for the new rest.
    armRefreshIfPulled();
    armLoadIfPulled();
    engine::ScrollView::onRelease();
    // Released exactly where an armed strip rests: there is nothing to bounce, it starts at once.
    if (!isBouncing()) {
        startRefreshIfArmed();
        startLoadIfArmed();
    }
}

void ZKScrollView::onBounceStart(bool afterFling) {
    // A drag's release was handled in onRelease. A fling past the end can arm a load here, but not
    // a refresh.
    if (afterFling) armLoadIfPulled();
}

float ZKScrollView::bounceStartSpeed(float distance) const {
    return engine::ScrollView::bounceStartSpeed(distance) / kBounceSlowDown;
}

void ZKScrollView::onBounceStep(float dy) {
    engine::ScrollView::onBounceStep(dy);
    // Content moving up comes back from a pull at the top, content moving down from one at the
    // end, so each direction starts only its own strip.
    if (dy > 0) startRefreshIfArmed();
    if (dy < 0) startLoadIfArmed();
}

void ZKScrollView::onFlingStep(float dy) {
    if (isPastAnEdge()) setFlingDeceleration(getFlingDeceleration() * kPastEdgeSlowDown);
    engine::ScrollView::onFlingStep(dy);
}

void ZKScrollView::startRefreshIfArmed() {
    if (refreshing_ || loading_ || !refreshEnabled_) return;
    if (getTopRest() != refreshThreshold_ || std::abs(getContentTop() - getTopRest()) > kSettled) return;
    refreshing_ = true;
    setTouchEnabled(false);
    spin(headerSpinner_);
    headerText_->setString(kRefreshingText);
    // Called last, so that a finishRefresh made from within the listener is not undone by the
    // lines above.
    if (listener_) listener_(PULL_REFRESH);
}

void ZKScrollView::startLoadIfArmed() {
    if (loading_ || refreshing_ || !loadEnabled_ || !loadArmed_) return;
    if (std::abs(getContentBottom() - getBottomRest()) > kSettled) return;
    loadArmed_ = false;
    loading_ = true;
    setTouchEnabled(false);
    // After setNoLoad there is no spinner and the text stays as it is, but the listener is still
    // called.
    if (!noMore_) {
        footerSpinner_->setAnchorPoint({0.5f, 0.5f});
        footerSpinner_->setPositionX(getContentSize().width / 2);
        spin(footerSpinner_);
        footerText_->setString("");
    }
    if (listener_) listener_(PULL_LOAD);
}

void ZKScrollView::finishRefresh(bool animated) {
    const float h = getContentSize().height;
    headerSpinner_->stopAllActions();
    headerSpinner_->setTexture(kSpinnerImage);
    headerText_->setString(kPullRefreshText);
    setTopRest(h);
    refreshing_ = false;
    setTouchEnabled(true);
    // Without the animation only the header is put away; the content is not moved here.
    if (animated) {
        scrollToTop(kScrollSeconds, true);
    } else {
        header_->setPositionY(h);
    }
    footer_->setPositionY(-stripHeight_);
}

void ZKScrollView::finishLoad(bool loaded) {
    if (footerSpinner_ != nullptr && !noMore_) {
        footerSpinner_->stopAllActions();
        footerSpinner_->setTexture(loaded ? kLoadedImage : kFailedImage);
        footerSpinner_->setPositionX(getContentSize().width / 2 - 100 * SCALE);
        footerText_->setString(loaded ? kLoadedText : kLoadFailedText);
    }
    loadArmed_ = false;
    loading_ = false;
    setTouchEnabled(true);
    if (loaded) {
        // The footer stays under the last row with its result text until a later pull resets it,
        // and the bottom rest leaves room for it.
        footerParked_ = true;
        setBottomRest(endRoom());
        scrollToBottom(kScrollSeconds, true);
    } else {
        unparkFooter();
        footer_->setPositionY(-stripHeight_);
    }
    // followContent leaves the header alone during a load, so its place is restored here.
    header_->setPositionY(getTopRest());
}

void ZKScrollView::setNoLoad() {
    if (footerSpinner_ != nullptr) {
        footerSpinner_->removeFromParent();
        // From here on the spinner is null, so code that uses it must check noMore_ or the pointer
        // first.
        footerSpinner_ = nullptr;
    }
    footerText_->setString(kNoMoreText);
    footerText_->setPosition(getContentSize().width / 2, stripHeight_ - 75 * SCALE);
    noMore_ = true;
}

void ZKScrollView::jumpToDestY(float y) {
    setInnerContainerPosition({0, y});
}

void ZKScrollView::onInnerContainerMoved() {
    if (header_ == nullptr || footer_ == nullptr) return;
    followContent();
    cullRows();
}

void ZKScrollView::followContent() {
    if (!loading_ && refreshEnabled_) header_->setPositionY(getContentTop());
    if (refreshing_ || !loadEnabled_) return;
    // A parked footer lies under the lowest row, and no more of it shows than a pull reveals.
    const float footerTop =
        footerParked_ ? std::min(getContentBottom() + lowestContent(), loadThreshold_) : getContentBottom();
    footer_->setPositionY(footerTop - stripHeight_);
}

float ZKScrollView::lowestContent() {
    cullRows();
    // The index is sorted by bottom edge, so its front is the lowest row. Without rows the whole
    // container counts as filled.
    return rowIndex_.empty() ? getInnerContainerSize().height : rowIndex_.front().bottom;
}

float ZKScrollView::endRoom() {
    // Free space under the lowest row already serves the footer: with a threshold of 150, a row at
    // 40 leaves 110 to add, a row at 200 nothing.
    return std::max(0.0f, loadThreshold_ - lowestContent());
}

void ZKScrollView::unparkFooter() {
    if (!footerParked_) return;
    footerParked_ = false;
    // An armed load has set its own bottom rest, which must hold until the load starts.
    if (!loadArmed_) setBottomRest(0);
}

void ZKScrollView::rowsChanged() {
    // No container has this many children, so cullRows takes the index for stale and rebuilds it.
    indexedCount_ = std::numeric_limits<std::size_t>::max();
    cullRows();
}

void ZKScrollView::indexRows() {
    engine::Node* container = getInnerContainer();
    rowIndex_.clear();
    tallestRow_ = 0;
    for (engine::Node* row : container->getChildren()) {
        const engine::Rect box = row->getBoundingBox();
        rowIndex_.push_back({box.minY(), box.maxY(), row});
        tallestRow_ = std::max(tallestRow_, box.size.height);
        // All rows start hidden to match the empty shown range set below; cullRows then shows
        // those in view.
        row->setVisible(false);
    }
    std::sort(rowIndex_.begin(), rowIndex_.end(),
              [](const RowSpan& a, const RowSpan& b) { return a.bottom < b.bottom; });
    indexedCount_ = container->getChildrenCount();
    indexedHeight_ = container->getContentSize().height;
    shownFrom_ = shownTo_ = 0;
}

void ZKScrollView::cullRows() {
    engine::Node* container = getInnerContainer();
    if (container->getChildrenCount() != indexedCount_ ||
        container->getContentSize().height != indexedHeight_) {
        indexRows();
    }
    // The view in the content's space.
    const float viewBottom = -getContentBottom();
    // With the content's bottom at -500 and a view 1200 high, the view covers 500 to 1700 of the
    // content.
    const float viewTop = viewBottom + getContentSize().height;
    const auto firstAbove = [this](float y) {
        return static_cast<std::size_t>(
            std::upper_bound(rowIndex_.begin(), rowIndex_.end(), y,
                             [](float value, const RowSpan& span) { return value < span.bottom; }) -
            rowIndex_.begin());
    };
    // A row whose bottom is a tallest row's height below the view cannot reach into it.
    const std::size_t from = firstAbove(viewBottom - tallestRow_);
    // In that view, with a tallest row of 120, the candidates are the rows whose bottom lies above
    // 380 and below 1700.
    const std::size_t to = std::max(
        from, static_cast<std::size_t>(
                  std::lower_bound(rowIndex_.begin(), rowIndex_.end(), viewTop,
                                   [](const RowSpan& span, float value) { return span.bottom < value; }) -
                  rowIndex_.begin()));
    // Only rows that left the candidate range are hidden, so a move touches the rows near the view
    // and not the whole list.
    for (std::size_t i = shownFrom_; i < shownTo_; ++i) {
        if (i < from || i >= to) rowIndex_[i].row->setVisible(false);
    }
    for (std::size_t i = from; i < to; ++i) {
        const RowSpan& span = rowIndex_[i];
        // A candidate shorter than the tallest row can still miss the view: one from 400 to 480
        // stays hidden when the view begins at 500.
        span.row->setVisible(span.top > viewBottom && span.bottom < viewTop);
    }
    shownFrom_ = from;
    shownTo_ = to;
}

}  // namespace tolvar
