/*
 * Lists the user's trades page by page, narrowed by operation, product and time. A tap on a
 * segment opens a dialog through btnTouched; the choice sets operType_, prod_ or recent_, restarts
 * list_ and asks again. Pulling the list past its end requests the next page under the same
 * filters. httpReceived hands the outcome to list_, which keeps the rows and the page number, so
 * that number has to be set before requestToServer reads it.
 */
#include "core/screens/wealth/TradeRecord.h"

#include <charconv>

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/screens/wealth/FilterBar.h"
#include "core/widgets/ZKDlgBox.h"

namespace tolvar {
namespace {

// Matched by index with kOperationTypes: option 1 sends B and option 2 sends R, while the empty
// type of option 0 keeps operType out of the request.
const std::vector<std::string> kOperationOptions = {"全部操作", "买入", "赎回"};
const char* const kOperationTypes[] = {"", "B", "R"};
constexpr int kSegmentZOrder = 10;
constexpr float kSegmentWidth = 337;
constexpr float kFilterBarHeight = 200;

// Only an exact Y counts. The default that httpReceived passes to list_ is N, so a row that takes
// the default is not one of these.
bool isExperience(const std::string& isRed) {
    return isRed == "Y";
}

const TradeRowLook kLook{"交易成功", isExperience};

// The term in days a product record keeps under its period key; 0 when it holds no whole number.
int termOf(const engine::Value& product) {
    if (product.type() != engine::Value::Type::IntKeyMap) return 0;
    const auto& fields = product.asIntKeyMap();
    const auto period = fields.find(100);
    if (period == fields.end()) return 0;
    const std::string text = period->second.asString();
    int days = 0;
    // The whole text has to be a number: "30" gives 30, but "30d" stops early and gives 0. A value
    // too large for an int sets the error and gives 0 as well, as do zero and negative numbers.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), days);
    return error == std::errc() && end == text.data() + text.size() && days > 0 ? days : 0;
}

}  // namespace

bool TradeRecord::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    const auto touched = [this](engine::Widget* sender, engine::TouchPhase type) {
        btnTouched(sender, type);
    };
    // Half the middle segment, 168.5 design pixels: the outer two are placed at its left and right
    // edges.
    const float half = kSegmentWidth / 2 * SCALE;
    operationSegment_ =
        makeFilterSegment(SWITCH_LEFT, kOperationOptions[0], kSegmentWidth, 1, CENTER_X - half);
    productSegment_ = makeFilterSegment(SWITCH_MID, "全部产品", kSegmentWidth, 0.5f, CENTER_X);
    timeSegment_ = makeFilterSegment(SWITCH_RIGHT, kTimeOptions[0], kSegmentWidth, 0, CENTER_X + half);
    if (!operationSegment_ || !productSegment_ || !timeSegment_) return false;
    // Tags are handed out in the order of the loop, so kTagProduct and kTagTime must be the two
    // values after kTagOperation for getSegment and btnTouched to pick the right segment.
    int tag = kTagOperation;
    for (ZKSwitch* segment : {operationSegment_, productSegment_, timeSegment_}) {
        segment->setTag(tag++);
        segment->onTouch(touched);
        addChild(segment, kSegmentZOrder);
    }
    const float barHeight = kFilterBarHeight * SCALE;
    // Top and height are the same value, so the list reaches from the filter bar down to the
    // bottom of the screen.
    if (!list_.build(this, SCREEN_H - TOP_H - barHeight, SCREEN_H - TOP_H - barHeight,
                     [this](int event) { pullEventCallback(event); }))
        return false;
    onDrawTabText(kTabOperation);
    // Clears the flag that Recover sets when a redemption is accepted; the request below fetches
    // the trades anew.
    ZKDATA::setTransFlag(false);
    requestToServer();
    return true;
}

ZKSwitch* TradeRecord::getSegment(int tag) const {
    switch (tag) {
        case kTagOperation:
            return operationSegment_;
        case kTagProduct:
            return productSegment_;
        case kTagTime:
            return timeSegment_;
        default:
            return nullptr;
    }
}

std::vector<std::string> TradeRecord::productOptions() const {
    // Option 0 stands for all products, so product i sits at option i + 1.
    // dlgProductOptionCallback undoes this shift.
    std::vector<std::string> options = {"全部产品"};
    for (const engine::Value& product : ZKDATA::getInvestInfo())
        options.push_back(std::to_string(termOf(product)) + "天产品");
    return options;
}

std::string TradeRecord::productText() const {
    const std::vector<std::string> options = productOptions();
    const auto index = static_cast<std::size_t>(productIndex_);
    // The options are built afresh from ZKDATA, so an index past their end falls back to the first
    // option.
    return index < options.size() ? options[index] : options[0];
}

