/*
 * Lays the terms out as a row of buttons and moves the whole row under a fixed centre marker.
 * Drags go through handleTouchMove to scrollDays, which limits the step and restyles the captions.
 * Release or a tap calls scrollToDay, which only records the snap; updateAutoScroll must then be
 * called each frame to carry it out. The chosen index changes when the snap starts, not when it
 * ends.
 */
#include "core/screens/product/DaySelBar.h"

#include <cmath>

#include "core/app/ZKConst.h"
#include "core/bridge/ZKUtils.h"
#include "engine/scene/Sprite.h"

namespace tolvar {
namespace {

constexpr int kLineZOrder = 10;
constexpr float kSmallCaption = 0.8f;
// Just under 0.2, so that a caption half a cell away ends up at the small scale exactly.
constexpr float kCaptionGrowth = 0.19999999f;
constexpr float kEdgeDamping = 0.3f;

// A strip stretched from a picture nine units wide along the bar's bottom edge.
bool addBottomStrip(engine::Node& bar, const char* file, float width, const engine::Rgb* tint) {
    engine::Sprite* strip = engine::Sprite::create(file);
    if (strip == nullptr) return false;
    strip->setScaleX(width / 9);
    strip->setScaleY(SCALE);
    strip->setPosition(CENTER_X, 0);
    if (tint != nullptr) strip->setColor(*tint);
    bar.addChild(strip, kLineZOrder);
    return true;
}

}  // namespace

DaySelBar* DaySelBar::create() {
    return engine::createInitialized<DaySelBar>();
}

bool DaySelBar::init() {
    if (!engine::ColorLayer::init({COLOR_WHITE.r, COLOR_WHITE.g, COLOR_WHITE.b, 255}, {SCREEN_W, DAYBAR_H}))
        return false;
    cellWidth_ = SCREEN_W / 3;
    // The ratio comes to one third, so a finger crossing the whole screen moves the row by one
    // cell.
    dragRatio_ = cellWidth_ / SCREEN_W;
    const engine::Rgb marker = COLOR_RED;
    return addBottomStrip(*this, "img/bot_line.png", SCREEN_W, nullptr) &&
           addBottomStrip(*this, "img/img_white.png", cellWidth_, &marker);
}

engine::Label* DaySelBar::captionOf(std::size_t index) const {
    if (index >= cells_.size()) return nullptr;
    return static_cast<engine::Label*>(cells_[index]->getChildByTag(kCaptionTag));
}

void DaySelBar::buildDays(const std::vector<std::string>& periods) {
    for (const auto& cell : cells_)
        cell->removeFromParent();
    cells_.clear();
    for (std::size_t i = 0; i < periods.size(); ++i) {
        engine::Button* cell = engine::Button::create("img/img_empty.png", "img/img_gray.png", "");
        engine::Label* caption = ZKUtils::createLabel(periods[i] + "天", FS_LARGE);
        if (cell == nullptr || caption == nullptr) continue;
        cell->setNineSlice(true);
        cell->setContentSize({cellWidth_, DAYBAR_H});
        // Cell 0 starts at the centre and each later one a cell width further right; the scroll at
        // the end of this method then shifts the row so that the last is centred.
        cell->setPosition(static_cast<float>(i) * cellWidth_ + CENTER_X, DAYBAR_H / 2);
        cell->onTouch([this](engine::Widget* sender, engine::TouchPhase type) { btnTouched(sender, type); });
        caption->setColor(COLOR_GRAY);
        caption->setScale(kSmallCaption);
        caption->setPosition(cellWidth_ / 2, DAYBAR_H / 2);
        cell->addChild(caption, 0, kCaptionTag);
        // The tag carries the index that btnTouched and the unanimated scroll read back.
        addChild(cell, 0, static_cast<int>(i));
        cells_.emplace_back(cell);
    }
    // With no cells the index is -1, which scrollToDay ignores.
    scrollToDay(static_cast<long>(cells_.size()) - 1, false);
}

// Moves every cell by one common distance, after limiting it at the end of the row that the drag
// is heading for. Callers must make sure there is at least one cell, since the end cells are read
// unchecked.
void DaySelBar::scrollDays(float dx, bool snapping) {
    const float half = cellWidth_ / 2;
    if (dragDirection_ == 0) {
        const float lx = cells_.back()->getPositionX();
        // The last cell may go at most half a cell left of the centre. With cells 240 wide and the
        // centre at 360, a step that would take it to 230 is cut so that it stops at 240.
        if (CENTER_X - half >= lx + dx) {
            dx = (CENTER_X - half) - lx;
        } else if (!snapping && lx <= CENTER_X) {
            dx *= kEdgeDamping;
        }
    } else {
        const float fx = cells_.front()->getPositionX();
        if (CENTER_X + half <= fx + dx) {
            dx = (CENTER_X + half) - fx;
        } else if (!snapping && fx >= CENTER_X) {
            dx *= kEdgeDamping;
        }
    }
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        engine::Button& cell = *cells_[i];
        cell.setPositionX(cell.getPositionX() + dx);
        engine::Label* caption = captionOf(i);
        if (caption == nullptr) continue;
        // A centred caption has scale 1, one a quarter of a cell away about 0.9, and from half a
        // cell on it is small and grey. At most one caption is therefore red.
        const float d = std::fabs(CENTER_X - cell.getPositionX());
        if (d >= half) {
            caption->setScale(kSmallCaption);
            caption->setColor(COLOR_GRAY);
        } else {
            caption->setScale(1 - (d / half) * kCaptionGrowth);
            caption->setColor(COLOR_RED);
        }
    }
}

