/*
 * Shows the balance and a filtered, paged list of movements, with the withdraw and top-up buttons
 * below. The requests on entering form a chain: the balance answer asks for the card state, and
 * the card answer restarts the list and asks for its first page. A filter choice or a pull for
 * more goes straight to requestToServer, which reads operType_, recent_ and the list's page
 * number, so those must be set before it is called. btnTouched leads taps to the filter dialogs or
 * to other screens.
 */
#include "core/screens/wealth/MyBalance.h"

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/screens/wealth/CardState.h"
#include "core/screens/wealth/FilterBar.h"
#include "core/screens/wealth/IdentityPrompt.h"
#include "core/widgets/ZKDlgBox.h"
#include "engine/scene/NineSliceSprite.h"

namespace tolvar {
namespace {

// Option i sends kOperationTypes[i], so both lists must stay equally long and in the same order;
// the first entry sends no type.
const std::vector<std::string> kOperationOptions = {"全部操作", "充值", "提现", "买入", "赎回", "提现手续费"};
const char* const kOperationTypes[] = {"", "C", "T", "B", "R", "F"};
constexpr int kFrontZOrder = 10;
constexpr float kSegmentWidth = 488;
constexpr float kFilterBarHeight = 200;
constexpr float kPanelHeight = 287;
// Kept on both sides of the centre line, so the two buttons stand 42 apart.
constexpr float kButtonGap = 21;
const engine::Size kButtonSize{463, 130};
constexpr const char* kWhiteButton = "img/switch_white_btn.png";
constexpr const char* kGrayButton = "img/switch_gray_btn.png";

// An empty text, the word "null" and "N" all count as no; any other text, such as "Y", counts as
// yes.
bool isExperience(const std::string& isRed) {
    return !isRed.empty() && isRed != "null" && isRed != "N";
}

// Movements show their status exactly as received, an empty one too.
const TradeRowLook kLook{"", isExperience};

ZKMain* navigator() {
    return screen::navigator();
}

void push(ZKID id) {
    if (ZKMain* main = navigator()) main->pushLayer(id, engine::Value::null(), false);
}

}  // namespace

bool MyBalance::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    const auto touched = [this](engine::Widget* sender, engine::TouchPhase type) {
        btnTouched(sender, type);
    };
    // The anchors 1 and 0 at the same x make the two segments meet at the screen's centre.
    operationSegment_ = makeFilterSegment(SWITCH_LEFT, kOperationOptions[0], kSegmentWidth, 1, CENTER_X);
    timeSegment_ = makeFilterSegment(SWITCH_RIGHT, kTimeOptions[0], kSegmentWidth, 0, CENTER_X);
    if (!operationSegment_ || !timeSegment_) return false;
    operationSegment_->setTag(kTagOperation);
    timeSegment_->setTag(kTagTime);
    for (ZKSwitch* segment : {operationSegment_, timeSegment_}) {
        segment->onTouch(touched);
        addChild(segment, kFrontZOrder);
    }
    if (!buildPanel()) return false;
    // The list fills the room between the filter bar and the panel. With SCREEN_H 1920, TOP_H 150
    // and SCALE 1 its top is at 1570 and its height 1283, so it ends at 287, the panel's upper
    // edge.
    const float top = SCREEN_H - TOP_H - kFilterBarHeight * SCALE;
    if (!list_.build(this, top, top - kPanelHeight * SCALE, [this](int event) { pullEventCallback(event); }))
        return false;
    onDrawTabText(kTagOperation);
    return true;
}

