/*
 * Shows what redeeming one holding early costs, asks for confirmation and sends the redemption.
 * The figures arrive in the argument map and are drawn once by buildPage; a tap passes through
 * btnTouched and the confirmation box to recoverProc and requestToServer. Answers return to
 * httpReceived, which sorts them by event name: redemptionAnswered reads the direct reply, while
 * holdingsAnswered settles a redemption whose reply was lost, from the holdings askMoneyOutcome
 * requested. Both report an accepted redemption through showAccepted.
 */
#include "core/screens/wealth/Recover.h"

#include <algorithm>

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/screens/wealth/WealthCards.h"
#include "core/widgets/ZKMsgBox.h"

namespace tolvar {
namespace {

// Design pixels.
constexpr float kPageHeight = 1704;
constexpr float kMargin = 50;
// The rate sentence wraps at this width.
constexpr float kRateWidth = 880;
// The text for a refusal that brings no reason of its own as a string.
constexpr const char* kRefused = "不能进行赎回操作！";
// The holdings' mark of a redemption under way.
constexpr const char* kRedeeming = "STATUS02";

}  // namespace

bool Recover::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    if (arg.type() != engine::Value::Type::IntKeyMap) return false;
    const engine::IntValueMap& figures = arg.asIntKeyMap();
    // The order here is the argument's key order: key 1 fills creditId_, key 2 originAmt_, key 3
    // lossIncomeAmt_, and so on to key 7 for redAmt_. Reordering the array would put amounts under
    // the wrong captions.
    std::string* members[] = {&creditId_,     &originAmt_, &lossIncomeAmt_, &minIncomeAmt_,
                              &maxIncomeAmt_, &investAmt_, &redAmt_};
    int key = 1;
    for (std::string* member : members) {
        const auto found = figures.find(key++);
        // One absent figure, or one that is not a string, fails the whole screen, so the page is
        // not built from a partial set.
        if (found == figures.end() || found->second.type() != engine::Value::Type::String) return false;
        *member = found->second.asString();
    }
    // Without its identifier the redemption would name no holding.
    if (creditId_.empty()) return false;
    // Unlike the seven figures, the term may be missing or of another type: term_ then stays empty
    // and the page opens all the same.
    if (const auto term = figures.find(kTermKey);
        term != figures.end() && term->second.type() == engine::Value::Type::String)
        term_ = term->second.asString();
    return buildPage();
}

