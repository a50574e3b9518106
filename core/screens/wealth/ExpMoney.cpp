/*
 * Shows the user's experience money as a scrolling list of cards, or an invitation to share when
 * there is none. Initialisation creates the list, entering the screen sends the request, and the
 * answer first clears what was drawn and then fills the list or builds the empty state. Cards live
 * inside the list, while the share prompt and the empty state hang on the screen itself, so the
 * two groups are tracked and removed separately. Drawing relies on the list and the visible height
 * set during initialisation.
 */
#include "core/screens/wealth/ExpMoney.h"

#include <algorithm>

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/widgets/ZKDButton.h"

namespace tolvar {
namespace {

// Design pixels.
constexpr float kCardPitch = 321;
// The pitch of 321 less this height leaves 50 design pixels of space above each card.
constexpr float kCardHeight = 271;
constexpr const char* kUsable = "0";
constexpr const char* kUsed = "1";
constexpr const char* kExpired = "4";

}  // namespace

const cards::Fields ExpMoney::kCreditFields = {
    {"redId", ""}, {"redName", ""}, {"redAmt", "0.00"}, {"redLimitDts", "0.00"}, {"redState", ""}};

bool ExpMoney::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    list_ = ZKScrollView::create();
    if (list_ == nullptr) return false;
    const float visible = SCREEN_H - TOP_H;
    // Clamped at zero so the list never gets a negative height; the fraction is dropped.
    visibleHeight_ = visible > 0 ? static_cast<int>(visible) : 0;
    // Anchored by its top left corner, the list hangs from the lower edge of the top bar.
    list_->setAnchorPoint({0, 1});
    list_->setPosition(0, SCREEN_H - TOP_H);
    list_->setContentSize({SCREEN_W, static_cast<float>(visibleHeight_)});
    list_->setRefreshVisible(false);
    list_->setLoadVisible(false);
    list_->setBlockBotBounce(false);
    list_->setInnerContainerSize({SCREEN_W, static_cast<float>(visibleHeight_)});
    addChild(list_);
    return true;
}

void ExpMoney::layerLoadFinished() {
    ZKLayer::layerLoadFinished();
    requestToServer();
}

void ExpMoney::requestToServer() {
    sendFastHttp({{kBaseUrlKey, PATH_AVAILABLE_REDS},
                  {"userName", ZKDATA::getUserNm()},
                  {"mobileNo", ZKDATA::getMobileNo()}});
}

void ExpMoney::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    // Clearing comes before the body is looked at, so cards from an earlier answer also disappear
    // when this one has no usable body.
    clearDrawn();
    const rapidjson::Value* body = answer::body(ev);
    if (body == nullptr) {
        list_->setBlockBotBounce(true);
        list_->setRefreshEnable(false);
        list_->setRefreshVisible(false);
        buildEmpty();
        return;
    }
    credits_ = cards::readRecords(*body, kCreditFields);
    if (credits_.empty()) {
        buildEmpty();
        return;
    }
    buildCells();
    list_->finishLoad(false);
}

void ExpMoney::clearDrawn() {
    list_->getInnerContainer()->removeAllChildren();
    // The pointers are dropped along with the cards they refer to, since getCard would otherwise
    // hand out removed nodes.
    cards_.clear();
    for (engine::Node* part : screenParts_)
        part->removeFromParent(true);
    screenParts_.clear();
}

void ExpMoney::buildCells() {
    const float pitch = kCardPitch * SCALE;
    // The content is at least as tall as the visible area, so a short list starts at the top
    // instead of the bottom. At scale 1, three cards in a view 900 high give a height of 963 and
    // bottoms at 642, 321 and 0.
    const float height =
        std::max(static_cast<float>(credits_.size()) * pitch, static_cast<float>(visibleHeight_));
    float running = height;
    for (std::size_t i = 0; i < credits_.size(); ++i) {
        running -= pitch;
        // Stopping at the first failure keeps positions in cards_ in step with those in credits_.
        if (!buildCard(static_cast<int>(i), running)) break;
    }
    list_->setInnerContainerSize({SCREEN_W, height});
    list_->jumpToTop();
    if (!onlyRegistrationBonus()) return;
    addShareButton();
    if (engine::Label* line = cards::addLabel(this, "分享Tolvar得200元分享体验金", FS_MIDDLE, COLOR_DARK,
                                              cards::kCentre, {CENTER_X, 265 * SCALE}))
        screenParts_.push_back(line);
}

// A lone credit counts as the bonus by its name or by an amount of 500 written in either form; two
// or more credits never do.
bool ExpMoney::onlyRegistrationBonus() const {
    if (credits_.size() != 1) return false;
    const std::string& amount = cards::field(credits_[0], "redAmt");
    return cards::field(credits_[0], "redName") == "注册体验金" || amount == "500.00" || amount == "500";
}

