// The home screen's gestures and its per-frame slides of pages, indicator line and cursor.
#include <cmath>

#include "core/app/ZKConst.h"
#include "core/screens/product/ZKHome.h"
#include "engine/event/EventDispatcher.h"

namespace tolvar {
namespace {

// A drag of 10 beyond the rest of the first or last page moves the pages by 3.
constexpr float kEdgeDamping = 0.3f;
// A released page moves on once it is this fraction of the screen away from its rest.
constexpr float kPageTurnFraction = 1.0f / 6;

}  // namespace

void ZKHome::registerTouches() {
    touchListener_ = engine::TouchListener::create();
    touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::TouchEvent*) {
        return touchBegan(touch);
    };
    touchListener_->onTouchMoved = [this](engine::Touch* touch, engine::TouchEvent*) { touchMoved(touch); };
    touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::TouchEvent*) { touchEnded(touch); };
    // A cancelled touch ends like a lifted one, since touchEnded returns the mode to kIdle;
    // without that, touchBegan would refuse the next touches.
    touchListener_->onTouchCancelled = [this](engine::Touch* touch, engine::TouchEvent*) {
        touchEnded(touch);
    };
    engine::EventDispatcher::shared().addListenerForNode(touchListener_.get(), this);
}

// Puts the other pages on the current page's tier without animation, so the one that slides in
// shows the same tier. There must be a current page; both callers check.
void ZKHome::alignOtherPages() {
    const int state = currentPage()->getTierState();
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (static_cast<int>(i) != current_) pages_[i]->scrollToPos(state, false);
    }
}

bool ZKHome::touchBegan(const engine::Touch* touch) {
    // One touch at a time: a second finger is refused until the first has ended.
    if (touchMode_ != kIdle || currentPage() == nullptr) return false;
    const float y = touch->getLocation().y;
    // The buttons below the band and the day bar above it have their own touches.
    if (y <= bandBottom_ || y >= bandTop_) return false;
    touchMode_ = kPressed;
    alignOtherPages();
    return true;
}

void ZKHome::touchMoved(const engine::Touch* touch) {
    HomePage* page = currentPage();
    if (page == nullptr) return;
    const engine::Vec2 d = touch->getLocation() - touch->getPreviousLocation();
    const float y = touch->getLocation().y;
    if (y <= bandBottom_ || y >= bandTop_) return;
    // The first move inside the band fixes the axis until the touch ends; a tie such as (3, -3)
    // counts as horizontal.
    if (touchMode_ == kPressed) touchMode_ = std::fabs(d.x) >= std::fabs(d.y) ? kHorizontal : kVertical;
    if (touchMode_ == kHorizontal) {
        dayBar_->handleTouchMove(touch);
        // scrollPages reads the direction to choose which end of the row to limit, so it is set
        // first.
        pageSlide_.direction = d.x >= 0 ? 1 : 0;
        scrollPages(d.x);
    } else if (touchMode_ == kVertical) {
        const float applied = page->handleTouchMove(touch);
        if (page->getTierState() <= 1) moveIndicatorWithPage(applied * page->getCircleTravelRatio());
    }
}

void ZKHome::moveIndicatorWithPage(float h) {
    // Both limits are tested before the step, so the last step may pass them slightly; the slides
    // started in touchEnded bring line and cursor to their exact rests.
    if (!(h > 0 && line_->getPositionY() >= bandTop_)) line_->setPositionY(line_->getPositionY() + h);
    if (!(h > 0 && cursor_->getPositionY() <= selectionHeight_)) {
        // Rising, the cursor goes down to the selection height; falling back in the overview it
        // follows the line down.
        const bool followsLine = h < 0 && currentPage()->getTierState() == 0;
        cursor_->setPositionY(cursor_->getPositionY() + (followsLine ? h : -h));
    }
}

void ZKHome::touchEnded(const engine::Touch* touch) {
    HomePage* page = currentPage();
    if (page != nullptr) {
        if (touchMode_ == kHorizontal) {
            dayBar_->handleTouchEnd();
            // On a screen 600 wide the turn is 100: a page released at -120 gives way to the next,
            // one at -80 slides back. At the end of the row the index stays, and the page returns
            // as well.
            const float x = page->getPositionX();
            const float turn = SCREEN_W * kPageTurnFraction;
            int index = current_;
            if (x <= -turn) {
                if (index + 1 < static_cast<int>(pages_.size())) ++index;
            } else if (x >= turn && index > 0) {
                --index;
            }
            scrollToPage(index);
        } else if (touchMode_ == kVertical) {
            page->handleTouchEnd();
            slideLineTo(page->getTierState());
            slideCursorTo(page->getTierState());
        } else if (touchMode_ == kPressed) {
            const int state = page->handleTouchClick(touch);
            if (state != -1) {
                slideCursorTo(state);
                slideLineTo(state);
            }
        }
    }
    touchMode_ = kIdle;
}