bool Recover::buildPage() {
    page_ = ZKScrollView::create();
    if (page_ == nullptr) return false;
    const float s = SCALE;
    const float visible = SCREEN_H - TOP_H;
    // The page is at least 1704 design pixels long, the room its layout needs. On a shorter
    // visible area it scrolls; on a taller one it just fills the area.
    const float length = std::max(visible, kPageHeight * s);
    page_->setAnchorPoint({0, 1});
    page_->setPosition(0, SCREEN_H - TOP_H);
    page_->setContentSize({SCREEN_W, visible});
    page_->setRefreshVisible(false);
    page_->setBounceEnabled(false);
    page_->setInnerContainerSize({SCREEN_W, length});
    addChild(page_);
    engine::Node* content = page_->getInnerContainer();
    const float m = kMargin * s;
    const float right = SCREEN_W - m;

    // Heights and lower edges are measured so that, counted down from the top of the page, the
    // first strip covers 50 to 400, the second 444 to 960 and the third 1005 to 1350.
    engine::Node* loss = cards::addStrip(content, 350 * s, length - 400 * s);
    engine::Node* figures = cards::addStrip(content, 516 * s, length - 960 * s);
    engine::Node* after = cards::addStrip(content, 345 * s, length - 1350 * s);
    if (!loss || !figures || !after) return false;

    cards::addLabel(loss, "收益损失将超过" + lossIncomeAmt_ + "元", FS_MIDDLE, COLOR_ORANGE, cards::kCentre,
                    {CENTER_X, 95 * s});
    engine::Label* rate = cards::addLabel(loss, "如提前赎回，本次投资的年化收益率将下降至3.6%", FS_MIDDLE,
                                          COLOR_DARK, cards::kCentre, {CENTER_X, 235 * s});
    // The sentence is too long to be left on one line, so it is given a width to wrap at and
    // centred line by line.
    if (rate != nullptr) {
        rate->setMaxLineWidth(kRateWidth * s);
        rate->setHorizontalAlignment(engine::TextHAlignment::Center);
    }

    cards::addLabel(figures, "本次投资金额（元）", FS_MIDDLE, COLOR_DARK, cards::kMiddleLeft, {m, 427 * s});
    cards::addLabel(figures, investAmt_, FS_MIDDLE, COLOR_DARK, cards::kMiddleRight, {right, 427 * s});
    cards::addSeparator(figures, SCREEN_W / 12, 2, 340 * s);
    cards::addLabel(figures, "投资本金（元）", FS_MIDDLE, COLOR_GRAY, cards::kMiddleLeft, {m, 260 * s});
    cards::addLabel(figures, originAmt_, FS_MIDDLE, COLOR_DARK, cards::kMiddleRight, {right, 260 * s});
    cards::addLabel(figures, "体验金额（元）", FS_MIDDLE, COLOR_GRAY, cards::kMiddleLeft, {m, 123 * s});
    // The icon stands 20 design pixels to the left of the amount. The amount is right-aligned, so
    // its left edge depends on its text and has to be read from the finished label.
    if (engine::Label* red =
            cards::addLabel(figures, redAmt_, FS_MIDDLE, COLOR_DARK, cards::kMiddleRight, {right, 123 * s}))
        cards::addPicture(figures, "img/icon_exp.png", cards::kMiddleRight,
                          {red->getBoundingBox().minX() - 20 * s, 123 * s});

    cards::addLabel(after, "赎回后收益（元）", FS_MIDDLE, COLOR_DARK, cards::kMiddleLeft, {m, 258 * s});
    cards::addLabel(after, minIncomeAmt_ + "~" + maxIncomeAmt_, FS_MIDDLE, COLOR_ORANGE, cards::kMiddleRight,
                    {right, 258 * s});
    cards::addSeparator(after, SCREEN_W / 12, 2, 172 * s);
    cards::addLabel(after, "包含体验金所带来收益", FS_MIDDLE, COLOR_GRAY, cards::kCentre, {CENTER_X, 88 * s});

    redeemButton_ = ZKUtils::createRedBtnRound("同意收益减少并提前赎回", {0, 0});
    if (redeemButton_ == nullptr) return false;
    // Button and closing lines lie on the page itself, below the third strip's edge at 1350: at
    // 1458, 1591 and 1653 from the top.
    redeemButton_->setPosition(CENTER_X, length - 1458 * s);
    redeemButton_->setTag(kTagRedeem);
    redeemButton_->onTouch(
        [this](engine::Widget* sender, engine::TouchPhase type) { btnTouched(sender, type); });
    content->addChild(redeemButton_);
    cards::addLabel(content, "预计7日内赎回至账户余额", FS_MIDDLE, COLOR_GRAY, cards::kCentre,
                    {CENTER_X, length - 1591 * s});
    cards::addLabel(content, "（利息结算至到账户日前一天）", FS_MIDDLE, COLOR_GRAY, cards::kCentre,
                    {CENTER_X, length - 1653 * s});
    page_->jumpToTop();
    return true;
}

void Recover::btnTouched(engine::Widget* sender, engine::TouchPhase type) {
    if (type != engine::TouchPhase::Ended || sender == nullptr || sender->getTag() != kTagRedeem) return;
    // Tested before the box opens, so the user is not asked to confirm a redemption that would be
    // turned away here.
    if (!mayMoveMoney()) return;
    ZKMain* main = screen::navigator();
    if (main == nullptr) return;
    ZKMsgBox* box = main->showMsgBox(MSG_CONFIRM, "确定赎回？", "", "确认", "取消", "");
    // The box answers later through this callback; only the code matters, the two texts are
    // ignored.
    if (box != nullptr)
        box->callback = [this](int code, const std::string&, const std::string&) { recoverProc(code); };
}