// Makes the widgets first and checks them together, before the panel joins the screen. The balance
// reads 0.00 until an answer brings an amount.
bool MyBalance::buildPanel() {
    const float s = SCALE;
    const auto touched = [this](engine::Widget* sender, engine::TouchPhase type) {
        btnTouched(sender, type);
    };
    engine::NineSliceSprite* panel = engine::NineSliceSprite::create("img/img_white.png");
    const char* withdrawImage = ZKDATA::didBindBankCard() ? kWhiteButton : kGrayButton;
    withdrawButton_ = engine::Button::create(withdrawImage, withdrawImage);
    rechargeButton_ = engine::Button::create("img/switch_red_btn.png", "img/switch_red_btn.png");
    withdrawLabel_ = ZKUtils::createLabel("提现", FS_MIDDLE);
    engine::Label* rechargeLabel = ZKUtils::createLabel("充值", FS_MIDDLE);
    engine::Label* caption = ZKUtils::createLabel("账户余额 ( 元 )", FS_SMALL);
    balanceLabel_ = ZKUtils::createLabel("0.00", FS_SMALL);
    if (!panel || !withdrawButton_ || !rechargeButton_ || !withdrawLabel_ || !rechargeLabel || !caption ||
        !balanceLabel_)
        return false;
    panel->setAnchorPoint({0, 0});
    panel->setContentSize({SCREEN_W, kPanelHeight * s});
    panel->setPosition(0, 0);
    addChild(panel, kFrontZOrder - 1);

    const engine::Size buttonSize{kButtonSize.width * s, kButtonSize.height * s};
    withdrawButton_->setNineSlice(true);
    withdrawButton_->setContentSize(buttonSize);
    withdrawButton_->setAnchorPoint({1, 0.5f});
    withdrawButton_->setPosition(CENTER_X - kButtonGap * s, 100 * s);
    withdrawButton_->setColor(COLOR_WHITE);
    withdrawButton_->setTag(kTagWithdraw);
    withdrawButton_->onTouch(touched);
    withdrawLabel_->setPosition(buttonSize.width / 2, buttonSize.height / 2);
    withdrawButton_->addChild(withdrawLabel_, 1);
    panel->addChild(withdrawButton_, kFrontZOrder);
    // Needs the button and its label, which it changes. The card state known so far stands until
    // the server answers.
    showCardState(ZKDATA::didBindBankCard());

    rechargeButton_->setNineSlice(true);
    rechargeButton_->setContentSize(buttonSize);
    rechargeButton_->setAnchorPoint({0, 0.5f});
    rechargeButton_->setPosition(CENTER_X + kButtonGap * s, 100 * s);
    rechargeButton_->setTag(kTagRecharge);
    rechargeButton_->onTouch(touched);
    rechargeLabel->setColor(COLOR_WHITE);
    rechargeLabel->setPosition(buttonSize.width / 2, buttonSize.height / 2);
    rechargeButton_->addChild(rechargeLabel, 1);
    panel->addChild(rechargeButton_, kFrontZOrder);

    caption->setColor(COLOR_DARK);
    caption->setAnchorPoint({0, 0.5f});
    // Caption and balance line up with the outer edges of the two buttons, so these must be sized
    // and placed first.
    caption->setPosition(withdrawButton_->getBoundingBox().minX(), 236 * s);
    panel->addChild(caption);
    balanceLabel_->setColor(COLOR_DARK);
    balanceLabel_->setAnchorPoint({1, 0.5f});
    balanceLabel_->setPosition(rechargeButton_->getBoundingBox().maxX(), 236 * s);
    panel->addChild(balanceLabel_);
    return true;
}

// Called while the panel is built and again for each card answer. Picture, label colour and
// enabled state change together, so the button's look matches what a tap can do.
void MyBalance::showCardState(bool bound) {
    const char* image = bound ? kWhiteButton : kGrayButton;
    withdrawButton_->loadTextures(image, image, "");
    withdrawButton_->setColor(COLOR_WHITE);
    withdrawButton_->setEnabled(bound);
    withdrawLabel_->setColor(bound ? COLOR_RED : COLOR_GRAY);
}

void MyBalance::layerLoadFinished() {
    ZKLayer::layerLoadFinished();
    requestToServerForBalance();
}

void MyBalance::requestToServerForBalance() {
    sendSlowHttp({{kBaseUrlKey, PATH_USER_ACCOUNT_AVL_AMT},
                  {"userName", ZKDATA::getUserNm()},
                  {"mobileNo", ZKDATA::getMobileNo()}});
}

void MyBalance::requestToServerForBankInfo() {
    sendFastHttp({{kBaseUrlKey, PATH_GO_RECHARGE},
                  {"userName", ZKDATA::getUserNm()},
                  {"mobileNo", ZKDATA::getMobileNo()}});
}

// Asks for the page list_ stands at. A filter at its first option is left out: 买入 with 近三个月 sends
// operType B and recent 3, while 全部操作 with 全部时间 sends neither.
void MyBalance::requestToServer() {
    ParamMap params = {{kBaseUrlKey, PATH_ACCOUNT_TRADE_LIST},
                       {"userName", ZKDATA::getUserNm()},
                       {"mobileNo", ZKDATA::getMobileNo()},
                       {"pageNo", std::to_string(list_.getPageNo())},
                       {"pageSize", std::to_string(PagedList::kPageSize)}};
    if (!operType_.empty()) params["operType"] = operType_;
    if (recent_ != 0) params["recent"] = std::to_string(recent_);
    list_.getView()->setLoadVisible(true);
    sendSlowHttp(params);
}

// Selects the segment of `tab` and deselects the other. It reads operationIndex_ and timeIndex_,
// so a new choice must be stored before the call.
void MyBalance::onDrawTabText(int tab) {
    operationSegment_->setSelected(tab == kTagOperation,
                                   tab == kTagOperation ? kOperationOptions[operationIndex_] : "");
    timeSegment_->setSelected(tab == kTagTime, tab == kTagTime ? kTimeOptions[timeIndex_] : "");
}

