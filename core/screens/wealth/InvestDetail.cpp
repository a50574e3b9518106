/*
 * Fetches the holdings of one term and lays them out as a column of cards whose contract and
 * redemption buttons wait beyond the right screen edge. The term is taken from the argument once;
 * the request goes out when the screen has finished entering, and its answer fills holdings_, from
 * which buildCells makes the cards. A card and its buttons carry the holding's index as their tag,
 * so cards_ and holdings_ must keep the same order. Taps meet in btnTouched, which tells them
 * apart by widget name.
 */
#include "core/screens/wealth/InvestDetail.h"
#include "core/screens/wealth/Recover.h"

#include <algorithm>

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/widgets/ZKDButton.h"
#include "core/widgets/ZKMsgBox.h"
#include "engine/action/MoveActions.h"

namespace tolvar {
namespace {

// Design pixels.
constexpr float kCardPitch = 696;
constexpr float kCardHeight = 646;
constexpr float kMargin = 50;
// The redeemDes text of a holding under redemption: buildCard then shows 赎回中 in place of the days
// left, and slideCards does not open the card.
constexpr const char* kRedeeming = "STATUS02";

}  // namespace

// canRedeem is paired with "Y" and hasContract with "N", the values that let a redemption through
// in openRedemption and keep the contract closed in openContract.
const cards::Fields InvestDetail::kHoldingFields = {
    {"creditId", ""},         {"period", ""},        {"investAmt", "0.00"},     {"originAmt", "0.00"},
    {"redAmt", "0.00"},       {"incomeAmt", "0.00"}, {"lossIncomeAmt", "0.00"}, {"minIncomeAmt", "0.00"},
    {"maxIncomeAmt", "0.00"}, {"buyDate", ""},       {"surplusDays", "0"},      {"redeemDes", ""},
    {"canRedeem", "Y"},       {"contractUrl", ""},   {"hasContract", "N"}};

// Refuses an argument that is not an int-keyed map with a non-empty string under key 1, so period_
// is set before a request can use it. The list hangs by its top-left corner just under the top
// bar.
bool InvestDetail::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    if (arg.type() != engine::Value::Type::IntKeyMap) return false;
    const auto term = arg.asIntKeyMap().find(1);
    if (term == arg.asIntKeyMap().end() || term->second.type() != engine::Value::Type::String) return false;
    period_ = term->second.asString();
    // An empty term names no holdings to ask for.
    if (period_.empty()) return false;
    list_ = ZKScrollView::create();
    if (list_ == nullptr) return false;
    const float visible = SCREEN_H - TOP_H;
    // The least height of the inner container, held at 0 if the top bar leaves no room.
    visibleHeight_ = visible > 0 ? static_cast<int>(visible) : 0;
    list_->addPullListener([this](int event) { pullEventCallback(event); });
    list_->setAnchorPoint({0, 1});
    list_->setPosition(0, SCREEN_H - TOP_H);
    list_->setContentSize({SCREEN_W, visible});
    list_->setRefreshVisible(false);
    list_->setLoadVisible(false);
    list_->setInnerContainerSize({SCREEN_W, visible});
    addChild(list_);
    return true;
}

void InvestDetail::layerLoadFinished() {
    ZKLayer::layerLoadFinished();
    // The old cards go before the request, so none can be tapped while newer holdings are on their
    // way.
    removeCells();
    requestToServer();
}

// cards_ holds plain pointers to children of the inner container, so both are emptied together.
// holdings_ stays until the next answer replaces it.
void InvestDetail::removeCells() {
    list_->getInnerContainer()->removeAllChildren();
    cards_.clear();
}

void InvestDetail::requestToServer() {
    sendFastHttp({{kBaseUrlKey, PATH_INVESTING_INFO},
                  {"userName", ZKDATA::getUserNm()},
                  {"mobileNo", ZKDATA::getMobileNo()},
                  {"period", period_}});
}

void InvestDetail::pullEventCallback(int) {}

