#include "core/screens/wealth/ZKMine.h"

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/screens/wealth/CardState.h"
#include "core/screens/wealth/IdentityPrompt.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace tolvar {
namespace {

// Design pixels of the page, built from its bottom up.
constexpr float kPageHeight = 1565;
// Heights are measured from the page's bottom: the header fills 1065 to 1565, the panel 745 to
// 1015, leaving a gap of 50 between them.
constexpr float kHeaderBottom = 1065;
constexpr float kHeaderHeight = 500;
constexpr float kPanelCentre = 880;
constexpr float kPanelHeight = 270;
// Rows centred 175 apart (610, 435, 260, 85) leave 5 between them, and the lowest starts at 0,
// since 85 is half a row.
constexpr float kRowHeight = 170;
constexpr float kProfitFontSize = 180;

constexpr engine::Rgb kGradientTop{234, 76, 64};
constexpr engine::Rgb kGradientBottom{236, 103, 58};
constexpr engine::Rgb kHeaderLine{198, 37, 30};
// Stands in the amount labels until an answer brings a figure.
constexpr const char* kZero = "0.00";

engine::Sprite* scaledSprite(const char* file, engine::Vec2 at) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (sprite == nullptr) return nullptr;
    sprite->setScale(SCALE);
    sprite->setPosition(at);
    return sprite;
}

// Only creates the label; callers check it for null and add it to its parent themselves.
engine::Label* label(const std::string& text, int size, engine::Rgb colour, engine::Vec2 anchor,
                     engine::Vec2 at) {
    engine::Label* label = ZKUtils::createLabel(text, size);
    if (label == nullptr) return nullptr;
    label->setColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    return label;
}

constexpr engine::Vec2 kMiddleLeft{0, 0.5f};
constexpr engine::Vec2 kMiddleRight{1, 0.5f};
constexpr engine::Vec2 kMiddle{0.5f, 0.5f};

}  // namespace

bool ZKMine::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    page_ = engine::ScrollView::create();
    if (page_ == nullptr) return false;
    page_->setAnchorPoint({0, 0});
    page_->setPosition(0, BOT_H);
    const float contentHeight = kPageHeight * SCALE;
    // Runs after setPosition because a page shorter than the room gets a new y here.
    fitPage(contentHeight);
    addChild(page_);
    engine::Node* content = page_->getInnerContainer();
    if (!buildHeader(content) || !buildPanel(content)) return false;
    balanceRow_ = addRow(content, 610, kTagBalance, "img/mine_icon2.png", "账户余额", &balanceLabel_, kZero);
    experienceRow_ =
        addRow(content, 435, kTagExperience, "img/mine_icon6.png", "体验金", &experienceLabel_, kZero);
    // This row shows no figure, so no label pointer is passed and none is made.
    tradeRow_ = addRow(content, 260, kTagTrades, "img/mine_icon3.png", "交易记录", nullptr, "");
    cardRow_ = addRow(content, 85, kTagCard, "img/mine_icon4.png", "我的银行卡", &cardLabel_, "");
    return balanceRow_ && experienceRow_ && tradeRow_ && cardRow_;
}

// Fits the view to the room between the top and bottom bars. With 1700 available and 1565 of
// content the view shrinks to 1565 and moves up by 135; with 1400 available it fills the room and
// the content scrolls.
void ZKMine::fitPage(float contentHeight) {
    const float available = SCREEN_H - TOP_H - BOT_H;
    if (contentHeight < available) {
        // The page hangs right under the top bar with nothing to scroll.
        page_->setContentSize({SCREEN_W, contentHeight});
        page_->setPositionY(SCREEN_H - TOP_H - contentHeight);
    } else {
        page_->setContentSize({SCREEN_W, available});
    }
    page_->setInnerContainerSize({SCREEN_W, contentHeight});
    // Comes last because where the top lies depends on the view and inner sizes set above.
    page_->jumpToTop();
}