void MyBalance::btnTouched(engine::Widget* sender, engine::TouchPhase type) {
    // A screen sliding away opens nothing: the dialog would call back into it after it is gone.
    if (type != engine::TouchPhase::Ended || sender == nullptr || !isActive()) return;
    ZKMain* main = navigator();
    if (main == nullptr) return;
    switch (sender->getTag()) {
        case kTagOperation: {
            onDrawTabText(kTagOperation);
            ZKDlgBox* box = main->showDlgBox(kOperationOptions, operationIndex_);
            if (box != nullptr) box->callback = [this](int index) { dlgControlOptionCallback(index); };
            break;
        }
        case kTagTime: {
            onDrawTabText(kTagTime);
            ZKDlgBox* box = main->showDlgBox(kTimeOptions, timeIndex_);
            if (box != nullptr) box->callback = [this](int index) { dlgTimeOptionCallback(index); };
            break;
        }
        // The card is checked here as well as by disabling the button: logged in but without a
        // bound card, nothing opens.
        case kTagWithdraw:
            if (!ZKDATA::isLoginUser()) {
                push(ZKID_LOGIN);
            } else if (ZKDATA::didBindBankCard()) {
                push(ZKID_CASH_DRAW);
            }
            break;
        // Login comes before the ID number, and the top-up screen opens when both are there.
        case kTagRecharge:
            if (!ZKDATA::isLoginUser()) {
                push(ZKID_LOGIN);
            } else if (ZKDATA::getIdCardNo().empty()) {
                showIdentityPrompt();
            } else {
                push(ZKID_RECHARGE);
            }
            break;
        default:
            break;
    }
}

// A dismissal keeps the filter and the list as they are. A valid choice, even the current one,
// restarts the list before asking, so the request carries the first page's number.
void MyBalance::dlgControlOptionCallback(int index) {
    const int chosen = chosenOption(index, kOperationOptions.size());
    if (chosen < 0) return;
    operationIndex_ = chosen;
    onDrawTabText(kTagOperation);
    operType_ = kOperationTypes[chosen];
    initContent();
    requestToServer();
}

// Works like dlgControlOptionCallback: index 3, 近六个月, sets recent_ to 6.
void MyBalance::dlgTimeOptionCallback(int index) {
    const int chosen = chosenOption(index, kTimeOptions.size());
    if (chosen < 0) return;
    timeIndex_ = chosen;
    onDrawTabText(kTagTime);
    recent_ = kTimeMonths[chosen];
    initContent();
    requestToServer();
}

void MyBalance::initContent() {
    list_.restart();
}

// Other pull events are ignored. The page number moves on before the request reads it.
void MyBalance::pullEventCallback(int event) {
    if (event != ZKScrollView::PULL_LOAD) return;
    list_.nextPage();
    requestToServer();
}

// The body may be null here; the handler of each path decides what a failure means for its
// request.
void MyBalance::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    const std::string& path = ev->getEventName();
    if (path == PATH_USER_ACCOUNT_AVL_AMT) {
        balanceReceived(body);
    } else if (path == PATH_GO_RECHARGE) {
        cardReceived(body);
    } else if (path == PATH_ACCOUNT_TRADE_LIST) {
        pageReceived(body);
    }
}

// A failed balance ends the chain, so the card state and the first page are not asked for. An
// answer whose avlAmt is missing or not a string leaves the shown amount alone, and the chain goes
// on.
void MyBalance::balanceReceived(const rapidjson::Value* body) {
    if (body == nullptr) {
        // Nothing more is asked for; a load the user started meanwhile still ends.
        if (list_.getView()->isLoading()) list_.pageFailed();
        list_.getView()->setLoadVisible(false);
        return;
    }
    const rapidjson::Value* balance = answer::member(body, "avlAmt");
    if (balance != nullptr && balance->IsString()) balanceLabel_->setString(balance->GetString());
    requestToServerForBankInfo();
}

// The body may be null, yet the list is asked for whatever card state comes out.
void MyBalance::cardReceived(const rapidjson::Value* body) {
    showCardState(noteCardState(body));
    // Every entry starts the list again at its first page.
    initContent();
    requestToServer();
}

// Takes the first page and later ones alike. A failure is passed to list_, which holds the paging
// state.
void MyBalance::pageReceived(const rapidjson::Value* body) {
    if (body == nullptr) {
        list_.pageFailed();
        return;
    }
    list_.pageReceived(*body, "", kLook);
}

}  // namespace tolvar
