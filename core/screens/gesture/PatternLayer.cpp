/*
 * Turns touches into an ordered list of point indices and draws the path as it grows. touchBegan
 * starts on a point, touchMoved passes newly reached points to addNewDrawNode, and touchEnded
 * hands the digits to the owner. Each selection gets its own line node, tagged by its place in
 * selected_. The newest node is currentLine_, which follows the finger until the next point fixes
 * it in place. selected_, lastPoint_ and currentLine_ therefore have to change together, as they
 * do in addNewDrawNode and clearPath.
 */
#include "core/screens/gesture/PatternLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/app/ZKConst.h"
#include "core/screens/gesture/LineDrawNode.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Sprite.h"

namespace tolvar {
namespace {

constexpr const char* kPointImage = "img/mima_white.png";
constexpr const char* kSelectedImage = "img/mima_down.png";
constexpr const char* kWrongImage = "img/mima_down_red.png";
constexpr engine::Vec2 kNoBorder{-1, -1};

int rowOf(int index) {
    return index / PatternLayer::kColumns;
}

int columnOf(int index) {
    return index % PatternLayer::kColumns;
}

float signOf(float value) {
    return value < 0 ? -1.0f : 1.0f;
}

}  // namespace

PatternLayer* PatternLayer::create(const engine::Size& size, EndedCallback onEnded,
                                   PointAddedCallback onPointAdded) {
    auto* pad = new (std::nothrow) PatternLayer();
    if (pad == nullptr) return nullptr;
    // The pad is not yet autoreleased when initLayer fails, so it is deleted by hand here.
    if (!pad->initLayer(size, std::move(onEnded), std::move(onPointAdded))) {
        delete pad;
        return nullptr;
    }
    pad->autorelease();
    return pad;
}

bool PatternLayer::initLayer(const engine::Size& size, EndedCallback onEnded,
                             PointAddedCallback onPointAdded) {
    if (!engine::Layer::init()) return false;
    setContentSize(size);
    radius_ = 0;
    tracking_ = false;
    selected_.clear();
    lastPoint_ = -1;
    currentLine_ = nullptr;
    onEnded_ = std::move(onEnded);
    onPointAdded_ = std::move(onPointAdded);
    locked_ = false;

    const float w = size.width;
    const float h = size.height;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const int index = column + kColumns * row;
            // Centres of a 3 x 3 grid of equal cells; y grows upwards, so it is subtracted to put
            // row 0 at the top. A 600 x 600 pad has columns at x = 100, 300, 500 and rows at y =
            // 500, 300, 100.
            centres_[index] = {w / 6 + column * w / 3, h - (h / 6 + row * h / 3)};
            engine::Sprite* point = engine::Sprite::create(kPointImage);
            if (point == nullptr) return false;
            point->setScale(SCALE);
            point->setAnchorPoint({0.5f, 0.5f});
            point->setPosition(centres_[index]);
            addChild(point, 0, kPointTagBase + row + 10 * column);
            sprites_[index] = point;
            // The picture's own size does not include the scale, so SCALE is applied to get the
            // radius in pad coordinates.
            radius_ = point->getContentSize().width * 0.5f * SCALE;
        }
    }

    auto* listener = engine::TouchListener::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::TouchEvent*) { return touchBegan(touch); };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::TouchEvent*) { touchMoved(touch); };
    listener->onTouchEnded = [this](engine::Touch*, engine::TouchEvent*) { touchEnded(); };
    // A cancelled touch ends the drawing as a lift does, pattern report included. Otherwise
    // tracking_ would stay set and touchBegan would refuse every later touch.
    listener->onTouchCancelled = [this](engine::Touch*, engine::TouchEvent*) { touchEnded(); };
    engine::EventDispatcher::shared().addListenerForNode(listener, this);
    return true;
}

engine::Vec2 PatternLayer::ConvertTouchPosToPanelPos(engine::Vec2 pos) const {
    // Through the whole transform, so a touch lands right also while the screen slides.
    return convertToNodeSpace(pos);
}

bool PatternLayer::checkValidPoint(engine::Vec2 pos) const {
    const engine::Size& size = getContentSize();
    return pos.x >= 0 && pos.x <= size.width && pos.y >= 0 && pos.y <= size.height;
}

bool PatternLayer::IsContainedInRangeOfItem(int index, engine::Vec2 pos) const {
    if (index < 0 || index >= kPoints) return false;
    const engine::Vec2 centre = centres_[index];
    // The cheap square test comes first and spares the distance calculation for points further
    // away.
    const bool inSquare = std::abs(pos.x - centre.x) < radius_ && std::abs(pos.y - centre.y) < radius_;
    return inSquare && pos.distance(centre) <= radius_;
}

int PatternLayer::getSelectedItemIndex(engine::Vec2 pos) const {
    for (int index = 0; index < kPoints; ++index) {
        if (IsContainedInRangeOfItem(index, pos)) return index;
    }
    return -1;
}

engine::Vec2 PatternLayer::getItemBorderPos(int index, engine::Vec2 target) const {
    const engine::Vec2 c = centres_[index];
    const float dx = target.x - c.x;
    const float dy = target.y - c.y;
    if (dx == 0 && dy == 0) return kNoBorder;
    if (dx == 0) return {c.x, c.y + signOf(dy) * radius_};
    if (dy == 0) return {c.x + signOf(dx) * radius_, c.y};
    // The angle is taken from absolute lengths and the signs are put back afterwards, so one
    // formula serves all four quadrants. With dx = 30, dy = -40 and radius 20, the offset from the
    // centre is (12, -16).
    const float a = std::atan2(std::abs(dy), std::abs(dx));
    return {c.x + signOf(dx) * radius_ * std::cos(a), c.y + signOf(dy) * radius_ * std::sin(a)};
}

