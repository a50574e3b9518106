#include <string>
#include <vector>

#include "core/app/BotBar.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/data/ZKDATA.h"
#include "core/screens/wealth/CashDraw.h"
#include "engine/base/AssetPaths.h"
#include "engine/store/Files.h"
#include "engine/ui/Button.h"
#include "host/desktop/tour/TourPages.h"
#include "host/desktop/tour/TourSteps.h"
#include "host/driver/SceneSearch.h"

namespace host::tour {
namespace {

// An answer without a check value is taken as it is, so the tour needs no signing key.
std::string unsigned_(const std::string& body) {
    // The body goes in as raw JSON and must be one complete value. Wrap it once only: tradesAnswer
    // and withdrawalCardAnswer return wrapped text, whereas reachAnswered wraps what it is given.
    return R"({"code":101,"cVal":"","body":)" + body + "}";
}

// A user signed in who has seen a balance of 0.00 and no experience money yet.
void signIn() {
    // Just these six fields are written, and others keep what they held. The two amounts of 0.00
    // are the baseline for reachMine, whose answer brings 1500.00 and 500.00.
    tolvar::ZKDATA::setMobileNo("13800138000");
    tolvar::ZKDATA::setUserNm("TV3k9d2x7q1m");
    tolvar::ZKDATA::setIdCardNo("110101199001011237");
    tolvar::ZKDATA::setAvlAmt("0.00");
    tolvar::ZKDATA::setExpValue("0.00");
    tolvar::ZKDATA::setTransFlag(false);
}

// The wealth tab opened from the bottom bar, its figures answered: the balance and the experience
// money both differ from what the user saw, so both rows carry their mark.
testing_support::Outcome reachMine(testing_support::AppDriver& driver) {
    // Home has to be up before signIn, because the splash loads the stored record and would
    // overwrite these values.
    if (auto home = reachHome(driver); !home) return home;
    signIn();
    tolvar::ZKMain* main = tolvar::ZKManager::getInstance()->getZKMain();
    const engine::Rect tab = testing_support::worldRect(*main->getBotBar()->getTabButton(1));
    if (auto tapped = driver.tap({tab.midX(), tab.midY()}); !tapped) return tapped;
    // The short run lets the tab open and send its request, which has to exist before it can be
    // answered.
    driver.pump(kSlide);
    if (auto answered = driver.answer(
            "/user/accountInfo.bl", 200,
            unsigned_(R"({"avlAmt":"1500.00","accuAmt":"128.36","investingAmt":"20000.00",)"
                      R"("yestdayIncome":"4.11","recentTradeDts":"2026-12-23 10:12:00","bindBankCardYn":"N",)"
                      R"("redAmt":"500.00","recentRedDts":"2026-12-20 09:00:00"})"));
        !answered)
        return answered;
    driver.pump(kSlide);
    // 128.36 occurs in the answer's accuAmt and nowhere in the signed-in record, so finding it
    // shows that the answer reached the screen.
    return driver.expectText("128.36");
}

// `count` movements, newest first, numbered from `first`: purchases, some with experience money, and
// top-ups, one still pending.
std::string tradesAnswer(int count, int first) {
    std::string body = "[";
    for (int i = first; i < first + count; ++i) {
        // Compared with first and not with 0, so that a page starting at row 10 doesn't open with
        // a comma.
        if (i > first) body += ",";
        const bool topUp = i % 3 == 1;
        // For i up to 40 the remainder lies between 0 and 19, which keeps the day between 10 and
        // 29 and always two digits long. Beyond 40 the remainder can turn negative and the day
        // could drop to one digit. The minutes run from 10 to 59 for the same reason.
        const std::string day = std::to_string(10 + (40 - i) % 20);
        body += std::string(R"({"tradeType":")") + (topUp ? "充值" : "买入90天产品") +
                R"(","tradeTime":"2026-12-)" + day + R"( 10:)" + std::to_string(10 + i % 50) +
                R"(:00","tradeAmt":")" +
                (topUp ? "+" + std::to_string(500 + i * 100) + ".00"
                       : "-" + std::to_string(1000 + i * 100) + ".00") +
                R"(","tradeStatus":")" + (i == 4 ? "处理中" : "") + R"(","isRed":")" +
                (i % 5 == 0 ? "Y" : "N") + R"("})";
    }
    return unsigned_(body + "]");
}

