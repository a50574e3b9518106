/*
 * Puts the products on a row of full-width pages under a day bar, with a red line and cursor
 * marking the selection height and two buttons leading to the calculator and the purchase. Control
 * starts in initZKLayer, which shows a cached list at once; layerLoadFinished then asks the
 * service when that list is empty or marked stale. A readable answer goes through httpReceived to
 * buildPages, and an unreadable one with nothing cached starts a chain of retries with growing
 * delays. Pages, product records and day cells share one index, current_, which the buttons use as
 * well.
 */
#include "core/screens/product/ZKHome.h"

#include <algorithm>
#include <limits>

#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerCheck.h"
#include "core/net/EventZKHttp.h"
#include "core/net/ZKEndpoints.h"
#include "core/screens/product/PurchaseEntry.h"
#include "core/screens/product/ZKHomeProducts.h"
#include "core/widgets/ZKMsgBox.h"
#include "engine/app/Runner.h"
#include "engine/event/EventDispatcher.h"

namespace tolvar {
namespace {

// Pages are added at order 0, so pages rebuilt later still lie under the indicator, and the
// indicator under the day bar and buttons.
constexpr int kBarZOrder = 10;
constexpr int kIndicatorZOrder = 5;
constexpr float kListWaitorDelay = 1.0f;
constexpr int kRegistrationBonus = 500;
// One name for the retry, so that a new request, a good answer or leaving the screen can cancel
// it.
constexpr const char* kRetryTimer = "retryUnreadList";

ZKMain* navigator() {
    return ZKManager::getInstance()->getZKMain();
}

// {1: amount} and, with key 2 present, the share bonus on top.
int bonusOf(const engine::Value& arg) {
    // An argument of another type, such as null, means there is no bonus to announce.
    if (arg.type() != engine::Value::Type::IntKeyMap) return 0;
    const engine::IntValueMap& fields = arg.asIntKeyMap();
    const auto amount = fields.find(1);
    // Added in the wider type: the amount may already be the largest int.
    long long bonus = amount == fields.end() ? 0 : amount->second.asInt();
    // Key 2 counts by its presence alone; its value is not read.
    if (fields.count(2) != 0) bonus += ZKHome::kShareBonus;
    // An amount of 2147483647 plus the share bonus would not fit an int, so the sum stops at
    // 2147483647.
    return static_cast<int>(std::min<long long>(bonus, std::numeric_limits<int>::max()));
}

engine::Value introductionPage() {
    return engine::Value(engine::IntValueMap{{11, engine::Value("Tolvar介绍")},
                                             {1, engine::Value(webPageUrl(PAGE_INTRODUCTION))}});
}

}  // namespace

// The order matters: buildPages moves the line, the cursor and the day bar and sets the buttons,
// so all of them must exist before a cached list is shown. It also raises waitorDelay_, which is
// why the zero is set first.
bool ZKHome::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    // The first list is waited for with the spinner in view at once.
    waitorDelay_ = 0;
    background_->setColor(COLOR_WHITE);
    bonus_ = bonusOf(arg);
    current_ = -1;
    touchMode_ = kIdle;
    pageSlide_ = lineSlide_ = cursorSlide_ = {};

    // The pages fill the band between the day bar and a strip of 200 scaled units for the buttons,
    // whose centre lies at 100. The selection height is three page rows above the band's bottom,
    // using the same rowHeight as the pages so that line and captions agree.
    bandBottom_ = BOT_H + 200 * SCALE;
    bandTop_ = SCREEN_H - TOP_H - DAYBAR_H;
    const float bandHeight = bandTop_ - bandBottom_;
    bandCentre_ = bandBottom_ + 0.5f * bandHeight;
    selectionHeight_ = bandBottom_ + 3 * HomePage::rowHeight(bandHeight);