bool ZKMine::buildHeader(engine::Node* content) {
    engine::Button* header = ZKUtils::createEmptyBtn({SCREEN_W, kHeaderHeight * SCALE});
    engine::GradientLayer* gradient =
        engine::GradientLayer::create(engine::Rgba(kGradientTop, 255), engine::Rgba(kGradientBottom, 255),
                                      {SCREEN_W, kHeaderHeight * SCALE});
    engine::Sprite* line = engine::Sprite::create("img/bot_line.png");
    engine::Sprite* icon = scaledSprite("img/mine_icon1.png", {80 * SCALE, 400 * SCALE});
    engine::Sprite* chevron = scaledSprite("img/icon_right1.png", {SCREEN_W - 65 * SCALE, 250 * SCALE});
    if (!header || !gradient || !line || !icon || !chevron) return false;
    header->setAnchorPoint({0, 0});
    header->setPosition(0, kHeaderBottom * SCALE);
    header->setTag(kTagHeader);
    header->onTouch([this](engine::Widget* sender, engine::TouchPhase type) { btnTouched(sender, type); });
    // Added first so that the line, icon and texts lie over it.
    header->addChild(gradient);
    line->setColor(kHeaderLine);
    line->setScaleX(SCREEN_W / 9);
    line->setScaleY(SCALE);
    line->setPosition(CENTER_X, kHeaderHeight * SCALE);
    header->addChild(line);
    header->addChild(icon);
    engine::Label* caption = label("累计收益 （元）", FS_SMALL, COLOR_WHITE, kMiddleLeft,
                                   {icon->getBoundingBox().maxX() + 30 * SCALE, 400 * SCALE});
    // The font size is cut to a whole number: with a SCALE of 0.67, 180 x 0.67 = 120.6 gives 120.
    profitLabel_ = engine::Label::create(kZero, kFontFile,
                                         static_cast<float>(static_cast<int>(kProfitFontSize * SCALE)));
    engine::Label* note =
        label("*包括到期后可收取的部分", FS_SMALL, COLOR_WHITE, kMiddle, {CENTER_X, 100 * SCALE});
    if (!caption || !profitLabel_ || !note) return false;
    profitLabel_->setColor(COLOR_WHITE);
    profitLabel_->setPosition(CENTER_X, 250 * SCALE);
    header->addChild(caption);
    header->addChild(profitLabel_);
    header->addChild(note);
    header->addChild(chevron);
    content->addChild(header);
    header_ = header;
    return true;
}

bool ZKMine::buildPanel(engine::Node* content) {
    ZKDButton* panel = ZKDButton::create("img/img_white.png", "img/img_white.png");
    ZKDButton* invested = ZKDButton::create("img/img_white.png", "img/img_gray.png");
    engine::Sprite* divider = engine::Sprite::create("img/img_vline.png");
    engine::Sprite* chevron = scaledSprite("img/icon_right.png", {SCREEN_W - 65 * SCALE, 135 * SCALE});
    if (!panel || !invested || !divider || !chevron) return false;
    panel->setNineSlice(true);
    panel->setContentSize({SCREEN_W, kPanelHeight * SCALE});
    panel->setPosition(CENTER_X, kPanelCentre * SCALE);
    // The left part (yesterday's income) answers no touch.
    invested->setNineSlice(true);
    invested->setContentSize({640 * SCALE, kPanelHeight * SCALE});
    invested->setAnchorPoint({0, 0});
    // Starts at the divider's x and reaches 440 + 640 = 1080 design pixels.
    invested->setPosition(440 * SCALE, 0);
    invested->setTag(kTagInvested);
    invested->onTouch([this](engine::Widget* sender, engine::TouchPhase type) { btnTouched(sender, type); });
    panel->addChild(invested);
    // Divided by the picture's own height, so the line is 200 design pixels tall whatever the
    // picture's size.
    divider->setScaleY(200 * SCALE / divider->getContentSize().height);
    divider->setPosition(440 * SCALE, 135 * SCALE);
    panel->addChild(divider);
    engine::Label* yesterday =
        label("昨日收益（元）", FS_SMALL, COLOR_DARK, kMiddleLeft, {50 * SCALE, 190 * SCALE});
    yesterdayLabel_ = label(kZero, FS_LARGE, COLOR_ORANGE, kMiddleLeft, {50 * SCALE, 80 * SCALE});
    engine::Label* investing =
        label("在投资金（元）", FS_SMALL, COLOR_DARK, kMiddleLeft, {520 * SCALE, 190 * SCALE});
    investingLabel_ = label(kZero, FS_LARGE, COLOR_ORANGE, kMiddleLeft, {520 * SCALE, 80 * SCALE});
    if (!yesterday || !yesterdayLabel_ || !investing || !investingLabel_) return false;
    panel->addChild(yesterday);
    panel->addChild(yesterdayLabel_);
    panel->addChild(investing);
    panel->addChild(investingLabel_);
    panel->addChild(chevron);
    content->addChild(panel);
    investedPart_ = invested;
    return true;
}