// Loads rows 0 to 9 as the first page. The filter and end-of-list pages both start from here, so a
// change to this answer changes them too.
testing_support::Outcome reachTradeRecord(testing_support::AppDriver& driver) {
    if (auto home = reachHome(driver); !home) return home;
    signIn();
    tolvar::ZKManager::getInstance()->getZKMain()->pushLayer(tolvar::ZKID_TRADE_RECORD, engine::Value::null(),
                                                             false);
    driver.pump(kSlide);
    if (auto answered = driver.answer("/user/tradeList.bl", 200, tradesAnswer(10, 0)); !answered)
        return answered;
    driver.pump(kSettled);
    return driver.expectText("全部产品");
}

// The operation filter's option dialog, opened from its segment.
testing_support::Outcome reachTradeRecordFilter(testing_support::AppDriver& driver) {
    if (auto shown = reachTradeRecord(driver); !shown) return shown;
    if (auto tapped = driver.tapText("全部操作"); !tapped) return tapped;
    driver.pump(kSettled);
    // The loaded rows are called 充值 or 买入90天产品, so 赎回 comes from the dialog's options and not from
    // the list behind it.
    return driver.expectText("赎回");
}

// Pulls the list up from the lower part of the screen by `design` pixels and lets it settle.
testing_support::Outcome pullUp(testing_support::AppDriver& driver, float design) {
    const engine::Vec2 from = driver.designPoint(540, 1700);
    const float scale = driver.windowSize().width / 1080.0f;
    auto dragged = driver.drag(from, from + engine::Vec2(0, design * scale), 0.4);
    driver.pump(1);
    return dragged;
}

// Two pages loaded and a third asked for that brought nothing: the list's end says so.
testing_support::Outcome reachTradeRecordEnd(testing_support::AppDriver& driver) {
    if (auto first = reachTradeRecord(driver); !first) return first;
    // The long pull brings the ten rows to their end, and the shorter one pulls past it, which
    // asks for the next page. The request exists only after that, so the answer can't be moved
    // forward.
    if (auto pulled = pullUp(driver, 1500); !pulled) return pulled;
    if (auto pulled = pullUp(driver, 500); !pulled) return pulled;
    // Three rows numbered from 10 follow the ten already loaded, making thirteen in the list.
    if (auto answered = driver.answer("/user/tradeList.bl", 200, tradesAnswer(3, 10)); !answered)
        return answered;
    driver.pump(kSlide);
    if (auto pulled = pullUp(driver, 600); !pulled) return pulled;
    if (auto pulled = pullUp(driver, 500); !pulled) return pulled;
    // An empty array is what tells the list that nothing more will come; the text 加载完成 appears as
    // a result.
    if (auto answered = driver.answer("/user/tradeList.bl", 200, unsigned_("[]")); !answered) return answered;
    driver.pump(1);
    return driver.expectText("加载完成");
}

// The balance with its movements, for a user without a bound card: the withdraw button is grey.
testing_support::Outcome reachMyBalance(testing_support::AppDriver& driver) {
    if (auto home = reachHome(driver); !home) return home;
    signIn();
    tolvar::ZKManager::getInstance()->getZKMain()->pushLayer(tolvar::ZKID_MY_BALANCE, engine::Value::null(),
                                                             false);
    driver.pump(kSlide);
    // The bodies are std::string because they are put together at run time, while the paths can
    // stay literals. The N in the second answer is what leaves the user without a bound card.
    const std::pair<const char*, std::string> answers[] = {
        {"/user/userAccountAvlAmt.bl", unsigned_(R"({"avlAmt":"1500.00"})")},
        {"/money/go_recharge.bl", unsigned_(R"({"bindBankCardYn":"N"})")},
        {"/user/accountTradeList.bl", tradesAnswer(10, 0)}};
    for (const auto& [path, body] : answers) {
        if (auto answered = driver.answer(path, 200, body); !answered) return answered;
        // Each answer gets its own short run, so the screen has dealt with one before the next is
        // handed over.
        driver.pump(kSlide);
    }
    driver.pump(kSettled);
    return driver.expectText("账户余额 ( 元 )");
}

// A screen pushed for a signed-in user whose one request is answered with `body`.
testing_support::Outcome reachAnswered(testing_support::AppDriver& driver, tolvar::ZKID id,
                                       const engine::Value& arg, const char* path, const std::string& body,
                                       const std::string& shown) {
    if (auto home = reachHome(driver); !home) return home;
    signIn();
    tolvar::ZKManager::getInstance()->getZKMain()->pushLayer(id, arg, false);
    driver.pump(kSlide);
    if (auto answered = driver.answer(path, 200, unsigned_(body)); !answered) return answered;
    driver.pump(kSettled);
    return driver.expectText(shown);
}

