/*
 * Sums the invested money over the product terms into three totals and lists a card per term
 * beneath them. The request goes out from initZKLayer and again from refreshFigures. An answer
 * with a body replaces groups_ and a failed one keeps it, but both end in buildCells, which draws
 * the whole list anew. A tap on a card hands its term to InvestDetail under key 1.
 */
#include "core/screens/wealth/InvestedMoney.h"

#include <algorithm>

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/widgets/ZKDButton.h"

namespace tolvar {
namespace {

// Design pixels.
constexpr float kCardPitch = 692;
constexpr float kCardHeight = 643;
// The three totals and the note beneath them, measured from the top: strips of 170 ending at 225,
// 400, 575 and 750 leave 5 between them.
constexpr float kTotalsHeight = 750;
constexpr float kStripHeight = 170;
constexpr float kMargin = 50;
constexpr float kValueMargin = 206;
constexpr float kMinHeight = 700;

// These three arrays and totals_ share one index: 0 is investAmt, 1 redAmt, 2 incomeAmt. The
// getters in the header rely on that order.
constexpr const char* kTotalCaptions[] = {"总持有金额 ( 元 )", "体验金额 ( 元 )", "预期总收益 ( 元 )"};
constexpr float kTotalBottoms[] = {225, 400, 575};
constexpr const char* kSummedKeys[] = {"investAmt", "redAmt", "incomeAmt"};

}  // namespace

const cards::Fields InvestedMoney::kGroupFields = {
    {"period", ""}, {"investAmt", "0.00"}, {"originAmt", "0.00"}, {"incomeAmt", "0.00"}, {"redAmt", "0.00"}};

bool InvestedMoney::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    minHeight_ = std::max(SCREEN_H - TOP_H, kMinHeight * SCALE);
    list_ = cards::addStillList(this, minHeight_);
    if (list_ == nullptr) return false;
    // Sent last, because the answer is drawn into list_.
    initWithServerData();
    return true;
}

void InvestedMoney::initWithServerData() {
    sendFastHttp({{kBaseUrlKey, PATH_INVESTING_MONEY},
                  {"userName", ZKDATA::getUserNm()},
                  {"mobileNo", ZKDATA::getMobileNo()}});
}

void InvestedMoney::refreshFigures() {
    initWithServerData();
}

void InvestedMoney::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    // Drawing without an answer still shows the totals: zeros at first, later the sums of the last
    // groups received.
    if (body == nullptr) {
        buildCells();
        return;
    }
    groups_ = cards::readRecords(*body, kGroupFields);
    buildCells();
    if (groups_.empty()) list_->finishLoad(true);
}

void InvestedMoney::buildCells() {
    engine::Node* content = list_->getInnerContainer();
    content->removeAllChildren();
    cards_.clear();
    const float s = SCALE;
    // Two groups at SCALE 1 need 2 * 692 + 750 = 2134, and the cards then have their bottoms at
    // 692 and 0. A shorter column is raised to minHeight_, with the spare room below the cards.
    const float top =
        std::max(static_cast<float>(groups_.size()) * kCardPitch * s + kTotalsHeight * s, minHeight_);
    // The totals are added up here from the groups: investAmt of 1000.00 and 500.50 show as
    // 1500.50.
    double sums[3] = {0, 0, 0};
    for (const cards::Record& group : groups_)
        for (int i = 0; i < 3; ++i)
            sums[i] += cards::amountValue(cards::field(group, kSummedKeys[i]));
    for (int i = 0; i < 3; ++i) {
        engine::Node* strip = cards::addStrip(content, kStripHeight * s, top - kTotalBottoms[i] * s);
        if (strip == nullptr) return;
        const float middle = kStripHeight / 2 * s;
        cards::addLabel(strip, kTotalCaptions[i], FS_MIDDLE, COLOR_DARK, cards::kMiddleLeft,
                        {kMargin * s, middle});
        totals_[i] = cards::addLabel(strip, cards::twoDecimals(sums[i]), FS_MIDDLE, COLOR_DARK,
                                     cards::kMiddleRight, {SCREEN_W - kMargin * s, middle});
    }
    // Unlike the totals, the note may fail without stopping the cards.
    if (engine::Node* note = cards::addStrip(content, kStripHeight * s, top - kTotalsHeight * s))
        cards::addLabel(note, "到期会自动赎回到账户余额", FS_SMALL, COLOR_GRAY, cards::kCentre,
                        {CENTER_X, kStripHeight / 2 * s});
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        const float bottom = top - kTotalsHeight * s - kCardPitch * s * static_cast<float>(i + 1);
        if (!buildCard(content, static_cast<int>(i), bottom)) return;
    }
    list_->setInnerContainerSize({SCREEN_W, top});
    list_->jumpToTop();
}

bool InvestedMoney::buildCard(engine::Node* content, int index, float bottom) {
    const cards::Record& group = groups_[static_cast<std::size_t>(index)];
    const float s = SCALE;
    ZKDButton* card = cards::addCard(content, "img/img_gray.png", kCardHeight * s, bottom, index);
    if (card == nullptr) return false;
    card->onTouch([this](engine::Widget* sender, engine::TouchPhase type) { btnTouched(sender, type); });
    cards_.push_back(card);

    const float left = kMargin * s;
    // The figures end 206 from the right edge, which leaves room for the picture set at the 50
    // margin.
    const float right = SCREEN_W - kValueMargin * s;
    engine::Label* term = cards::addLabel(card, cards::field(group, "period") + "天", FS_MIDDLE, COLOR_RED,
                                          cards::kMiddleLeft, {left, 561 * s});
    if (term == nullptr) return false;
    cards::addLabel(card, "投资期", FS_MIDDLE, COLOR_DARK, cards::kMiddleLeft,
                    {term->getBoundingBox().maxX(), 561 * s});
    cards::addSeparator(card, SCREEN_W * 0.8f / 12, 1, 472 * s);
    cards::addHoldingFigures(card, group, left, right, {372, 236, 100});
    cards::addPicture(card, "img/mine_icon5.png", cards::kMiddleRight, {SCREEN_W - left, 321.5f * s});
    return true;
}

engine::Widget* InvestedMoney::getCard(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= cards_.size()) return nullptr;
    return cards_[static_cast<std::size_t>(index)];
}

// The tag is the group's index, given to the card in buildCard. InvestDetail::initZKLayer fails on
// an empty term, so a group needs its period for the next screen to be made.
void InvestedMoney::btnTouched(engine::Widget* sender, engine::TouchPhase type) {
    if (type != engine::TouchPhase::Ended || sender == nullptr) return;
    const int index = sender->getTag();
    if (index < 0 || static_cast<std::size_t>(index) >= groups_.size()) return;
    ZKMain* main = screen::navigator();
    if (main == nullptr) return;
    main->pushLayer(ZKID_INVEST_DETAIL,
                    engine::IntValueMap{
                        {1, engine::Value(cards::field(groups_[static_cast<std::size_t>(index)], "period"))}},
                    false);
}

}  // namespace tolvar