    dayBar_ = DaySelBar::create();
    if (dayBar_ == nullptr) return false;
    dayBar_->setPosition(0, bandTop_);
    dayBar_->onDayChosen = [this](int index) { dayChosen(index); };
    addChild(dayBar_, kBarZOrder);
    if (!buildIndicator() || !buildButtons()) return false;
    offline_ = ZKUtils::createLabel(kNoConnectionText, FS_MIDDLE);
    if (offline_ == nullptr) return false;
    offline_->setColor(COLOR_GRAY);
    offline_->setPosition(CENTER_X, bandCentre_);
    offline_->setVisible(false);
    addChild(offline_, kIndicatorZOrder);
    if (!ZKDATA::getInvestInfo().empty()) buildPages();
    registerTouches();
    return true;
}

bool ZKHome::buildIndicator() {
    line_ = engine::Node::create();
    engine::Sprite* capAbove = engine::Sprite::create("img/home_line.png");
    engine::Sprite* middle = engine::Sprite::create("img/home_line_m.png");
    engine::Sprite* capBelow = engine::Sprite::create("img/home_line.png");
    cursor_ = engine::Sprite::create("img/home_cursor.png");
    if (!line_ || !capAbove || !middle || !capBelow || !cursor_) return false;
    line_->setPosition(80 * SCALE, bandCentre_);
    capAbove->setScale(SCALE);
    capAbove->setAnchorPoint({0.5f, 0});
    capAbove->setPosition(0, 0);
    // The middle picture is three units tall, so this scale makes it reach from the top of the band
    // down to the selection height.
    middle->setColor(COLOR_RED);
    middle->setScaleX(SCALE);
    middle->setScaleY((bandTop_ - selectionHeight_) / 3);
    middle->setAnchorPoint({0.5f, 1});
    middle->setPosition(0, 0);
    capBelow->setFlippedY(true);
    capBelow->setScale(SCALE);
    capBelow->setAnchorPoint({0.5f, 1});
    // Reads the middle picture's bounding box, so its scale, anchor and position must be set
    // before this.
    capBelow->setPosition(0, middle->getBoundingBox().minY());
    line_->addChild(capAbove);
    line_->addChild(middle);
    line_->addChild(capBelow);
    addChild(line_, kIndicatorZOrder);
    cursor_->setScale(SCALE);
    cursor_->setPosition(line_->getPosition());
    // The cursor is a child of the screen and not of line_, so moving one leaves the other in
    // place.
    addChild(cursor_, kIndicatorZOrder);
    return true;
}

bool ZKHome::buildButtons() {
    calcButton_ = engine::Button::create("img/home_calc.png", "img/home_calc_s.png", "img/home_calc_d.png");
    buyButton_ = ZKUtils::createRedBtnRect("购买", {640 * SCALE, 152 * SCALE}, static_cast<float>(FS_LARGE));
    if (calcButton_ == nullptr || buyButton_ == nullptr) return false;
    calcButton_->setScale(SCALE);
    calcButton_->setPosition(220 * SCALE, BOT_H + 100 * SCALE);
    calcButton_->onTouch(
        [this](engine::Widget* sender, engine::TouchPhase type) { calcTouched(sender, type); });
    addChild(calcButton_, kBarZOrder);
    buyButton_->setAnchorPoint({0, 0.5f});
    // Placed against the calculator button's right edge, which is final only after that button has
    // been scaled and positioned.
    buyButton_->setPosition(calcButton_->getBoundingBox().maxX(), calcButton_->getPositionY());
    buyButton_->onTouch(
        [this](engine::Widget* sender, engine::TouchPhase type) { buyTouched(sender, type); });
    addChild(buyButton_, kBarZOrder);
    return true;
}

ZKHome::~ZKHome() {
    // The listener's callback holds a bare `this`, so it must not outlive the screen, even if
    // layerUnloadStarted did not run.
    dropForegroundListener();
}

void ZKHome::layerLoadFinished() {
    ZKLayer::layerLoadFinished();
    if (ZKDATA::getInvestInfo().empty() || ZKDATA::needUpdateInvest) {
        askForProducts();
    } else if (bonus_ > 0) {
        // No answer is coming for a cached list, so the bonus is announced on arrival.
        showBonusMessage();
    }
    backCount_ = 0;
    startUpdates();
    // Drops a listener left from an earlier load, so that one return to the foreground does not
    // ask twice.
    dropForegroundListener();
    foregroundListener_ = engine::EventDispatcher::shared().addCustomListener(
        kForegroundEventName, [this](engine::CustomEvent*) { askAgainIfUnread(); });
}