// Two groups whose investAmt values add up to the 15500.00 reachInvestedMoney looks for: 5000.00 +
// 10500.00. That total stands nowhere in the answer, so the screen has to work it out. In the
// second group 10000.00 of own money and 500.00 of experience money make the 10500.00.
constexpr const char* kGroups =
    R"([{"period":"30","investAmt":"5000.00","originAmt":"5000.00","incomeAmt":"24.66","redAmt":"0.00"},)"
    R"({"period":"90","investAmt":"10500.00","originAmt":"10000.00","incomeAmt":"155.34","redAmt":"500.00"}])";

testing_support::Outcome reachInvestedMoney(testing_support::AppDriver& driver) {
    return reachAnswered(driver, tolvar::ZKID_INVESTED_MONEY, engine::Value::null(),
                         "/user/investing_money.bl", kGroups, "15500.00");
}

testing_support::Outcome reachInvestedMoneyEmpty(testing_support::AppDriver& driver) {
    return reachAnswered(driver, tolvar::ZKID_INVESTED_MONEY, engine::Value::null(),
                         "/user/investing_money.bl", "[]", "到期会自动赎回到账户余额");
}

// One holding as a JSON object; only the id, purchase date, days left and state vary. The
// arguments are pasted in without escaping, so they must hold no quotes or backslashes.
// reachRecover repeats several of the fixed amounts.
std::string holding(const std::string& id, const std::string& bought, const std::string& left,
                    const std::string& state) {
    return R"({"creditId":")" + id +
           R"(","period":"90","investAmt":"10500.00","originAmt":"10000.00","redAmt":"500.00",)"
           R"("incomeAmt":"155.34","lossIncomeAmt":"103.56","minIncomeAmt":"31.56","maxIncomeAmt":"38.69",)"
           R"("buyDate":")" +
           bought + R"(","surplusDays":")" + left + R"(","redeemDes":")" + state +
           R"(","canRedeem":"Y","contractUrl":"","hasContract":"N"})";
}

// The term goes under key 1 as text. It is the same 90 that holding() writes as its period, so the
// screen and its rows agree.
engine::Value termArg() {
    return engine::Value(engine::IntValueMap{{1, engine::Value("90")}});
}

// Two holdings, the first slid open on its actions, the second being redeemed.
testing_support::Outcome reachInvestDetail(testing_support::AppDriver& driver) {
    // The two purchase dates differ, which lets the tap below pick out the first holding by its
    // date alone. With equal dates the text would no longer name one row.
    const std::string body = "[" + holding("CR1", "2026-11-20", "59", "STATUS01") + "," +
                             holding("CR2", "2026-10-02", "10", "STATUS02") + "]";
    if (auto shown = reachAnswered(driver, tolvar::ZKID_INVEST_DETAIL, termArg(), "/user/investing_info.bl",
                                   body, "2026-11-20");
        !shown)
        return shown;
    if (auto tapped = driver.tapText("2026-11-20"); !tapped) return tapped;
    // The row needs this run to slide open; the contract action is looked for only afterwards.
    driver.pump(1);
    return driver.expectText("查看合同");
}

testing_support::Outcome reachInvestDetailEmpty(testing_support::AppDriver& driver) {
    return reachAnswered(driver, tolvar::ZKID_INVEST_DETAIL, termArg(), "/user/investing_info.bl", "[]",
                         "投资详情");
}

testing_support::Outcome reachRecover(testing_support::AppDriver& driver) {
    // Home is reached here so that signIn comes after the stored record has been loaded.
    // reachPushed then goes through reachHome a second time, which costs some more running time
    // and answers the product list only if a request for it is there.
    if (auto home = reachHome(driver); !home) return home;
    signIn();
    engine::IntValueMap figures;
    int key = 1;
    // Keys count up from 1, so the order of this list is the screen's argument layout: id, own
    // money, lost income, least and greatest income, whole investment, experience money. The
    // values are those of holding("CR1", ...), and inserting one in the middle would shift all
    // that follow.
    for (const char* value : {"CR1", "10000.00", "103.56", "31.56", "38.69", "10500.00", "500.00"})
        figures[key++] = engine::Value(value);
    return reachPushed(driver, tolvar::ZKID_RECOVER, engine::Value(std::move(figures)),
                       "同意收益减少并提前赎回");
}