int PatternLayer::middlePoint(int from, int to) {
    const int rowGap = std::abs(rowOf(from) - rowOf(to));
    const int columnGap = std::abs(columnOf(from) - columnOf(to));
    // Accepts a gap of two along a row, a column or a diagonal. From 0 to 8 both gaps are 2 and
    // the middle is 4; from 0 to 5 the gaps are 1 and 2, no point lies halfway, and the result is
    // -1.
    const bool straight =
        (rowGap == 2 && (columnGap == 0 || columnGap == 2)) || (rowGap == 0 && columnGap == 2);
    if (!straight) return -1;
    const int row = (rowOf(from) + rowOf(to)) / 2;
    const int column = (columnOf(from) + columnOf(to)) / 2;
    return column + kColumns * row;
}

void PatternLayer::addNewDrawNode(int index) {
    if (lastPoint_ >= 0 && currentLine_ != nullptr) {
        // Recursion stops after one level, because the middle point is a single step from the last
        // one. It also moves lastPoint_ and currentLine_, so the borders below must be computed
        // after it. Going 1, 0, 2 gives the digits 1012: the step from 0 to 2 adds point 1 again.
        if (const int middle = middlePoint(lastPoint_, index); middle >= 0) {
            currentLine_->clear();
            // Selected again when it already was: a pattern may pass a point twice.
            addNewDrawNode(middle);
        }
        const engine::Vec2 from = getItemBorderPos(lastPoint_, centres_[index]);
        const engine::Vec2 to = getItemBorderPos(index, centres_[lastPoint_]);
        // Asking for the last point again makes both centres equal, which yields the (-1, -1)
        // mark; the call then returns without selecting anything.
        if (from.x < 0 || from.y < 0 || to.x < 0 || to.y < 0) return;
        currentLine_->drawLine(from, to, kLineColor);
    }
    sprites_[index]->setTexture(kSelectedImage);

    LineDrawNode* line = LineDrawNode::create();
    const int tag = kLineTagBase + static_cast<int>(selected_.size());
    removeChildByTag(tag);
    addChild(line, kLineZOrder, tag);
    selected_.push_back(index);
    currentLine_ = line;
    lastPoint_ = index;
    if (onPointAdded_) onPointAdded_();
}

bool PatternLayer::touchBegan(engine::Touch* touch) {
    // One finger draws; a second one is ignored.
    if (locked_ || tracking_) return false;
    const engine::Vec2 pos = ConvertTouchPosToPanelPos(touch->getLocation());
    if (!checkValidPoint(pos)) return false;
    if (const int index = getSelectedItemIndex(pos); index >= 0) {
        tracking_ = true;
        addNewDrawNode(index);
    }
    // A touch on the pad but off the points is accepted too, but tracking_ stays false, so later
    // moves do not begin a pattern.
    return true;
}

void PatternLayer::touchMoved(engine::Touch* touch) {
    if (!tracking_) return;
    const engine::Vec2 pos = ConvertTouchPosToPanelPos(touch->getLocation());
    if (!checkValidPoint(pos)) return;
    const int index = getSelectedItemIndex(pos);
    // Returns before the clear, so the line stays as it was while the finger is over a selected
    // point. Only the middle-point rule can therefore repeat a point during a drag.
    if (index >= 0 && std::find(selected_.begin(), selected_.end(), index) != selected_.end()) return;
    currentLine_->clear();
    if (index >= 0) {
        addNewDrawNode(index);
        return;
    }
    if (IsContainedInRangeOfItem(lastPoint_, pos)) return;
    const engine::Vec2 border = getItemBorderPos(lastPoint_, pos);
    if (border.x >= 0 && border.y >= 0)
        currentLine_->drawSegment(border, pos, LineDrawNode::kLineRadius, kLineColor);
}

void PatternLayer::touchEnded() {
    if (!tracking_) return;
    tracking_ = false;
    if (selected_.empty()) return;
    // Removes the loose segment that led to the finger; the lines between points are in earlier
    // nodes and stay visible.
    currentLine_->clear();
    if (!onEnded_) return;
    const std::string pattern = getPatternString();
    // Locked before the call, because the owner may call clearPath inside it; locking afterwards
    // would undo that unlock.
    locked_ = true;
    onEnded_(pattern.c_str());
}

std::string PatternLayer::getPatternString() const {
    std::string pattern;
    for (const int index : selected_)
        pattern += static_cast<char>('0' + index);
    return pattern;
}

void PatternLayer::setPointImages(const char* file) {
    for (engine::Sprite* point : sprites_)
        point->setTexture(file);
}

void PatternLayer::setRedPath() {
    const engine::Rgba red(COLOR_RED, 255);
    // Line i joins points i and i + 1, so the last point's node is left out: four points have
    // three joining lines, tagged 201 to 203.
    for (std::size_t i = 0; i + 1 < selected_.size(); ++i) {
        if (auto* line = dynamic_cast<LineDrawNode*>(getChildByTag(kLineTagBase + static_cast<int>(i))))
            line->redrawLine(red);
    }
    for (const int index : selected_)
        sprites_[index]->setTexture(kWrongImage);
}

void PatternLayer::clearPath() {
    locked_ = true;
    setPointImages(kPointImage);
    engine::logLine("remove last node : %d", static_cast<int>(selected_.size()));
    // The last point's line (the one that followed the finger) goes too.
    for (std::size_t i = 0; i < selected_.size(); ++i)
        removeChildByTag(kLineTagBase + static_cast<int>(i));
    // The node has just been removed from the pad, so the pointer must not be used again.
    currentLine_ = nullptr;
    lastPoint_ = -1;
    selected_.clear();
    tracking_ = false;
    locked_ = false;
}

}  // namespace tolvar
