/*
 * Draws a product page whose contents move in two groups: the overview nodes in contents_ and the
 * three tier captions. Both groups follow the same vertical drag through scrollContents and
 * scrollContentsM, which limit the movement and derive opacity, scale and colour from position. A
 * release or tap ends in scrollToPos, which switches the state and rate at once and, if animated,
 * starts a slide for handleUpdate to advance each frame. Both slides and the drag share
 * direction_, so it must be set before either scroll method runs.
 */
#include "core/screens/product/HomePage.h"

#include <algorithm>
#include <cmath>

#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/bridge/ZKUtils.h"
#include "core/net/ZKEndpoints.h"
#include "core/screens/product/ZKHomeProducts.h"
#include "engine/ui/Button.h"

namespace tolvar {
namespace {

constexpr const char* kSystemFont = "Arial";
constexpr float kEdgeDamping = 0.3f;
constexpr float kSmallCaption = 0.8f;
// Just under 0.2, so that half a row away gives the small scale exactly.
constexpr float kCaptionGrowth = 0.19999999f;
// How far the overview may be pulled below its rest position.
constexpr float kPullBelow = 160;
constexpr float kOverviewSnap = 30;  // design pixels
constexpr float kTierSnap = 5;       // points on every screen

// Ordered from the highest tier down: entry i belongs to state i + 1, matching the rate keys
// chosen in scrollToPos.
constexpr const char* kCaptionTexts[HomePage::kTierCount] = {
    "投资金额大于10万元",
    "投资金额在3万元与10万元之间",
    "投资金额少于3万元",
};

engine::Label* systemLabel(const std::string& text, float size, engine::Rgb color) {
    engine::Label* label = engine::Label::createSystemFont(text, kSystemFont, size * SCALE);
    if (label != nullptr) label->setColor(color);
    return label;
}

engine::Label* appLabel(const std::string& text, int size, engine::Rgb color) {
    engine::Label* label = ZKUtils::createLabel(text, size);
    if (label != nullptr) label->setColor(color);
    return label;
}

void place(engine::Node& node, engine::Vec2 anchor, float x, float y) {
    node.setAnchorPoint(anchor);
    node.setPosition(x, y);
}

std::uint8_t opacityOf(float fraction) {
    return static_cast<std::uint8_t>(std::clamp(fraction * 255.0f, 0.0f, 255.0f));
}

}  // namespace

// Uses the same width-against-height test as compact_, so a page that gets the smaller fonts also
// gets the shorter rows.
float HomePage::rowHeight(float pageHeight) {
    return SCREEN_W > pageHeight ? 80 * SCALE : MONEY_H;
}

HomePage* HomePage::create(const engine::IntValueMap& record) {
    return engine::createInitialized<HomePage>(record);
}

bool HomePage::init(const engine::IntValueMap& record) {
    if (!engine::Layer::init()) return false;
    // The copy is needed after construction too, since scrollToPos reads the tier's rate from it
    // at each change.
    record_ = record;
    width_ = SCREEN_W;
    height_ = SCREEN_H - TOP_H - BOT_H - DAYBAR_H - 200 * SCALE;
    compact_ = width_ > height_;
    row_ = rowHeight(height_);
    circleRest0_ = 0.5f * height_;
    circleRestTier_ = height_ - (compact_ ? 80 : 160) * SCALE;
    // Heights of the first caption in states 0 to 3; the others hang one row apart below it. In
    // state 0 it lies half a row under the page's bottom edge. In state s, caption s - 1 comes to
    // 3 rows: for state 3 that is 5 rows less 2.
    captionRest_ = {-0.5f * row_, 3 * row_, 4 * row_, 5 * row_};
    // A drag over the full page height takes the circle through its whole travel, while between
    // tiers a drag over the full screen height moves the captions by one row.
    travelRatio_ = (circleRestTier_ - circleRest0_) / height_;
    tierFactor_ = row_ / SCREEN_H;
    setContentSize({width_, height_});
    return buildOverview() && buildCaptions();
}

std::string HomePage::field(int key) const {
    const auto found = record_.find(key);
    return found == record_.end() ? std::string() : found->second.asString();
}

// Nodes registered here move together with the circle, and fade with it unless they carry
// kKeepOpaqueTag.
void HomePage::addContent(engine::Node* node, int tag) {
    addChild(node, 0, tag);
    contents_.emplace_back(node);
}

bool HomePage::buildOverview() {
    const float s = SCALE;
    const auto pick = [this](float regular, float compact) { return compact_ ? compact : regular; };

    circle_ = engine::Sprite::create("img/home_circle.png");
    engine::Label* tilde = systemLabel("~", pick(80, 60), COLOR_DARK);
    engine::Label* smallPercent = systemLabel("%", pick(50, 30), COLOR_DARK);
    engine::Label* lowRate = systemLabel(field(PRODUCT_L_RATE), pick(76, 60), COLOR_DARK);
    bigPercent_ = systemLabel("%", pick(80, 60), COLOR_RED);
    bigRate_ = systemLabel(field(PRODUCT_H_RATE), pick(180, 150), COLOR_RED);
    engine::Label* rateName = appLabel("年化收益率", compact_ ? FS_MINI : FS_SMALL, COLOR_GRAY);
    engine::Label* termName = appLabel("投资期", FS_MIDDLE, COLOR_DARK);
    engine::Label* term = appLabel(field(PRODUCT_PERIOD), FS_MIDDLE, COLOR_RED);
    engine::Label* days = appLabel("天", FS_MIDDLE, COLOR_DARK);
    engine::Label* guarantee = appLabel("本息担保，安全无忧", FS_MIDDLE, COLOR_GREEN);
    engine::Sprite* shield = engine::Sprite::create("img/home_security.png");
    // One check covers all nodes, since the layout below measures them against each other without
    // further tests.
    if (!circle_ || !tilde || !smallPercent || !lowRate || !bigPercent_ || !bigRate_ || !rateName ||
        !termName || !term || !days || !guarantee || !shield)
        return false;

    circle_->setScale(pick(1.0f, 0.8f) * s);
    circle_->setPosition(0.5f * width_, 0.5f * height_);
    const engine::Rect disc = circle_->getBoundingBox();
    const float cy = circle_->getPositionY();

    // Placement order matters from here on: each line reads the bounding box of a node placed
    // before it. An anchor of 1 puts a node's right edge at the given x, so the rates grow
    // leftwards from their percent signs however many digits they have.
    place(*tilde, {0.5f, 0.5f}, CENTER_X, cy + 100 * s);
    place(*smallPercent, {1, 0.5f}, tilde->getBoundingBox().minX(), cy + 90 * s);
    place(*lowRate, {1, 0}, smallPercent->getBoundingBox().minX(),
          smallPercent->getBoundingBox().minY() - 10 * s);
    place(*bigPercent_, {0.5f, 0.5f}, disc.maxX() - 125 * s, cy - 95 * s);
    place(*bigRate_, {1, 0.5f}, bigPercent_->getBoundingBox().minX(), cy - 45 * s);
    place(*rateName, {1, 0.5f}, bigPercent_->getBoundingBox().maxX(), cy - 95 * s - pick(80, 50) * s);

    // The circle is centred, so the same gap is left above and below it; the term line sits in the
    // middle of the upper one and the guarantee line in the middle of the lower one.
    const float gap = (height_ - disc.size.height) / 2;
    const float termY = disc.maxY() + gap / 2;
    const float guaranteeY = gap / 2;
    place(*termName, {1, 0.5f}, CENTER_X, termY);
    place(*term, {0, 0.5f}, CENTER_X, termY);
    place(*days, {0, 0.5f}, term->getBoundingBox().maxX(), termY);
    place(*guarantee, {0.5f, 0.5f}, CENTER_X + 10 * s, guaranteeY);
    shield->setScale(s);
    place(*shield, {1, 0.5f}, guarantee->getBoundingBox().minX() - 10 * s, guaranteeY);

    const engine::Size textSize = guarantee->getContentSize();
    // The touch area exceeds the text by 30 scaled pixels on the left and right and 20 at the top
    // and bottom.
    guaranteeButton_ = ZKUtils::createEmptyBtn({textSize.width + 60 * s, textSize.height + 40 * s});
    if (guaranteeButton_ == nullptr) return false;
    guaranteeButton_->setPosition(guarantee->getPosition());
    guaranteeButton_->onTouch(
        [this](engine::Widget* sender, engine::TouchPhase type) { guaranteeTouched(sender, type); });

    addContent(circle_);
    addContent(tilde);
    addContent(smallPercent);
    addContent(lowRate);
    // The big rate, its percent sign and its name stay visible in the tier states, where the rest
    // of the overview has faded out.
    addContent(bigPercent_, kKeepOpaqueTag);
    addContent(bigRate_, kKeepOpaqueTag);
    addContent(rateName, kKeepOpaqueTag);
    addContent(termName);
    addContent(term);
    addContent(days);
    addContent(guarantee);
    addContent(shield);
    addContent(guaranteeButton_);
    return true;
}

bool HomePage::buildCaptions() {
    for (int i = 0; i < kTierCount; ++i) {
        engine::Label* caption = appLabel(kCaptionTexts[i], compact_ ? FS_MIDDLE : FS_LARGE, COLOR_GRAY);
        if (caption == nullptr) return false;
        // The captions start at -0.5, -1.5 and -2.5 rows, below the page, and fully transparent.
        place(*caption, {0, 0.5f}, 180 * SCALE, captionRest_[0] - static_cast<float>(i) * row_);
        caption->setScale(kSmallCaption);
        caption->setOpacity(0);
        addChild(caption, 0);
        captions_[i] = caption;
    }
    return true;
}

void HomePage::scrollContents(float dy) {
    // In states 2 and 3 the overview stays parked at the top and only the captions move.
    if (state_ > 1) return;
    const float cy = circle_->getPositionY();
    if (direction_ == 0) {
        if (cy + dy >= circleRestTier_) {
            dy = circleRestTier_ - cy;
        } else if (!circleSlide_.active && cy >= circleRestTier_) {
            dy *= kEdgeDamping;
        }
    } else {
        // Downwards the circle may pass its rest position, but from there each drag step counts
        // for only 0.3 of its length, so 10 points move it by 3, until the limit stops it.
        const float lowest = circleRest0_ - kPullBelow * SCALE;
        if (cy + dy <= lowest) {
            dy = lowest - cy;
        } else if (!circleSlide_.active && cy <= circleRest0_) {
            dy *= kEdgeDamping;
        }
    }
    for (const auto& node : contents_)
        node->setPositionY(node->getPositionY() + dy);
    // Opacity is full at the overview position, zero at the tier position and about 127 halfway.
    // It depends on position alone, so drags and slides fade alike.
    const std::uint8_t opacity =
        opacityOf((circleRestTier_ - circle_->getPositionY()) / (circleRestTier_ - circleRest0_));
    for (const auto& node : contents_) {
        if (node->getTag() != kKeepOpaqueTag) node->setOpacity(opacity);
    }
}

// Moves the captions within one row beyond their outermost rest positions: the last caption stops
// at 4 rows, against 3 when it is chosen, and the first at -1.5 rows, against -0.5 in the
// overview.
void HomePage::scrollContentsM(float dy) {
    if (direction_ == 0) {
        const float top = captionRest_[1] + row_;
        if (captions_[2]->getPositionY() + dy >= top) dy = top - captions_[2]->getPositionY();
    } else {
        const float bottom = captionRest_[0] - row_;
        if (captions_[0]->getPositionY() + dy <= bottom) dy = bottom - captions_[0]->getPositionY();
    }
    for (engine::Label* caption : captions_)
        caption->setPositionY(caption->getPositionY() + dy);
    // Captions fade in as the first one rises from -0.5 to 3 rows, so at 1.25 rows they are half
    // visible; higher up the value stays at 255.
    const std::uint8_t opacity =
        opacityOf((captions_[0]->getPositionY() - captionRest_[0]) / (captionRest_[1] - captionRest_[0]));
    const float selection = 3 * row_;
    const float half = 0.5f * row_;
    for (engine::Label* caption : captions_) {
        caption->setOpacity(opacity);
        // A caption at the selection height has scale 1, one a quarter of a row off about 0.9, and
        // beyond half a row it is small and grey.
        const float d = std::fabs(caption->getPositionY() - selection);
        if (d > half) {
            caption->setColor(COLOR_GRAY);
            caption->setScale(kSmallCaption);
        } else {
            caption->setColor(COLOR_DARK);
            caption->setScale(1 - (d / half) * kCaptionGrowth);
        }
    }
}

float HomePage::handleTouchMove(const engine::Touch* touch) {
    const float dy = touch->getLocation().y - touch->getPreviousLocation().y;
    direction_ = dy >= 0 ? 0 : 1;
    // State 1 counts as overview until the circle has reached the top, so dragging back from a
    // tier starts with the tier factor and turns to the faster or slower circle ratio once the
    // circle has left its place.
    const bool overview = state_ == 0 || (state_ == 1 && circle_->getPositionY() < circleRestTier_);
    const float d = dy * (overview ? travelRatio_ : tierFactor_);
    scrollContents(d);
    scrollContentsM(d);
    // This is the scaled drag as passed to both scroll methods, before either of them limits or
    // damps it.
    return d;
}

void HomePage::handleTouchEnd() {
    const float threshold = state_ == 0 ? kOverviewSnap * SCALE : kTierSnap;
    // The first caption's distance from its rest position measures the drag, positive upwards. In
    // state 2, ending 6 points above 4 rows passes the 5-point threshold and gives state 3. One
    // release changes the state by one at most, and a shorter drag slides back to where it began.
    const float d = captions_[0]->getPositionY() - captionRest_[state_];
    int state = state_;
    if (d >= threshold) {
        state = std::min(state + 1, kTierCount);
    } else if (d <= -threshold) {
        state = std::max(state - 1, 0);
    }
    scrollToPos(state, true);
}

int HomePage::handleTouchClick(const engine::Touch* touch) {
    const engine::Vec2 point = convertToNodeSpace(touch->getLocation());
    // The overview reacts to the circle alone; returning here also keeps the transparent captions
    // from taking taps.
    if (state_ == 0) {
        if (!circle_->getBoundingBox().contains(point)) return -1;
        scrollToPos(1, true);
        return 1;
    }
    const engine::Rect rate = bigRate_->getBoundingBox();
    const engine::Rect percent = bigPercent_->getBoundingBox();
    const float minX = std::min(rate.minX(), percent.minX());
    const float minY = std::min(rate.minY(), percent.minY());
    // The rate and its percent sign count as one tap area, the smallest rectangle around both. It
    // is tested before the captions, so it wins where they overlap.
    const engine::Rect bigFigure(minX, minY, std::max(rate.maxX(), percent.maxX()) - minX,
                                 std::max(rate.maxY(), percent.maxY()) - minY);
    if (bigFigure.contains(point)) {
        scrollToPos(0, true);
        return 0;
    }
    for (int i = 0; i < kTierCount; ++i) {
        if (!captions_[i]->getBoundingBox().contains(point)) continue;
        if (i + 1 == state_) return -1;
        scrollToPos(i + 1, true);
        return i + 1;
    }
    return -1;
}

void HomePage::scrollToPos(int state, bool animated) {
    if (state < 0 || state > kTierCount) return;
    // The overview shows the high rate, the same as state 1, so the figure does not change when
    // the circle first rises.
    const int rateKey = state <= 1 ? PRODUCT_H_RATE : state == 2 ? PRODUCT_M_RATE : PRODUCT_L_RATE;
    bigRate_->setString(field(rateKey));
    state_ = state;
    // Risen with the faded overview, the invisible button would otherwise swallow the caption taps.
    guaranteeButton_->setTouchEnabled(state == 0);
    // Both shifts start from the current positions, so a new target set in the middle of a drag or
    // slide continues from there without a jump.
    const float circleShift = circleRest(state) - circle_->getPositionY();
    const float captionShift = captionRest_[state] - captions_[0]->getPositionY();
    if (animated) {
        // Each slide gets its own speed, distance over 0.2 seconds, so circle and captions arrive
        // together although they travel different distances. For states 2 and 3 no circle slide is
        // started, as scrollContents would ignore it.
        if (state <= 1) circleSlide_ = {true, circleShift, std::fabs(circleShift) / kSlideSeconds};
        captionSlide_ = {true, captionShift, std::fabs(captionShift) / kSlideSeconds};
        // The captions decide the direction for both slides. A shift of zero counts as downwards,
        // where the end test holds at once, so such a slide is over after one frame.
        direction_ = captionShift > 0 ? 0 : 1;
        return;
    }
    // A page that is put in place must not go on with a slide it started earlier.
    circleSlide_ = {};
    captionSlide_ = {};
    for (const auto& node : contents_) {
        node->setPositionY(node->getPositionY() + circleShift);
        if (state == 0) {
            node->setOpacity(255);
        } else if (node->getTag() != kKeepOpaqueTag) {
            node->setOpacity(0);
        }
    }
    for (int i = 0; i < kTierCount; ++i) {
        engine::Label* caption = captions_[i];
        caption->setPositionY(caption->getPositionY() + captionShift);
        // State 0 has no chosen caption; otherwise state 1 stands for caption 0, and so on.
        const bool chosen = state > 0 && i == state - 1;
        caption->setScale(chosen ? 1.0f : kSmallCaption);
        caption->setColor(chosen ? COLOR_DARK : COLOR_GRAY);
        caption->setOpacity(state == 0 ? 0 : 255);
    }
}

// With 70 points left at 350 a second, a frame of 0.02 seconds moves 7 and leaves 63; downwards
// the same values are negative. A step that would reach or pass the target is replaced by the
// exact rest, so a slide does not overshoot. Clearing the finished slide is left to the caller.
float HomePage::stepSlide(Slide& slide, float dt, bool& ends) const {
    const float step = dt * slide.speed;
    ends = direction_ == 0 ? slide.remaining - step <= 0 : slide.remaining + step >= 0;
    if (ends) return slide.remaining;
    const float move = direction_ == 0 ? step : -step;
    slide.remaining -= move;
    return move;
}

bool HomePage::handleUpdate(float dt) {
    bool ends = false;
    // The last step is applied while the slide is still active, so it is not damped.
    if (circleSlide_.active) {
        scrollContents(stepSlide(circleSlide_, dt, ends));
        if (ends) circleSlide_ = {};
    }
    if (captionSlide_.active) {
        scrollContentsM(stepSlide(captionSlide_, dt, ends));
        if (ends) captionSlide_ = {};
    }
    return circleSlide_.active || captionSlide_.active;
}

void HomePage::guaranteeTouched(engine::Widget*, engine::TouchPhase type) {
    // The state is tested here as well as through the button's touch switch, so a touch that ends
    // after the page has left the overview opens nothing.
    if (type != engine::TouchPhase::Ended || state_ != 0) return;
    ZKUtils::sendUmengEvent("c_1_0_0_hp_intro");
    engine::IntValueMap page{{11, engine::Value("Tolvar介绍")},
                             {1, engine::Value(webPageUrl(PAGE_INTRODUCTION))}};
    ZKManager::getInstance()->getZKMain()->pushLayer(ZKID_WEB, engine::Value(std::move(page)), false);
}

}  // namespace tolvar