// Builds one full-width row: picture, title, chevron and, when `value` is given, a right-aligned
// figure whose label is handed back through it. A null result means some part could not be made,
// and initZKLayer then fails.
ZKDButton* ZKMine::addRow(engine::Node* content, float centreY, int tag, const char* icon,
                          const char* caption, engine::Label** value, const char* initialValue) {
    ZKDButton* row = ZKDButton::create("img/img_white.png", "img/img_gray.png");
    if (row == nullptr) return nullptr;
    const float height = kRowHeight * SCALE;
    const float middle = height / 2;
    row->setNineSlice(true);
    row->setContentSize({SCREEN_W, height});
    row->setPosition(CENTER_X, centreY * SCALE);
    row->setTag(tag);
    row->onTouch([this](engine::Widget* sender, engine::TouchPhase type) { btnTouched(sender, type); });
    engine::Sprite* picture = scaledSprite(icon, {85 * SCALE, middle});
    engine::Label* title = label(caption, FS_MIDDLE, COLOR_DARK, kMiddleLeft, {150 * SCALE, middle});
    engine::Sprite* chevron = scaledSprite("img/icon_right.png", {SCREEN_W - 65 * SCALE, middle});
    if (!picture || !title || !chevron) return nullptr;
    row->addChild(picture);
    row->addChild(title);
    row->addChild(chevron);
    if (value != nullptr) {
        *value = label(initialValue, FS_MIDDLE, COLOR_GRAY, kMiddleRight, {SCREEN_W - 125 * SCALE, middle});
        if (*value == nullptr) return nullptr;
        row->addChild(*value);
    }
    // The mark sits 30 design pixels after the title, cut to whole pixels (a sum of 330.4 gives
    // 330). Only the two rows that can be marked keep the place, as setMark needs it later, when
    // an answer arrives.
    const engine::Vec2 markAt{
        static_cast<float>(static_cast<int>(title->getBoundingBox().maxX() + 30 * SCALE)),
        static_cast<float>(static_cast<int>(middle))};
    if (tag == kTagTrades) tradeMarkAt_ = markAt;
    if (tag == kTagExperience) experienceMarkAt_ = markAt;
    content->addChild(row);
    return row;
}

// Finds a part by the tag it was built with, the same tags btnTouched switches on; an unknown tag
// gives null.
engine::Widget* ZKMine::getTouchable(int tag) const {
    switch (tag) {
        case kTagHeader:
            return header_;
        case kTagInvested:
            return investedPart_;
        case kTagBalance:
            return balanceRow_;
        case kTagTrades:
            return tradeRow_;
        case kTagExperience:
            return experienceRow_;
        case kTagCard:
            return cardRow_;
        default:
            return nullptr;
    }
}

void ZKMine::layerLoadFinished() {
    ZKLayer::layerLoadFinished();
    // The figures are asked for once the layer has loaded, not while it is being built.
    updateServerData();
}

void ZKMine::updateServerData() {
    sendFastHttp({{kBaseUrlKey, PATH_ACCOUNT_INFO},
                  {"userName", ZKDATA::getUserNm()},
                  {"mobileNo", ZKDATA::getMobileNo()}});
}