// A failed answer leaves the list empty, as layerLoadFinished has already removed the cards; so
// does an answer without holdings, which returns before buildCells.
void InvestDetail::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    if (body == nullptr) {
        list_->setLoadVisible(false);
        return;
    }
    if (ev->getEventName() != PATH_INVESTING_INFO) return;
    holdings_ = cards::readRecords(*body, kHoldingFields);
    if (holdings_.empty()) {
        list_->finishLoad(true);
        return;
    }
    buildCells();
    list_->finishLoad(false);
}

// Stacks the cards from the top down, since y grows upwards. Three holdings at SCALE 1 give a
// height of 3 * 696 = 2088 and card bottoms at 1392, 696 and 0. If the visible height is larger it
// is used instead, and the spare room falls below the last card.
void InvestDetail::buildCells() {
    removeCells();
    const float pitch = kCardPitch * SCALE;
    const float height =
        std::max(static_cast<float>(holdings_.size()) * pitch, static_cast<float>(visibleHeight_));
    float running = height;
    for (std::size_t i = 0; i < holdings_.size(); ++i) {
        running -= pitch;
        // Stopping at the first failure keeps cards_[i] the card of holdings_[i]; going on would
        // shift the later ones.
        if (!buildCard(list_->getInnerContainer(), static_cast<int>(i), running)) break;
    }
    list_->setInnerContainerSize({SCREEN_W, height});
    list_->jumpToTop();
}

bool InvestDetail::buildCard(engine::Node* content, int index, float bottom) {
    const cards::Record& holding = holdings_[static_cast<std::size_t>(index)];
    const float s = SCALE;
    const float m = kMargin * s;
    ZKDButton* card = cards::addCard(content, "img/img_white.png", kCardHeight * s, bottom, index);
    if (card == nullptr) return false;
    card->onTouch([this](engine::Widget* sender, engine::TouchPhase type) { btnTouched(sender, type); });
    cards_.push_back(card);

    const float top = 583 * s;
    engine::Label* date = cards::addLabel(card, cards::field(holding, "buyDate"), FS_MIDDLE, COLOR_DARK,
                                          cards::kMiddleLeft, {m, top});
    if (date == nullptr) return false;
    cards::addLabel(card, "购入", FS_MIDDLE, COLOR_DARK, cards::kMiddleLeft,
                    {date->getBoundingBox().maxX(), top});
    if (cards::field(holding, "redeemDes") == kRedeeming) {
        cards::addLabel(card, "赎回中", FS_SMALL, COLOR_RED, cards::kMiddleRight, {SCREEN_W - m, top});
    } else {
        // "剩余 N 日" set from the right edge leftwards, the clock before it.
        float right = SCREEN_W - m;
        // Each part's right edge is the left edge of the part placed before it, so the parts run
        // backwards: 日 first, 剩余 last.
        for (const std::string& part :
             {std::string("日"), cards::field(holding, "surplusDays"), std::string("剩余")}) {
            engine::Label* label =
                cards::addLabel(card, part, FS_SMALL, COLOR_RED, cards::kMiddleRight, {right, top});
            if (label == nullptr) return false;
            right = label->getBoundingBox().minX();
        }
        cards::addPicture(card, "img/mine_clock.png", cards::kMiddleRight, {right - 10 * s, top});
    }
    cards::addSeparator(card, SCREEN_W * 0.8f / 12, 1, 495 * s);
    cards::addHoldingFigures(card, holding, m, SCREEN_W - m, {392, 258, 122});
    // The actions are 300 and 160 wide and stand side by side from the screen's right edge, 460
    // together, which is kSlide; change one and the others must follow. A holding under redemption
    // gets them too, but they stay off screen.
    return addAction(card, index, kContractName, "查看合同", 300, 0, COLOR_MIST) &&
           addAction(card, index, kRedeemName, "赎回", 160, 300, COLOR_RED);
}