// The figures are consistent: 24.66 already earned and 155.34 expected make the 180.00 that is
// looked for, and each part comes from one of the two products listed.
testing_support::Outcome reachProfitCalc(testing_support::AppDriver& driver) {
    return reachAnswered(driver, tolvar::ZKID_PROFIT_CALC, engine::Value::null(),
                         "/user/userAccuEarnsInfo.bl",
                         R"({"accu":{"accuAmt":"180.00","hadAmt":"24.66","expectAmt":"155.34"},"prodEarns":[)"
                         R"({"accuType":"30","accuAmt":"24.66","hadAmt":"24.66","expectAmt":"0.00"},)"
                         R"({"accuType":"90","accuAmt":"155.34","hadAmt":"0.00","expectAmt":"155.34"}]})",
                         "180.00");
}

testing_support::Outcome reachProfitCalcEmpty(testing_support::AppDriver& driver) {
    // This service's body is an object, so the empty case is {} and not the [] used for the list
    // answers.
    return reachAnswered(driver, tolvar::ZKID_PROFIT_CALC, engine::Value::null(),
                         "/user/userAccuEarnsInfo.bl", "{}", "项目到期后，本息会自动赎回到账户余额");
}

std::string credit(const char* name, const char* amount, const char* state) {
    // The first literal is made a std::string because two plain character pointers can't be added.
    // The id is 1 for every voucher, so rows differ by name, amount and state only.
    return std::string(R"({"redId":"1","redName":")") + name + R"(","redAmt":")" + amount +
           R"(","redLimitDts":"2027-03-24","redState":")" + state + R"("})";
}

// Vouchers in each state: usable, used, expired.
testing_support::Outcome reachExpMoney(testing_support::AppDriver& driver) {
    // The states follow in the order usable 0, used 1 and expired 4, one voucher for each.
    return reachAnswered(driver, tolvar::ZKID_EXP_MONEY, engine::Value::null(), "/user/availableReds.bl",
                         "[" + credit("分享体验金", "200.00", "0") + "," +
                             credit("分享体验金", "200.00", "1") + "," + credit("注册体验金", "500.00", "4") +
                             "]",
                         "有效期至：");
}

// The registration bonus alone: its voucher and the invitation to share.
testing_support::Outcome reachExpMoneyBonus(testing_support::AppDriver& driver) {
    return reachAnswered(driver, tolvar::ZKID_EXP_MONEY, engine::Value::null(), "/user/availableReds.bl",
                         "[" + credit("注册体验金", "500.00", "0") + "]", "分享Tolvar得200元分享体验金");
}

testing_support::Outcome reachExpMoneyEmpty(testing_support::AppDriver& driver) {
    return reachAnswered(driver, tolvar::ZKID_EXP_MONEY, engine::Value::null(), "/user/availableReds.bl",
                         "[]", "您现在还没有体验金");
}

// A bank's logo as the service's web listener serves it: the picture generator's, as PNG bytes.
std::string bankLogoPng(const std::string& bankCode) {
    return engine::Files::shared()
        .readString(engine::resolveAssetPath("img/bank_" + bankCode + ".png"))
        .value_or("");
}

// The bound card with its bank's logo fetched.
testing_support::Outcome reachMyCard(testing_support::AppDriver& driver) {
    if (auto home = reachHome(driver); !home) return home;
    signIn();
    tolvar::ZKManager::getInstance()->getZKMain()->pushLayer(tolvar::ZKID_MY_CARD, engine::Value::null(),
                                                             false);
    driver.pump(kSlide);
    const std::string logo = "https://web.test/img/bank/01020000.png";
    if (auto answered = driver.answer("/user/bankCardList.bl", 200,
                                      unsigned_(R"([{"bankPic":")" + logo +
                                                R"(","bankCode":"01020000","bankNm":"工商银行",)"
                                                R"("bankCardNo":"6222 **** **** 1234"}])"));
        !answered)
        return answered;
    driver.pump(kSlide);
    if (auto answered = driver.answer(logo, 200, bankLogoPng("01020000")); !answered) return answered;
    driver.pump(kSettled);
    return driver.expectText("6222 **** **** 1234");
}