void Recover::recoverProc(int code) {
    // Any code other than kOkCode stops here, so declining records no event and sends no request.
    if (code != ZKMsgBox::kOkCode) return;
    ZKUtils::sendUmengEvent("c_1_0_0_wealth_current_redeem_redeem");
    requestToServer();
}

void Recover::requestToServer() {
    // One redemption at a time: a confirmation while the request runs sends nothing more.
    sendMoneyHttp({{kBaseUrlKey, PATH_REDEEM_APPLY},
                   {"userName", ZKDATA::getUserNm()},
                   {"mobileNo", ZKDATA::getMobileNo()},
                   {"creditId", creditId_}});
}

// The term goes out as the period, and the answer comes back through httpReceived to
// holdingsAnswered. With an empty term nothing is sent.
void Recover::askMoneyOutcome() {
    if (term_.empty()) return;
    sendFastHttp({{kBaseUrlKey, PATH_INVESTING_INFO},
                  {"userName", ZKDATA::getUserNm()},
                  {"mobileNo", ZKDATA::getMobileNo()},
                  {"period", term_}});
}

void Recover::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    // Without a body there is nothing to judge, so only the loading sign is taken away; no
    // acceptance or refusal is announced.
    if (body == nullptr) {
        page_->setLoadVisible(false);
        return;
    }
    // The holdings count only while the outcome is still unknown. Once it is settled, a late list
    // must not settle it again or open another box.
    if (ev->getEventName() == PATH_REDEEM_APPLY) {
        redemptionAnswered(body);
    } else if (ev->getEventName() == PATH_INVESTING_INFO && isMoneyOutcomeUnknown()) {
        holdingsAnswered(body);
    }
}

void Recover::holdingsAnswered(const rapidjson::Value* body) {
    if (!body->IsArray()) return;
    for (const rapidjson::Value& holding : body->GetArray()) {
        // The request names a term, not a holding, so the one in question is picked out by its
        // identifier.
        if (answer::text(&holding, "creditId") != creditId_) continue;
        // The holding's mark decides: STATUS02 means the redemption was made, any other value that
        // it was not. Both cases settle the outcome.
        const bool redeeming = answer::text(&holding, "redeemDes") == kRedeeming;
        moneyOutcomeFound(redeeming);
        if (redeeming) {
            showAccepted();
        } else {
            screen::navigator()->showMsgBox(MSG_NOTICE, "提示", kRefused, "关闭", "取消", "");
        }
        return;
    }
    // A holding no longer listed has matured or been paid out: nothing here tells what the request did.
}

void Recover::showAccepted() {
    // The accepted redemption is noted in ZKDATA before the user is told. TradeRecord clears this
    // same flag when it opens.
    ZKDATA::setTransFlag(true);
    ZKDATA::noteMoneyMoved();
    screen::navigator()->showMsgBox(MSG_NOTICE, "已申请赎回", "预计7日内将会赎回至您的账户", "关闭", "取消",
                                    "");
}

void Recover::redemptionAnswered(const rapidjson::Value* body) {
    ZKMain* main = screen::navigator();
    if (main == nullptr) return;
    // Starts out as a refusal, so an answer with neither success nor errorMsg is reported as one.
    // Acceptance empties the text, which keeps the last line from opening a second box after
    // showAccepted.
    message_ = kRefused;
    const auto member = [body](const char* name) -> const rapidjson::Value* {
        const rapidjson::Value* found = answer::member(body, name);
        // A member sent as JSON null counts as absent, so a null success still lets errorMsg be
        // read.
        return found == nullptr || found->IsNull() ? nullptr : found;
    };
    if (const rapidjson::Value* success = member("success")) {
        // Only the string "true" is an acceptance; any other value (a boolean too) a refusal.
        if (success->IsString() && std::string(success->GetString()) == "true") {
            message_.clear();
            showAccepted();
        }
    } else if (const rapidjson::Value* reason = member("errorMsg")) {
        // The length is passed along so that the reason is copied whole, even with a null
        // character inside it.
        message_ =
            reason->IsString() ? std::string(reason->GetString(), reason->GetStringLength()) : kRefused;
    }
    if (!message_.empty()) main->showMsgBox(MSG_NOTICE, "提示", message_, "关闭", "取消", "");
}

}  // namespace tolvar