bool InvestDetail::addAction(engine::Widget* card, int index, const char* name, const char* caption,
                             float width, float left, engine::Rgb tint) {
    ZKDButton* action = ZKDButton::create("img/img_white.png", "img/img_white.png");
    if (action == nullptr) return false;
    const float s = SCALE;
    action->setNineSlice(true);
    action->setContentSize({width * s, kCardHeight * s});
    // Both pictures are the white strip; the tint makes it the action's colour.
    for (engine::Node* picture : {action->getNormalPicture(), action->getPressedPicture()})
        if (picture != nullptr) picture->setColor(tint);
    action->setAnchorPoint({0, 0});
    action->setPosition(SCREEN_W + left * s, 0);
    action->setName(name);
    action->setTag(index);
    action->onTouch([this](engine::Widget* sender, engine::TouchPhase type) { btnTouched(sender, type); });
    card->addChild(action, 2);
    // The caption rides on its action so that a tap on it is the action's.
    return cards::addLabel(action, caption, FS_SMALL, COLOR_WHITE, cards::kCentre,
                           {width / 2 * s, kCardHeight / 2 * s}) != nullptr;
}

engine::Widget* InvestDetail::getCard(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= cards_.size()) return nullptr;
    return cards_[static_cast<std::size_t>(index)];
}

// Serves cards and actions alike: a widget with neither action name is taken for a card. The tag
// is checked against holdings_ before it is used as an index.
void InvestDetail::btnTouched(engine::Widget* sender, engine::TouchPhase type) {
    if (type != engine::TouchPhase::Ended || sender == nullptr) return;
    const int index = sender->getTag();
    if (index < 0 || static_cast<std::size_t>(index) >= holdings_.size()) return;
    const cards::Record& holding = holdings_[static_cast<std::size_t>(index)];
    if (sender->getName() == kRedeemName) {
        openRedemption(holding);
    } else if (sender->getName() == kContractName) {
        openContract(holding);
    } else {
        slideCards(index);
    }
}

// The event is sent before canRedeem is looked at, so a refused tap is counted as well.
void InvestDetail::openRedemption(const cards::Record& holding) {
    ZKUtils::sendUmengEvent("c_1_0_0_wealth_current_redeem");
    ZKMain* main = screen::navigator();
    if (main == nullptr) return;
    if (cards::field(holding, "canRedeem") != "Y") {
        main->showMsgBox(MSG_NOTICE, "提示", "购买时间不足30天，无法赎回。", "关闭", "取消", "");
        return;
    }
    // Keys follow the order of the names, 1 for creditId up to 7 for redAmt, so moving a name
    // changes the key its value travels under.
    engine::IntValueMap figures;
    int key = 1;
    for (const char* name :
         {"creditId", "originAmt", "lossIncomeAmt", "minIncomeAmt", "maxIncomeAmt", "investAmt", "redAmt"})
        figures[key++] = engine::Value(cards::field(holding, name));
    // The term the redemption can look the holding up by, should its answer be lost.
    figures[Recover::kTermKey] = engine::Value(period_);
    main->pushLayer(ZKID_RECOVER, engine::Value(std::move(figures)), false);
}

void InvestDetail::openContract(const cards::Record& holding) {
    const std::string& address = cards::field(holding, "contractUrl");
    if (address.empty() || cards::field(holding, "hasContract") != "Y") {
        screen::toast("请稍后查看");
        return;
    }
    if (ZKMain* main = screen::navigator())
        main->pushLayer(ZKID_WEB,
                        engine::IntValueMap{{11, engine::Value("债权转让协议")}, {1, engine::Value(address)}},
                        false);
}

// Sends the other cards that are off their rest position back to 0, then toggles the tapped one:
// from 0 it goes to -460 * SCALE, from there back to 0. A tapped card still moving is at neither
// place, so the tap leaves it alone.
void InvestDetail::slideCards(int tapped) {
    const float open = -kSlide * SCALE;
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        engine::Widget* card = cards_[i];
        if (static_cast<int>(i) == tapped || card->getPositionX() == 0) continue;
        card->runAction(engine::MoveTo::create(kSlideSeconds, {0, card->getPositionY()}));
    }
    engine::Widget* card = getCard(tapped);
    if (card == nullptr) return;
    const bool redeeming =
        cards::field(holdings_[static_cast<std::size_t>(tapped)], "redeemDes") == kRedeeming;
    if (!redeeming && card->getPositionX() == 0) {
        card->runAction(engine::MoveTo::create(kSlideSeconds, {open, card->getPositionY()}));
    } else if (card->getPositionX() == open) {
        card->runAction(engine::MoveTo::create(kSlideSeconds, {0, card->getPositionY()}));
    }
}

}  // namespace tolvar