void TradeRecord::onDrawTabText(int tab) {
    // The segment of the given tab is selected with its current option, the other two get an empty
    // text. This touches only the display: choosing a time leaves the chosen operation and product
    // in force.
    operationSegment_->setSelected(tab == kTabOperation,
                                   tab == kTabOperation ? kOperationOptions[operationIndex_] : "");
    timeSegment_->setSelected(tab == kTabTime, tab == kTabTime ? kTimeOptions[timeIndex_] : "");
    productSegment_->setSelected(tab == kTabProduct, tab == kTabProduct ? productText() : "");
}

void TradeRecord::btnTouched(engine::Widget* sender, engine::TouchPhase type) {
    // A screen sliding away opens nothing: the dialog would call back into it after it is gone.
    if (type != engine::TouchPhase::Ended || sender == nullptr || !isActive()) return;
    ZKMain* main = screen::navigator();
    if (main == nullptr) return;
    ZKDlgBox* box = nullptr;
    switch (sender->getTag()) {
        case kTagOperation:
            // The segment is selected before the dialog opens, and nothing here takes that back if
            // no choice follows.
            onDrawTabText(kTabOperation);
            box = main->showDlgBox(kOperationOptions, operationIndex_);
            if (box != nullptr) box->callback = [this](int index) { dlgControlOptionCallback(index); };
            break;
        case kTagProduct:
            onDrawTabText(kTabProduct);
            box = main->showDlgBox(productOptions(), productIndex_);
            if (box != nullptr) box->callback = [this](int index) { dlgProductOptionCallback(index); };
            break;
        case kTagTime:
            onDrawTabText(kTabTime);
            box = main->showDlgBox(kTimeOptions, timeIndex_);
            if (box != nullptr) box->callback = [this](int index) { dlgTimeOptionCallback(index); };
            break;
        default:
            break;
    }
}

void TradeRecord::dlgControlOptionCallback(int index) {
    const int chosen = chosenOption(index, kOperationOptions.size());
    // A negative result leaves the filter and the list as they are and sends nothing.
    if (chosen < 0) return;
    operationIndex_ = chosen;
    onDrawTabText(kTabOperation);
    operType_ = kOperationTypes[chosen];
    // The list restarts before the request, which takes its page number from list_: the old rows
    // go and page 1 of the new selection is asked for.
    initContent();
    requestToServer();
}

void TradeRecord::dlgProductOptionCallback(int index) {
    const std::size_t products = ZKDATA::getInvestInfo().size();
    // One more than the products, for the option that stands for all of them.
    const int chosen = chosenOption(index, products + 1);
    if (chosen < 0) return;
    productIndex_ = chosen;
    onDrawTabText(kTabProduct);
    // Option 1 takes product 0, and so on. The 0 for all products makes requestToServer leave prod
    // out.
    prod_ = chosen == 0 ? 0 : termOf(ZKDATA::getInvestInfo()[static_cast<std::size_t>(chosen - 1)]);
    initContent();
    requestToServer();
}

void TradeRecord::dlgTimeOptionCallback(int index) {
    const int chosen = chosenOption(index, kTimeOptions.size());
    if (chosen < 0) return;
    timeIndex_ = chosen;
    onDrawTabText(kTabTime);
    // kTimeMonths is matched by index with kTimeOptions.
    recent_ = kTimeMonths[chosen];
    initContent();
    requestToServer();
}

void TradeRecord::refreshFigures() {
    // Starts over at page 1 with the chosen filters kept.
    initContent();
    requestToServer();
}

void TradeRecord::initContent() {
    list_.restart();
}

void TradeRecord::requestToServer() {
    ParamMap params = {{kBaseUrlKey, PATH_TRADE_LIST},
                       {"userName", ZKDATA::getUserNm()},
                       {"mobileNo", ZKDATA::getMobileNo()},
                       {"pageNo", std::to_string(list_.getPageNo())},
                       {"pageSize", std::to_string(PagedList::kPageSize)}};
    // A filter at its neutral value is left out. With 赎回 and a 30-day product chosen and recent_
    // at 0, the request carries operType R and prod 30 but no recent.
    if (!operType_.empty()) params["operType"] = operType_;
    if (prod_ != 0) params["prod"] = std::to_string(prod_);
    if (recent_ != 0) params["recent"] = std::to_string(recent_);
    sendSlowHttp(params);
}

void TradeRecord::pullEventCallback(int event) {
    if (event != ZKScrollView::PULL_LOAD) return;
    // The page number moves on before the request is built; in the other order the pull would ask
    // for the page already shown.
    list_.nextPage();
    requestToServer();
}

void TradeRecord::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    if (body == nullptr) {
        // A failure must reach the list as well as an answer does, since each of the two calls is
        // what ends its load.
        list_.pageFailed();
        return;
    }
    list_.pageReceived(*body, "N", kLook);
}

}  // namespace tolvar