void ZKHome::layerUnloadStarted() {
    ZKLayer::layerUnloadStarted();
    stopUpdates();
    cancelTimer(kRetryTimer);
    dropForegroundListener();
}

void ZKHome::dropForegroundListener() {
    if (!foregroundListener_) return;
    engine::EventDispatcher::shared().removeListener(foregroundListener_.get());
    foregroundListener_ = {};
}

void ZKHome::askForProducts() {
    // A request listener still in place means a request is under way, so taps, the timer and the
    // foreground event can all call this without doubling it.
    if (getRequestListener() != nullptr) return;
    cancelTimer(kRetryTimer);
    sendFastHttp({{kBaseUrlKey, PATH_INVEST_MONEY},
                  {"userName", ZKDATA::getUserNm()},
                  {"mobileNo", ZKDATA::getMobileNo()}});
}

// A tap on either button or a return to the foreground asks again for a list that could not be read.
void ZKHome::askAgainIfUnread() {
    if (unread_) askForProducts();
}

void ZKHome::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    // Comes before the body is checked, so the bonus is announced even when the list cannot be
    // read.
    if (bonus_ > 0) showBonusMessage();
    const rapidjson::Value* body = static_cast<EventZKHttp*>(ev)->body;
    if (body == nullptr || body->IsNull() || !readProductList(*body, ZKDATA::getInvestInfo())) {
        // A cached list stays in view; without one the screen would be blank and its buttons dead.
        if (ZKDATA::getInvestInfo().empty()) listUnread();
        return;
    }
    // Cleared after a successful read; a failed answer leaves the flag set, and the next
    // layerLoadFinished asks again.
    ZKDATA::needUpdateInvest = false;
    unread_ = false;
    offline_->setVisible(false);
    retryDelay_ = kFirstRetrySeconds;
    cancelTimer(kRetryTimer);
    buildPages();
}

void ZKHome::listUnread() {
    unread_ = true;
    offline_->setVisible(true);
    // Uses the present delay and doubles it afterwards: a first wait of d is followed by 2d and
    // 4d, up to kLastRetrySeconds. A list that is read resets it to kFirstRetrySeconds.
    after([this](float) { retryUnreadList(); }, retryDelay_, kRetryTimer);
    retryDelay_ = std::min(retryDelay_ * 2, kLastRetrySeconds);
}

void ZKHome::retryUnreadList() {
    // On an inactive screen the chain ends here without a new timer; layerLoadFinished asks again
    // while the list is empty.
    if (!unread_ || !isActive()) return;
    // The next failure would put its box over one the user has not closed yet.
    if (navigator()->getMsgBox() != nullptr) {
        // Waiting for the box to close is not a failed request, so retryDelay_ is left as it is.
        after([this](float) { retryUnreadList(); }, kFirstRetrySeconds, kRetryTimer);
        return;
    }
    askForProducts();
}

void ZKHome::showBonusMessage() {
    const char* text = bonus_ == kRegistrationBonus ? "500元已放入注册体验金。"
                                                    : "500元注册体验金，200元分享体验\n金已放入体验金。";
    navigator()->showMsgBox(MSG_NOTICE, "恭喜！", text, "确定", "取消", "");
    // Zeroed so that later answers do not announce the bonus again.
    bonus_ = 0;
}

