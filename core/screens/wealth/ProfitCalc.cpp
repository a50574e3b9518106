/*
 * Fetches the user's earnings and lays them out as three total strips, a note and one card per
 * product term in a scrolling list. The request goes out from initZKLayer and again from
 * refreshFigures; httpReceived copies the answer into totals_ and terms_, and buildCells draws the
 * page from those two. Each drawing starts by emptying the list's container, so the label and card
 * pointers kept here belong to the latest drawing only.
 */
#include "core/screens/wealth/ProfitCalc.h"

#include <algorithm>

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"

namespace tolvar {
namespace {

// Design pixels.
constexpr float kCardPitch = 557;
// Cards repeat every 557 and are 506 high, which leaves 51 between neighbours.
constexpr float kCardHeight = 506;
// The part above the cards: the lower edges of the three totals lie 225, 400 and 625 below the
// top, and that of the note 800.
constexpr float kTotalsHeight = 800;
constexpr float kStripHeight = 170;
constexpr float kCaptionMargin = 50;
constexpr float kMargin = 74;
constexpr float kMinHeight = 700;
constexpr const char* kZero = "0.00";

// In the order of totals_ and of the rows in buildCells, since all three are matched by index.
const char* const kTotalKeys[] = {"accuAmt", "hadAmt", "expectAmt"};

}  // namespace

const cards::Fields ProfitCalc::kTermFields = {
    {"accuType", ""}, {"accuAmt", kZero}, {"hadAmt", kZero}, {"expectAmt", kZero}};

bool ProfitCalc::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    // The least height of the content: it fills the area under the top bar even when there are few
    // cards or none.
    minHeight_ = std::max(SCREEN_H - TOP_H, kMinHeight * SCALE);
    list_ = cards::addStillList(this, minHeight_);
    if (list_ == nullptr) return false;
    for (std::string& total : totals_)
        total = kZero;
    initWithServerData();
    return true;
}

void ProfitCalc::initWithServerData() {
    sendFastHttp({{kBaseUrlKey, PATH_USER_ACCU_EARNS_INFO},
                  {"userName", ZKDATA::getUserNm()},
                  {"mobileNo", ZKDATA::getMobileNo()}});
}

void ProfitCalc::refreshFigures() {
    initWithServerData();
}

void ProfitCalc::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    // Back to zero before the answer is read, so an answer without a body does not leave the
    // earlier totals standing.
    for (std::string& total : totals_)
        total = kZero;
    const rapidjson::Value* body = answer::body(ev);
    if (body == nullptr) {
        buildCells();
        return;
    }
    // Used for a missing member, so that the readers below get a null value and not a null
    // pointer. It lives outside the lambda because the lambda returns a reference to it.
    const rapidjson::Value none;
    const auto member = [body, &none](const char* name) -> const rapidjson::Value& {
        const rapidjson::Value* found = answer::member(body, name);
        return found == nullptr ? none : *found;
    };
    const cards::Record accu = cards::readRecord(member("accu"), kTermFields);
    for (int i = 0; i < 3; ++i)
        totals_[i] = cards::field(accu, kTotalKeys[i]);
    parsePageData(member("prodEarns"));
    buildCells();
    list_->finishLoad(terms_.empty());
}

void ProfitCalc::parsePageData(const rapidjson::Value& terms) {
    terms_ = cards::readRecords(terms, kTermFields);
}

void ProfitCalc::buildCells() {
    engine::Node* content = list_->getInnerContainer();
    content->removeAllChildren();
    cards_.clear();
    const float s = SCALE;
    // With SCALE 1 and two terms this is 2 * 557 + 800 = 1914, unless minHeight_ is larger. Card 0
    // then has its lower edge at 1914 - 800 - 557 = 557 and card 1 at 0, so the last card ends at
    // the bottom of the content. A larger minHeight_ leaves the spare room below the cards.
    const float top =
        std::max(static_cast<float>(terms_.size()) * kCardPitch * s + kTotalsHeight * s, minHeight_);
    const struct {
        const char* caption;
        engine::Rgb colour;
        float bottom;
    } rows[] = {{"累计收益 ( 元 )", COLOR_RED, 225},
                {"已到账收益 ( 元 )", COLOR_DARK, 400},
                {"预期收益 ( 元 )", COLOR_DARK, 625}};
    const float middle = kStripHeight / 2 * s;
    for (int i = 0; i < 3; ++i) {
        engine::Node* strip = cards::addStrip(content, kStripHeight * s, top - rows[i].bottom * s);
        if (strip == nullptr) return;
        cards::addLabel(strip, rows[i].caption, FS_MIDDLE, COLOR_DARK, cards::kMiddleLeft,
                        {kCaptionMargin * s, middle});
        totalLabels_[i] = cards::addLabel(strip, totals_[i], FS_MIDDLE, rows[i].colour, cards::kMiddleRight,
                                          {SCREEN_W - kMargin * s, middle});
    }
    if (engine::Node* note = cards::addStrip(content, kStripHeight * s, top - kTotalsHeight * s))
        cards::addLabel(note, "项目到期后，本息会自动赎回到账户余额", FS_SMALL, COLOR_GRAY, cards::kCentre,
                        {CENTER_X, middle});
    const float m = kMargin * s;
    for (std::size_t i = 0; i < terms_.size(); ++i) {
        const cards::Record& term = terms_[i];
        engine::Node* card = cards::addStrip(
            content, kCardHeight * s, top - kTotalsHeight * s - kCardPitch * s * static_cast<float>(i + 1));
        if (card == nullptr) return;
        cards_.push_back(card);
        engine::Label* days = cards::addLabel(card, cards::field(term, "accuType") + "天", FS_MIDDLE,
                                              COLOR_RED, cards::kMiddleLeft, {m, 420 * s});
        // The caption after it is placed at the right end of this label, so it moves with the
        // number of digits in the term and cannot be placed without the label.
        if (days == nullptr) return;
        cards::addLabel(card, "投资期", FS_MIDDLE, COLOR_DARK, cards::kMiddleLeft,
                        {days->getBoundingBox().maxX(), 420 * s});
        cards::addSeparator(card, SCREEN_W / 12, 1, 337 * s);
        const struct {
            const char* caption;
            const char* key;
            engine::Rgb colour;
            float y;
        } figures[] = {{"累计收益 ( 元 )", "accuAmt", COLOR_RED, 270},
                       {"已经到账收益 ( 元 )", "hadAmt", COLOR_DARK, 170},
                       {"预期收益 ( 元 )", "expectAmt", COLOR_DARK, 70}};
        for (const auto& row : figures) {
            cards::addLabel(card, row.caption, FS_SMALL, COLOR_GRAY, cards::kMiddleLeft, {m, row.y * s});
            cards::addLabel(card, cards::field(term, row.key), FS_SMALL, row.colour, cards::kMiddleRight,
                            {SCREEN_W - m, row.y * s});
        }
    }
    // The strips and cards were placed down from top, so the container must get that same height
    // for them to fit.
    list_->setInnerContainerSize({SCREEN_W, top});
    list_->jumpToTop();
}

engine::Node* ProfitCalc::getCard(int index) const {
    // Null for an index outside the cards of the latest drawing.
    if (index < 0 || static_cast<std::size_t>(index) >= cards_.size()) return nullptr;
    return cards_[static_cast<std::size_t>(index)];
}

void ProfitCalc::topRightTouched() {
    if (ZKMain* main = screen::navigator()) main->pushLayer(ZKID_RECHARGE, engine::Value::null(), false);
}

}  // namespace tolvar