// The same request as in reachMyCard, answered with an empty list, so no logo is asked for and the
// page shows its hint instead.
testing_support::Outcome reachNoCard(testing_support::AppDriver& driver) {
    if (auto home = reachHome(driver); !home) return home;
    signIn();
    tolvar::ZKManager::getInstance()->getZKMain()->pushLayer(tolvar::ZKID_MY_CARD, engine::Value::null(),
                                                             false);
    driver.pump(kSlide);
    if (auto answered = driver.answer("/user/bankCardList.bl", 200, unsigned_("[]")); !answered)
        return answered;
    driver.pump(kSettled);
    return driver.expectText("您尚未绑定银行卡");
}

// The card answer of the withdrawal form: a bound ICBC card, 1,500.00 available, the provinces from
// the service's list (its first twelve).
std::string withdrawalCardAnswer() {
    std::string provinces;
    const char* const names[][2] = {{"110000", "北京市"}, {"120000", "天津市"},       {"130000", "河北省"},
                                    {"140000", "山西省"}, {"150000", "内蒙古自治区"}, {"210000", "辽宁省"},
                                    {"220000", "吉林省"}, {"230000", "黑龙江省"},     {"310000", "上海市"},
                                    {"320000", "江苏省"}, {"330000", "浙江省"},       {"440000", "广东省"}};
    for (const auto& [code, name] : names) {
        // The comma goes in front of each province but the first, so none is left over before the
        // closing bracket.
        if (!provinces.empty()) provinces += ",";
        provinces += std::string(R"({"name":")") + name + R"(","code":")" + code + R"("})";
    }
    return unsigned_(
        R"({"errorMsg":"","cardNo":"6222020200112233445","cardName":"工商银行","avlAmt":"1500.00",)"
        R"("provinceNm":"","cityNm":"","hasOpenBankInfo":"N","cardOpenBandName":"",)"
        R"("wdCounterFee":"1.00","bankCode":"01020000","allProvince":[)" +
        provinces + "]}");
}

// Taps the middle of a node, for controls that are easier to name by their object than by their
// text. The app runs on for kSlide whether or not the tap worked, and the tap's Outcome is
// returned.
testing_support::Outcome tapNode(testing_support::AppDriver& driver, const engine::Node& node) {
    const engine::Rect rect = testing_support::worldRect(node);
    auto tapped = driver.tap({rect.midX(), rect.midY()});
    driver.pump(kSlide);
    return tapped;
}

// The withdrawal form with its card answered.
testing_support::Outcome reachCashDraw(testing_support::AppDriver& driver) {
    if (auto home = reachHome(driver); !home) return home;
    signIn();
    tolvar::ZKManager::getInstance()->getZKMain()->pushLayer(tolvar::ZKID_CASH_DRAW, engine::Value::null(),
                                                             false);
    driver.pump(kSlide);
    if (auto answered = driver.answer("/money/go_withdrawals.bl", 200, withdrawalCardAnswer()); !answered)
        return answered;
    driver.pump(kSettled);
    return driver.expectText("工商银行（3445）");
}

// Gives the form if it is the current layer and a null pointer if another screen is, so callers
// must test the result. They ask again after each stretch of running instead of keeping the
// pointer.
tolvar::CashDraw* cashDraw() {
    return dynamic_cast<tolvar::CashDraw*>(tolvar::ZKManager::getInstance()->getZKMain()->getCurLayer());
}

// The province list open over the form.
testing_support::Outcome reachProvinceList(testing_support::AppDriver& driver) {
    if (auto form = reachCashDraw(driver); !form) return form;
    tolvar::CashDraw* form = cashDraw();
    if (form == nullptr) return testing_support::Outcome::failure("the withdrawal form is not shown");
    // The button is found by its tag, so the tap doesn't depend on the text it shows.
    if (auto tapped = tapNode(driver, *form->getPlaceButton(tolvar::CashDraw::kTagProvince)); !tapped)
        return tapped;
    driver.pump(kSettled);
    return driver.expectText("黑龙江省");
}

// Hebei and Tangshan chosen: the city row has come in and the rows below moved down.
testing_support::Outcome reachCashDrawWithCity(testing_support::AppDriver& driver) {
    if (auto list = reachProvinceList(driver); !list) return list;
    // Goes on from the open list: choosing a province makes the form ask for that province's
    // cities, and so the city answer has to follow this tap.
    if (auto tapped = driver.tapText("河北省"); !tapped) return tapped;
    driver.pump(kSlide);
    if (auto answered = driver.answer(
            "/money/query_city.bl", 200,
            unsigned_(
                R"({"errorMsg":"","cityList":[{"name":"石家庄市","code":"130100"},{"name":"唐山市","code":"130200"},{"name":"秦皇岛市","code":"130300"}]})"));
        !answered)
        return answered;
    // The city row comes in during this run; its button is measured only afterwards, because the
    // tap uses the place it has at that moment.
    driver.pump(kSlide);
    tolvar::CashDraw* form = cashDraw();
    if (form == nullptr) return testing_support::Outcome::failure("the withdrawal form is not shown");
    if (auto tapped = tapNode(driver, *form->getPlaceButton(tolvar::CashDraw::kTagCity)); !tapped)
        return tapped;
    // Needs the city list opened by the tap before it. After the choice the same text is looked
    // for again, this time as the form's chosen city.
    if (auto tapped = driver.tapText("唐山市"); !tapped) return tapped;
    driver.pump(kSettled);
    return driver.expectText("唐山市");
}

// Needs no request and no signed-in user: bank, card number and amount come with the pushed
// argument under keys 1 to 3. The amount 100.00 is expected as 100元, without its decimals.
testing_support::Outcome reachCashDrawSuccess(testing_support::AppDriver& driver) {
    engine::IntValueMap receipt{{1, engine::Value("工商银行")},
                                {2, engine::Value("6222020200112233445")},
                                {3, engine::Value("100.00")}};
    return reachPushed(driver, tolvar::ZKID_CASH_DRAW_SUCCESS, engine::Value(std::move(receipt)), "100元");
}

}  // namespace