void ZKHome::buildPages() {
    for (const auto& page : pages_)
        page->removeFromParent();
    pages_.clear();
    const std::vector<engine::Value>& products = ZKDATA::getInvestInfo();
    std::vector<std::string> periods;
    for (std::size_t i = 0; i < products.size(); ++i) {
        HomePage* page = HomePage::create(products[i].asIntKeyMap());
        // Pages and records share their indexes, so the list ends at a page that cannot be built.
        if (page == nullptr) break;
        page->setPosition(0, bandBottom_);
        addChild(page, 0, static_cast<int>(pages_.size()));
        pages_.emplace_back(page);
        periods.push_back(productField(products[i], PRODUCT_PERIOD));
    }
    dayBar_->buildDays(periods);
    const int count = static_cast<int>(pages_.size());
    // Without a usable earlier choice, the last product with a PRODUCT_PID is taken, or the last
    // page when none has one. With three products of which only the first has an id, current_ goes
    // 2, 1, 0 and stays; if that one is empty too, it returns to 2. With no pages it becomes -1.
    // An earlier choice still in range is kept, even if now sold out.
    if (current_ == -1 || current_ >= count) {
        current_ = count - 1;
        while (current_ > 0 && productField(products[current_], PRODUCT_PID).empty())
            --current_;
        if (current_ >= 0 && productField(products[current_], PRODUCT_PID).empty()) current_ = count - 1;
    }
    for (int i = 0; i < count; ++i)
        pages_[i]->setPositionX(static_cast<float>(i - current_) * SCREEN_W);
    // New pages start in the overview: the indicator goes with them, and an old slide has no target.
    pageSlide_ = lineSlide_ = cursorSlide_ = {};
    line_->setPositionY(bandCentre_);
    cursor_->setPositionY(bandCentre_);
    // buildDays leaves the last cell centred, so the bar is brought to the chosen product without
    // a slide.
    dayBar_->scrollToDay(current_, false);
    updateButtons();
    waitorDelay_ = kListWaitorDelay;
}

void ZKHome::updateButtons() {
    if (current_ < 0 || current_ >= static_cast<int>(ZKDATA::getInvestInfo().size())) return;
    const bool onSale = !productField(ZKDATA::getInvestInfo()[current_], PRODUCT_PID).empty();
    buyButton_->setEnabled(onSale);
    buyButton_->setBright(onSale);
    // For a sold-out product the calculator button is dimmed but not disabled, so the calculation
    // can still be opened.
    calcButton_->setBright(onSale);
    buyButton_->setTitleText(onSale ? "购买" : "售罄");
}

// Null while no page is built, which both button handlers check before using current_.
HomePage* ZKHome::currentPage() const {
    if (current_ < 0 || current_ >= static_cast<int>(pages_.size())) return nullptr;
    return pages_[current_].get();
}

void ZKHome::calcTouched(engine::Widget*, engine::TouchPhase type) {
    if (type != engine::TouchPhase::Ended) return;
    // Asked before the page check, since returning first would skip the retry when there is no
    // page.
    askAgainIfUnread();
    if (currentPage() == nullptr) return;
    ZKUtils::sendUmengEvent("c_1_0_0_hp_calcul");
    navigator()->pushLayer(ZKID_CALC, engine::Value(current_), false);
}

void ZKHome::buyTouched(engine::Widget*, engine::TouchPhase type) {
    if (type != engine::TouchPhase::Ended) return;
    askAgainIfUnread();
    if (currentPage() == nullptr) return;
    // These events go by position in the list, not by the product's term.
    if (current_ == 1) ZKUtils::sendUmengEvent("c_1_0_0_hp_90buy");
    if (current_ == 2) ZKUtils::sendUmengEvent("c_1_0_0_hp_180buy");
    enterPurchase(current_);
}

void ZKHome::topRightTouched() {
    ZKUtils::sendUmengEvent("c_1_0_0_hp_intro");
    navigator()->pushLayer(ZKID_WEB, introductionPage(), false);
}

void ZKHome::topLeftTouched() {
    navigator()->pushLayer(ZKID_SIGN_PHONE, engine::Value::null(), false);
}

void ZKHome::layerBackPressed() {
    ++backCount_;
    // layerLoadFinished sets the count back to 0, so the first press after it shows the toast and
    // the next one saves the user record before ending the app.
    if (backCount_ == 1) {
        navigator()->showToast("点击两次退出应用");
        return;
    }
    ZKDATA::saveUserInfo();
    engine::Runner::shared().end();
}

}  // namespace tolvar
