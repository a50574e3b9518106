/*
 * Draws the three amount tiers above a segmented bar and recolours them for an amount. init builds
 * the children once; updateStatistics then writes a product's rates, while updateProgress sets the
 * width of the orange fill and hands the amount's band to paintBand for the colours. Both updates
 * use the children without null checks, so they need an init that returned true. Fill and band are
 * worked out separately from the limits 30,000, 100,000 and 200,000, so a changed limit has to be
 * changed in both places.
 */
#include "core/screens/product/PiaoProgress.h"

#include <algorithm>

#include "core/app/ZKConst.h"
#include "core/bridge/ZKUtils.h"
#include "core/screens/product/AmountRules.h"
#include "core/screens/product/ZKHomeProducts.h"

namespace tolvar {
namespace {

constexpr float kBarY = 130;
constexpr int kTrackZOrder = 1;
constexpr int kFillZOrder = 2;
// "img/calc_bar_mid.png" is this many units wide.
constexpr float kMidPictureWidth = 10;

// Bands of an accepted amount: tier 1, tier 2, tier 3 below 200,000, and from 200,000 on.
constexpr int kOutside = -1;
constexpr int kBandFull = 3;

// A limit belongs to the band above it: 99,999 gives 1 and 100,000 gives 2. The isAccepted test
// has to come first, since the comparisons alone would put a refused small amount into band 0.
int bandOf(int amount) {
    if (!amount::isAccepted(amount)) return kOutside;
    if (amount < 30000) return 0;
    if (amount < 100000) return 1;
    if (amount < 200000) return 2;
    return kBandFull;
}

// Null when the sprite can't be created, which the add methods turn into a failed init. setScale
// covers both axes, so a caller that needs another width sets scaleX afterwards.
engine::Sprite* tinted(const char* file, engine::Rgb color) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (sprite == nullptr) return nullptr;
    sprite->setScale(SCALE);
    sprite->setColor(color);
    return sprite;
}

engine::Rgb litWhen(bool lit) {
    return lit ? COLOR_ORANGE : COLOR_ASH;
}

}  // namespace

PiaoProgress* PiaoProgress::create() {
    return engine::createInitialized<PiaoProgress>();
}

bool PiaoProgress::init() {
    if (!engine::ColorLayer::init({COLOR_WHITE.r, COLOR_WHITE.g, COLOR_WHITE.b, 255}, {SCREEN_W, PROGRESS_H}))
        return false;
    setOpacityReachesChildren(true);
    // Leaves 40 * SCALE free on either side. It has to be set before addBar, which stretches the
    // track to it; barWidth() reads 0 until a first init has come this far.
    barWidth_ = SCREEN_W - 80 * SCALE;
    const float w = barWidth_;
    // The marks stand on the thirds of the bar, and each tier's texts in the middle of its third:
    // w/6, w/2 and 5w/6.
    const float b1 = 40 * SCALE + w / 3;
    const float b2 = 40 * SCALE + 2 * w / 3;
    const char* captions[3] = {"3万以下", "3万-10万", "10万以上"};
    for (int i = 0; i < 3; ++i) {
        if (!addTier(i, captions[i], 40 * SCALE + w / 6 + static_cast<float>(i) * w / 3)) return false;
    }
    return addBar() && addMark(marks_[0], "3万", b1) && addMark(marks_[1], "10万", b2);
}

bool PiaoProgress::addTier(int tier, const std::string& caption, float x) {
    rates_[tier] = ZKUtils::createLabel("( 0.0% )", FS_MIDDLE);
    badges_[tier] = tinted("img/calc_title.png", COLOR_ASH);
    engine::Label* name = ZKUtils::createLabel(caption, FS_SMALL);
    if (rates_[tier] == nullptr || badges_[tier] == nullptr || name == nullptr) return false;
    rates_[tier]->setColor(COLOR_GRAY);
    rates_[tier]->setAnchorPoint({0.5f, 0.5f});
    rates_[tier]->setPosition(x, 280 * SCALE);
    badges_[tier]->setPosition(x, 185 * SCALE);
    name->setColor(COLOR_WHITE);
    name->setAnchorPoint({0.5f, 0.5f});
    name->setPosition(x, 190 * SCALE);
    addChild(rates_[tier]);
    addChild(badges_[tier]);
    addChild(name);
    return true;
}