// Each row gives a page name, the screen's id and name, and the function that leads there; nothing
// is run here. The two rows with 720 by 1280 reuse the function of the row above them in a smaller
// window, which works because taps are aimed by text or by a node's measured place. The cash-draw
// page uses the form with the city chosen, not the plain one from reachCashDraw.
std::vector<TourScreen> wealthTourScreens() {
    return {
        {"mine", tolvar::ZKID_MINE, "ZKMine", reachMine},
        {"mine-720x1280", tolvar::ZKID_MINE, "ZKMine", reachMine, {720, 1280}},
        {"my-balance", tolvar::ZKID_MY_BALANCE, "MyBalance", reachMyBalance},
        {"trade-record", tolvar::ZKID_TRADE_RECORD, "TradeRecord", reachTradeRecord},
        {"trade-record-end", tolvar::ZKID_TRADE_RECORD, "TradeRecord", reachTradeRecordEnd},
        {"trade-record-filter", tolvar::ZKID_TRADE_RECORD, "TradeRecord", reachTradeRecordFilter},
        {"invested-money", tolvar::ZKID_INVESTED_MONEY, "InvestedMoney", reachInvestedMoney},
        {"invested-money-empty", tolvar::ZKID_INVESTED_MONEY, "InvestedMoney", reachInvestedMoneyEmpty},
        {"invest-detail", tolvar::ZKID_INVEST_DETAIL, "InvestDetail", reachInvestDetail},
        {"invest-detail-empty", tolvar::ZKID_INVEST_DETAIL, "InvestDetail", reachInvestDetailEmpty},
        {"recover", tolvar::ZKID_RECOVER, "Recover", reachRecover},
        {"recover-720x1280", tolvar::ZKID_RECOVER, "Recover", reachRecover, {720, 1280}},
        {"profit-calc", tolvar::ZKID_PROFIT_CALC, "ProfitCalc", reachProfitCalc},
        {"profit-calc-empty", tolvar::ZKID_PROFIT_CALC, "ProfitCalc", reachProfitCalcEmpty},
        {"exp-money", tolvar::ZKID_EXP_MONEY, "ExpMoney", reachExpMoney},
        {"exp-money-bonus", tolvar::ZKID_EXP_MONEY, "ExpMoney", reachExpMoneyBonus},
        {"exp-money-empty", tolvar::ZKID_EXP_MONEY, "ExpMoney", reachExpMoneyEmpty},
        {"cash-draw", tolvar::ZKID_CASH_DRAW, "CashDraw", reachCashDrawWithCity},
        {"cash-draw-provinces", tolvar::ZKID_CASH_DRAW, "CashDraw", reachProvinceList},
        {"cash-draw-success", tolvar::ZKID_CASH_DRAW_SUCCESS, "CashDrawSuccess", reachCashDrawSuccess},
        {"my-card", tolvar::ZKID_MY_CARD, "MyCard", reachMyCard},
        {"my-card-none", tolvar::ZKID_MY_CARD, "MyCard", reachNoCard},
    };
}

}  // namespace host::tour