void ZKMine::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    if (body == nullptr || !body->IsObject()) return;
    // A member that is missing or not a string leaves what it feeds as it was.
    const auto balance = answer::textIfPresent(*body, "avlAmt");
    const auto experience = answer::textIfPresent(*body, "redAmt");
    if (balance) balanceLabel_->setString(*balance);
    if (const auto profit = answer::textIfPresent(*body, "accuAmt")) profitLabel_->setString(*profit);
    if (const auto investing = answer::textIfPresent(*body, "investingAmt"))
        investingLabel_->setString(*investing);
    if (const auto yesterday = answer::textIfPresent(*body, "yestdayIncome"))
        yesterdayLabel_->setString(*yesterday);
    if (experience) experienceLabel_->setString(*experience);
    if (balance) lastBalance_ = *balance;
    if (experience) lastExperience_ = *experience;

    if (balance || ZKDATA::getTransFlag()) {
        setMark(tradeRow_, tradeMarkAt_, ZKDATA::getTransFlag() || ZKDATA::getAvlAmt() != *balance);
    }
    if (experience) setMark(experienceRow_, experienceMarkAt_, ZKDATA::getExpValue() != *experience);
    cardLabel_->setString(noteCardState(body) ? "" : "未绑定");
}

// Adds or removes the mark by its name kMarkName, so a repeated call with the same `shown` changes
// nothing.
void ZKMine::setMark(ZKDButton* row, engine::Vec2 position, bool shown) {
    engine::Node* mark = row->getChildByName(kMarkName);
    if (!shown) {
        if (mark != nullptr) row->removeChild(mark);
        return;
    }
    // One mark a row, however many answers say so.
    if (mark != nullptr) return;
    engine::Sprite* sprite = scaledSprite("img/about_circle.png", position);
    // A picture that cannot be loaded leaves the row unmarked, and the next call asking for the
    // mark tries again.
    if (sprite == nullptr) return;
    row->addChild(sprite, 1, kMarkName);
}

// Only a finished touch counts. The cases also do what has to happen before leaving, such as
// storing the amounts the marks are compared with; the push comes last, and for an unknown tag not
// at all.
void ZKMine::btnTouched(engine::Widget* sender, engine::TouchPhase type) {
    if (type != engine::TouchPhase::Ended || sender == nullptr) return;
    ZKID target = ZKID_NONE;
    switch (sender->getTag()) {
        case kTagHeader:
            ZKUtils::sendUmengEvent("c_1_0_0_wealth_total");
            target = ZKID_PROFIT_CALC;
            break;
        case kTagInvested:
            ZKUtils::sendUmengEvent("c_1_0_0_wealth_current");
            target = ZKID_INVESTED_MONEY;
            break;
        case kTagBalance:
            ZKUtils::sendUmengEvent("c_1_0_0_wealth_remain");
            target = ZKID_MY_BALANCE;
            break;
        case kTagTrades:
            ZKUtils::sendUmengEvent("c_1_0_0_wealth_deal");
            // Before the first answer there is nothing the user has seen.
            if (!lastBalance_.empty()) ZKDATA::setAvlAmt(lastBalance_);
            // Cleared so that the flag no longer marks the row by itself; from then on a changed
            // balance is what does.
            ZKDATA::setTransFlag(false);
            target = ZKID_TRADE_RECORD;
            break;
        case kTagExperience:
            // Makes the latest amount the one the next answer is compared with, so the mark goes
            // if it has not changed by then.
            if (!lastExperience_.empty()) ZKDATA::setExpValue(lastExperience_);
            target = ZKID_EXP_MONEY;
            break;
        case kTagCard:
            ZKUtils::sendUmengEvent("c_1_0_0_wealth_card");
            target = ZKID_MY_CARD;
            break;
        default:
            return;
    }
    if (ZKMain* main = screen::navigator()) main->pushLayer(target, engine::Value::null(), false);
}

void ZKMine::topRightTouched() {
    // Recharging is opened only with an ID card number stored; without one the user gets the
    // identity prompt instead.
    if (!ZKDATA::getIdCardNo().empty()) {
        if (ZKMain* main = screen::navigator()) main->pushLayer(ZKID_RECHARGE, engine::Value::null(), false);
        return;
    }
    showIdentityPrompt();
}

}  // namespace tolvar