// Takes the leading digits and strips leading zeros, cutting the fraction without rounding:
// "0500.00" gives "500" and "99.90" gives "99". Text with no leading digit, or only zeros there,
// gives "0".
std::string ExpMoney::wholeAmount(const std::string& redAmt) {
    const auto end = std::find_if(redAmt.begin(), redAmt.end(), [](char c) { return c < '0' || c > '9'; });
    const std::string digits(redAmt.begin(), end);
    const auto first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

bool ExpMoney::buildCard(int index, float bottom) {
    const cards::Record& credit = credits_[static_cast<std::size_t>(index)];
    const float s = SCALE;
    ZKDButton* card =
        cards::addCard(list_->getInnerContainer(), "img/img_white.png", kCardHeight * s, bottom, index);
    if (card == nullptr) return false;
    // Recorded before the labels are added, so a card whose later parts fail is still reachable
    // through getCard.
    cards_.push_back(card);

    const std::string& state = cards::field(credit, "redState");
    cards::addPicture(card, "img/icon_tiyanjin.png", cards::kCentre, {106 * s, 136 * s});
    cards::addLabel(card, cards::field(credit, "redName"), FS_MIDDLE, COLOR_GRAY, cards::kMiddleLeft,
                    {192 * s, 189 * s});
    // The date is placed 10 design pixels after this caption's right edge, so without the caption
    // the card can't be finished.
    engine::Label* until =
        cards::addLabel(card, "有效期至：", FS_SMALL, COLOR_GRAY, cards::kMiddleLeft, {192 * s, 79 * s});
    if (until == nullptr) return false;
    cards::addLabel(card, cards::field(credit, "redLimitDts"), FS_SMALL,
                    state == kUsable ? COLOR_RED : COLOR_GRAY, cards::kMiddleLeft,
                    {until->getBoundingBox().maxX() + 10 * s, 79 * s});
    if (engine::Sprite* divider =
            cards::addPicture(card, "img/img_vline.png", cards::kMiddleLeft, {826 * s, 136 * s}))
        divider->setScaleY(4 * s);
    // The unit ends 50 design pixels from the right edge, and the amount is placed by the unit's
    // measured width, which leaves 15 between them.
    engine::Label* yuan =
        cards::addLabel(card, "元", FS_SMALL, COLOR_RED, {1, 0}, {SCREEN_W - 50 * s, 99 * s});
    if (yuan == nullptr) return false;
    // 65 design pixels between the amount's right edge and the card's, past the "元".
    cards::addLabel(card, wholeAmount(cards::field(credit, "redAmt")), FS_LARGE, COLOR_RED, {1, 0},
                    {SCREEN_W - yuan->getContentSize().width - 65 * s, 90 * s});
    // A usable credit, or one in a state not listed here, gets no stamp; the date is red only for
    // a usable one.
    const char* stamp = state == kUsed      ? "img/icon_used.png"
                        : state == kExpired ? "img/icon_passed.png"
                                            : nullptr;
    if (stamp == nullptr) return true;
    if (engine::Sprite* picture = cards::addPicture(card, stamp, {1, 1}, {SCREEN_W, kCardHeight * s}))
        picture->setName(stamp);
    return true;
}

void ExpMoney::buildEmpty() {
    const float s = SCALE;
    // The offsets below count downwards from the top bar's lower edge, because the visible height
    // is also that edge's position on the screen.
    const float v = static_cast<float>(visibleHeight_);
    engine::Sprite* picture =
        cards::addPicture(this, "img/mine_noexpmoney.png", {0.5f, 1}, {CENTER_X, v - 168 * s});
    if (picture != nullptr) screenParts_.push_back(picture);
    const struct {
        const char* text;
        int size;
        float y;
    } lines[] = {{"您现在还没有体验金", FS_MIDDLE, 734},
                 {"分享Tolvar给您的好友，被分享者完成注册并", FS_SMALL, 829},
                 {"输入您的分享码，双方即可分别获得200元分享体验金", FS_SMALL, 899}};
    for (const auto& line : lines)
        if (engine::Label* label = cards::addLabel(this, line.text, line.size, COLOR_DARK, cards::kCentre,
                                                   {CENTER_X, v - line.y * s}))
            screenParts_.push_back(label);
    addShareButton();
}

void ExpMoney::addShareButton() {
    engine::Button* share = ZKUtils::createRedBtnRound("立刻分享得体验金", {0, 0});
    if (share == nullptr) return;
    share->setAnchorPoint({0.5f, 0});
    share->setPosition(CENTER_X, 35 * SCALE);
    share->setTag(kTagShare);
    share->onTouch([this](engine::Widget* sender, engine::TouchPhase type) { btnTouched(sender, type); });
    addChild(share, 1);
    // Being listed here lets the next answer remove the button; otherwise each answer would add
    // another on top.
    screenParts_.push_back(share);
}

// Gives null for an index outside the drawn cards, which is every index while the empty state is
// shown.
engine::Node* ExpMoney::getCard(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= cards_.size()) return nullptr;
    return cards_[static_cast<std::size_t>(index)];
}

void ExpMoney::btnTouched(engine::Widget* sender, engine::TouchPhase type) {
    // Only the end of a touch counts, so one tap shares once.
    if (type != engine::TouchPhase::Ended || sender == nullptr || sender->getTag() != kTagShare) return;
    ZKUtils::shareTolvar();
}

void ExpMoney::topRightTouched() {
    if (ZKMain* main = screen::navigator())
        main->pushLayer(ZKID_WEB,
                        engine::IntValueMap{{11, engine::Value("什么是体验金")},
                                            {1, engine::Value(webPageUrl(PAGE_TEST_MONEY))}},
                        false);
}

}  // namespace tolvar