bool PiaoProgress::addBar() {
    leftCap_ = tinted("img/calc_bar_left.png", COLOR_ASH);
    track_ = tinted("img/calc_bar_mid.png", COLOR_ASH);
    fill_ = tinted("img/calc_bar_mid.png", COLOR_ORANGE);
    rightCap_ = tinted("img/calc_bar_right.png", COLOR_ASH);
    if (!leftCap_ || !track_ || !fill_ || !rightCap_) return false;
    // The left cap hangs by its right edge and the right cap by its left edge, so both lie outside
    // the barWidth_ between them.
    leftCap_->setAnchorPoint({1, 0.5f});
    leftCap_->setPosition(40 * SCALE, kBarY * SCALE);
    // barWidth_ already contains SCALE, so this replaces the x scale set by tinted: a picture 10
    // units wide times barWidth_ / 10 is barWidth_ again.
    track_->setScaleX(barWidth_ / kMidPictureWidth);
    track_->setPosition(CENTER_X, kBarY * SCALE);
    fill_->setScaleX(0);
    fill_->setAnchorPoint({0, 0.5f});
    fill_->setPosition(leftCap_->getBoundingBox().maxX(), kBarY * SCALE);
    rightCap_->setAnchorPoint({0, 0.5f});
    rightCap_->setPosition(SCREEN_W - 40 * SCALE, kBarY * SCALE);
    addChild(leftCap_);
    addChild(track_, kTrackZOrder);
    addChild(fill_, kFillZOrder);
    addChild(rightCap_);
    return true;
}

bool PiaoProgress::addMark(Mark& mark, const std::string& caption, float x) {
    mark.left = tinted("img/calc_indic_left.png", COLOR_ASH);
    mark.right = tinted("img/calc_indic_right.png", COLOR_ASH);
    mark.caption = ZKUtils::createLabel(caption, FS_MIDDLE);
    if (!mark.left || !mark.right || !mark.caption) return false;
    mark.left->setAnchorPoint({1, 1});
    mark.left->setPosition(x, 122 * SCALE);
    mark.right->setAnchorPoint({0, 1});
    mark.right->setPosition(x, 122 * SCALE);
    mark.caption->setColor(COLOR_GRAY);
    mark.caption->setAnchorPoint({0.5f, 0.5f});
    mark.caption->setPosition(x, 50 * SCALE);
    addChild(mark.left);
    addChild(mark.right);
    addChild(mark.caption);
    return true;
}

void PiaoProgress::updateStatistics(const engine::Value& record) {
    // In tier order, low to high, to match the index addTier used for rates_.
    const ProductKey keys[3] = {PRODUCT_L_RATE, PRODUCT_M_RATE, PRODUCT_H_RATE};
    for (int i = 0; i < 3; ++i)
        rates_[i]->setString("( " + productField(record, keys[i]) + "% )");
}

// Reverses the division at the end of updateProgress: a scaleX of 30 is a fill of 300.
float PiaoProgress::getFillWidth() const {
    return fill_->getScaleX() * kMidPictureWidth;
}

// Inside a tier the fill grows by thirtieths of the bar, with integer division dropping the rest.
// 50,000 gives (50,000 - 30,000) / 7,000 = 2 steps past the first third. A tier ends at 9 steps;
// the tenth is the start of the next one.
void PiaoProgress::updateProgress(int a) {
    const float w = barWidth_;
    const float step = w / 30;
    float fill = 0;
    if (!amount::isAccepted(a)) {
        fill = 0;
    } else if (a < 30000) {
        // Below 3,000 the division gives 0, and max still shows one step.
        fill = step * static_cast<float>(std::max(1, a / 3000));
    } else if (a < 37000) {
        // The step count would be 0 here, so w/50 carries the fill just past the mark. It is less
        // than the w/30 reached at 37,000, so the fill doesn't shrink as the amount rises.
        fill = w / 3 + w / 50;
    } else if (a < 100000) {
        fill = w / 3 + step * static_cast<float>((a - 30000) / 7000);
    } else if (a < 110000) {
        fill = 2 * w / 3 + w / 50;
    } else if (a < 200000) {
        fill = 2 * w / 3 + step * static_cast<float>((a - 100000) / 10000);
    } else {
        fill = w;
    }
    fill_->setScaleX(fill / kMidPictureWidth);
    paintBand(bandOf(a));
}

void PiaoProgress::paintBand(int band) {
    const bool inRange = band != kOutside;
    // Band 3 has no badge of its own and lights the third; only the right cap tells it from band
    // 2.
    for (int i = 0; i < 3; ++i)
        badges_[i]->setColor(litWhen(band == i || (i == 2 && band == kBandFull)));
    leftCap_->setColor(litWhen(inRange));
    rightCap_->setColor(litWhen(band == kBandFull));
    for (int m = 0; m < 2; ++m) {
        // Mark 1 lights from tier 2 on, mark 2 from tier 3 on; outside the range the captions go grey.
        const bool lit = band >= m + 1;
        marks_[m].left->setColor(litWhen(lit));
        marks_[m].right->setColor(litWhen(lit));
        marks_[m].caption->setColor(inRange ? litWhen(lit) : COLOR_GRAY);
    }
    // Outside the range the rate labels keep the colours they had.
    if (!inRange) return;
    const int lit = std::min(band, 2);
    for (int i = 0; i < 3; ++i)
        rates_[i]->setColor(i == lit ? COLOR_ORANGE : COLOR_GRAY);
}

}  // namespace tolvar