// The speed is set so that any distance takes kSlideSeconds: 100 units move at 500 a second. Here
// direction 0 means up and 1 down, while for pages 1 means right and 0 left. A zero distance ends
// at the first step.
void ZKHome::startSlide(Slide& slide, float from, float to) {
    slide.remaining = to - from;
    slide.speed = std::fabs(slide.remaining) / kSlideSeconds;
    slide.direction = slide.remaining > 0 ? 0 : 1;
    slide.active = true;
}

void ZKHome::slideLineTo(int state) {
    startSlide(lineSlide_, line_->getPositionY(), state != 0 ? bandTop_ : bandCentre_);
}

void ZKHome::slideCursorTo(int state) {
    startSlide(cursorSlide_, cursor_->getPositionY(), state != 0 ? selectionHeight_ : bandCentre_);
}

void ZKHome::scrollPages(float dx) {
    if (pages_.empty()) return;
    if (pageSlide_.direction == 0) {
        const float lx = pages_.back()->getPositionX();
        // The last page may go no further left than -CENTER_X: with CENTER_X at 300, a move of -20
        // from -290 is cut to -10. Damping is skipped during a slide, which has to cover its full
        // distance.
        if (lx + dx <= -CENTER_X) {
            dx = -CENTER_X - lx;
        } else if (!pageSlide_.active && lx <= 0) {
            dx *= kEdgeDamping;
        }
    } else {
        const float fx = pages_.front()->getPositionX();
        if (fx + dx >= CENTER_X) {
            dx = CENTER_X - fx;
        } else if (!pageSlide_.active && fx >= 0) {
            dx *= kEdgeDamping;
        }
    }
    for (const auto& page : pages_)
        page->setPositionX(page->getPositionX() + dx);
}

void ZKHome::scrollToPage(int index) {
    if (index < 0 || index >= static_cast<int>(pages_.size())) return;
    // The new index counts at once, before the slide, so buttons and touches already act on the
    // target page.
    current_ = index;
    const float x = pages_[index]->getPositionX();
    pageSlide_.remaining = -x;
    pageSlide_.speed = std::fabs(x) / kSlideSeconds;
    pageSlide_.direction = pageSlide_.remaining > 0 ? 1 : 0;
    pageSlide_.active = true;
    updateButtons();
}

void ZKHome::dayChosen(int index) {
    if (currentPage() == nullptr) return;
    // Must come before scrollToPage, which changes current_: the tier is taken from the page
    // chosen until now.
    alignOtherPages();
    scrollToPage(index);
}

// The sign of the remaining distance is the slide's direction for pages, line and cursor alike.
float ZKHome::stepSlide(Slide& slide, float dt, bool& ends) {
    // With 100 remaining at speed 500, a frame of 0.016 s moves 8 and leaves 92. A step that would
    // reach or pass the end returns exactly what remains, so a long frame does not overshoot.
    const float step = dt * slide.speed;
    if (slide.remaining > 0) {
        ends = slide.remaining - step <= 0;
        if (ends) return slide.remaining;
        slide.remaining -= step;
        return step;
    }
    ends = slide.remaining + step >= 0;
    if (ends) return slide.remaining;
    slide.remaining += step;
    return -step;
}

void ZKHome::update(float dt) {
    HomePage* page = currentPage();
    if (page == nullptr) return;
    dayBar_->updateAutoScroll(dt);
    bool ends = false;
    if (pageSlide_.active) {
        // The last step is made while the slide is active, so the edge damping leaves it alone.
        scrollPages(stepSlide(pageSlide_, dt, ends));
        if (ends) pageSlide_ = {false, pageSlide_.direction, 0, 0};
    }
    page->handleUpdate(dt);
    if (lineSlide_.active) {
        const float move = stepSlide(lineSlide_, dt, ends);
        float y = line_->getPositionY() + move;
        // Steps summed over several frames can round past the rest, so the line is held at it.
        if (lineSlide_.direction == 0 && y > bandTop_) y = bandTop_;
        if (lineSlide_.direction == 1 && y < bandCentre_) y = bandCentre_;
        line_->setPositionY(y);
        if (ends) lineSlide_ = {};
    }
    if (cursorSlide_.active) {
        const float move = stepSlide(cursorSlide_, dt, ends);
        float y = cursor_->getPositionY() + move;
        // The cursor's limits mirror the line's: the band centre is its highest rest and the
        // selection height its lowest.
        if (cursorSlide_.direction == 0 && y > bandCentre_) y = bandCentre_;
        if (cursorSlide_.direction == 1 && y < selectionHeight_) y = selectionHeight_;
        cursor_->setPositionY(y);
        if (ends) cursorSlide_ = {};
    }
}

}  // namespace tolvar