void DaySelBar::scrollToDay(long index, bool animated) {
    if (cells_.empty() || index < 0 || index >= static_cast<long>(cells_.size())) return;
    current_ = static_cast<int>(index);
    const float remaining = CENTER_X - cells_[index]->getPositionX();
    if (animated) {
        snapRemaining_ = remaining;
        // Speed follows from distance, which is what keeps the duration fixed: 240 points left to
        // go give 1,200 a second, or 20 in a frame of 1/60 second. A distance of zero gives speed
        // zero and ends at the first update.
        snapSpeed_ = std::fabs(remaining) / kSnapSeconds;
        snapDirection_ = remaining > 0 ? 1 : 0;
        snapActive_ = true;
        return;
    }
    // Without animation the row jumps by the full distance, past the limits and damping of
    // scrollDays, so the captions are restyled here.
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        engine::Button& cell = *cells_[i];
        cell.setPositionX(cell.getPositionX() + remaining);
        engine::Label* caption = captionOf(i);
        if (caption == nullptr) continue;
        const bool chosen = cell.getTag() == current_;
        caption->setScale(chosen ? 1.0f : kSmallCaption);
        caption->setColor(chosen ? COLOR_RED : COLOR_GRAY);
    }
}

void DaySelBar::handleTouchMove(const engine::Touch* touch) {
    if (cells_.empty()) return;
    const float dx = (touch->getLocation().x - touch->getPreviousLocation().x) * dragRatio_;
    dragDirection_ = dx > 0 ? 1 : 0;
    scrollDays(dx, snapActive_);
}

void DaySelBar::handleTouchEnd() {
    if (cells_.empty()) return;
    const float t = cellWidth_ / 6;
    // The offset of the chosen cell tells how far the row was dragged. A sixth of a cell is enough
    // to change the term, 40 points for a 240-point cell, and one release moves by one term at
    // most; a shorter drag slides back.
    const float x = cells_[current_]->getPositionX() - CENTER_X;
    long index = current_;
    if (x <= -t) {
        if (index + 1 < static_cast<long>(cells_.size())) ++index;
    } else if (x >= t && index > 0) {
        --index;
    }
    scrollToDay(index, true);
}

bool DaySelBar::updateAutoScroll(float dt) {
    if (!snapActive_ || cells_.empty()) return snapActive_;
    const float step = dt * snapSpeed_;
    // The remaining distance is signed, positive to the right, so the snap ends when the next step
    // would reach or cross zero from either side.
    const bool ends = snapDirection_ == 1 ? snapRemaining_ - step <= 0 : snapRemaining_ + step >= 0;
    if (ends) {
        const float last = snapRemaining_;
        snapRemaining_ = 0;
        snapActive_ = false;
        // The callback runs before the last move: isSnapping() is already false, while the cells
        // are still `last` away from their place.
        reportChosen();
        // Still part of the snap: undamped, so the cell ends exactly in the middle.
        scrollDays(last, true);
    } else if (snapDirection_ == 1) {
        snapRemaining_ -= step;
        scrollDays(step, true);
    } else {
        snapRemaining_ += step;
        scrollDays(-step, true);
    }
    return snapActive_;
}

void DaySelBar::btnTouched(engine::Widget* sender, engine::TouchPhase type) {
    if (type != engine::TouchPhase::Ended) return;
    const int index = sender->getTag();
    if (index < 0 || index >= static_cast<int>(cells_.size())) return;
    scrollToDay(index, true);
    reportChosen();
}

void DaySelBar::reportChosen() {
    if (onDayChosen) onDayChosen(current_);
}

}  // namespace tolvar
