/*
 * Answers the app's questions about an account's money: overview, balance, movements, profit,
 * holdings, experience money and bank card, and takes applications for early redemption. Each
 * handler first settles who is asking through requireSession, then turns rows or holdings into
 * text members, with amounts kept in cents until they are formatted. The overview differs in
 * sending its queries ahead, to travel with the session's own. Only redeemApply writes to holdings
 * and movements itself; it records the application and leaves the account's balance as it is.
 */
#include "Accounts.h"
#include "Banks.h"
#include "BusinessClock.h"
#include "Endpoints.h"
#include "ExperienceMoney.h"
#include "JsonRows.h"
#include "Portfolio.h"
#include "Sessions.h"
#include "Settlement.h"

namespace tolvar::server {
namespace {

constexpr std::int64_t kRedemptionMinimumSeconds = 30LL * 86400;
// Used for the estimate in investingInfo alone; the due time of a real application comes from
// kRedemptionDelaySeconds.
constexpr std::int64_t kRedemptionSettleDays = 7;

// A NULL column, such as the MAX over no rows, becomes an empty string and not a formatted zero
// time.
std::string formattedInstant(const Statement& row, int column) {
    return row.isNull(column) ? "" : BusinessClock::formatInstant(row.integer(column));
}

// Filled in later by the callbacks of sendOverviewQueries, which keep a reference to it, so it
// must outlive the queries. The defaults are what the app sees when a query brings no row.
struct OverviewFigures {
    std::vector<Holding> holdings;
    std::string recentTradeAt, recentRedAt;
    bool cardBound = false;
    Cents experienceMoney = 0;
};

// The holdings and the figures besides them, sent ahead of the next statement on the connection.
void sendOverviewQueries(EndpointRequest& request, OverviewFigures& figures) {
    // The queries go by mobile number because the account id isn't known until the session has
    // been checked.
    const std::string& mobileNo = request.param("mobileNo");
    request.db.sendWithNext(holdingsOfMobileQuery(request.db, mobileNo), [&figures](Statement* rows) {
        if (rows) figures.holdings = readHoldings(*rows);
    });
    // Built once, as the text doesn't change between requests. ?1 is the mobile number and ?2 the
    // current time, which the experience money needs to tell what is usable. Subqueries keep it to
    // one row per account, where joins would multiply movements by reds.
    static const std::string sumsSql =
        "SELECT (SELECT MAX(created_at) FROM movements WHERE account_id = a.id), "
        "(SELECT MAX(created_at) FROM reds WHERE account_id = a.id), (" +
        boundCardCountSql("a.id") + "), (" + usableExperienceMoneySql("a.id", "?2") +
        ") FROM accounts AS a WHERE a.mobile_no = ?1";
    auto sums = request.db.prepare(sumsSql);
    sums.bindAll(mobileNo, request.now);
    request.db.sendWithNext(std::move(sums), [&figures](Statement* rows) {
        if (!rows || !rows->step()) return;
        figures.recentTradeAt = formattedInstant(*rows, 0);
        figures.recentRedAt = formattedInstant(*rows, 1);
        figures.cardBound = rows->integer(2) > 0;
        figures.experienceMoney = rows->integer(3);
    });
}

Reply accountInfo(EndpointRequest& request) {
    // The overview's queries go with the session's own: one round trip to a database server for all.
    OverviewFigures figures;
    sendOverviewQueries(request, figures);
    bool settled = false;
    // The queries above are sent with the first statement in here. A refused session leaves by
    // exception, so figures read ahead for it never reach a reply.
    const Account account = requireSession(request, "mobileNo", &settled);
    // The figures may have been read before the settlement changed them, so both queries run again
    // and overwrite the first results. No other statement follows to carry them, hence the
    // explicit sendPending.
    if (settled) {
        sendOverviewQueries(request, figures);
        request.db.sendPending();
    }
    const ProfitFigures profit = sumProfit(figures.holdings);
    Reply reply;
    reply.statusWord = "account";
    reply.set("avlAmt", formatCents(account.balance))
        .set("accuAmt", formatCents(profit.accumulated()))
        .set("investingAmt", formatCents(profit.invested))
        .set("yestdayIncome",
             formatCents(yesterdayIncome(figures.holdings, BusinessClock::dayOf(request.now))))
        .set("recentTradeDts", figures.recentTradeAt)
        .set("bindBankCardYn", figures.cardBound ? "Y" : "N")
        .set("redAmt", formatCents(figures.experienceMoney))
        .set("recentRedDts", figures.recentRedAt);
    return reply;
}

Reply availableAmount(EndpointRequest& request) {
    const Account account = requireSession(request);
    Reply reply;
    reply.statusWord = "balance";
    reply.set("avlAmt", formatCents(account.balance));
    return reply;
}

// An empty kind, or a 0 in since or period, switches that filter off; the query in movementPage
// tests for the same values.
struct PageRequest {
    std::int64_t offset = 0;
    std::int64_t size = 10;
    std::string kind;
    std::int64_t since = 0;  // 0: no time filter
    std::int64_t period = 0;
};

PageRequest readPage(EndpointRequest& request, const std::string& allowedKinds) {
    PageRequest page;
    const auto number = parseWholeYuan(request.param("pageNo"));
    const auto size = parseWholeYuan(request.param("pageSize"));
    // The limits also keep the offset small: page 100000 of 50 rows starts at 99999 * 50 =
    // 4999950.
    if (!number || !size || *number < 1 || *size < 1 || *size > 50 || *number > 100000)
        throw Refusal("请求参数错误");
    page.size = *size;
    // Pages count from 1, so page 3 of 20 rows skips 40.
    page.offset = (*number - 1) * *size;
    if (request.has("operType")) {
        page.kind = request.param("operType");
        // The length test is needed because find matches substrings: "BR" would be found in "BR",
        // and an empty text is found anywhere.
        if (page.kind.size() != 1 || allowedKinds.find(page.kind) == std::string::npos)
            throw Refusal("请求参数错误");
    }
    if (request.has("recent")) {
        const std::string& months = request.param("recent");
        if (months != "1" && months != "3" && months != "6" && months != "12") throw Refusal("请求参数错误");
        // A month counts as 30 days, so "3" reaches back 7776000 seconds and "12" only 360 days.
        // stoll can't throw here, since just the four texts above get through.
        page.since = request.now - std::stoll(months) * 30 * 86400;
    }
    if (request.has("prod")) {
        const auto period = parseWholeYuan(request.param("prod"));
        // 0 is refused because it would mean no filter further on and list every term.
        if (!period || *period == 0) throw Refusal("请求参数错误");
        page.period = *period;
    }
    return page;
}

// One page of movements, newest first. The balance list shows cash changes; the trade list every
// movement (top-ups and withdrawals too), its operation filter choosing purchases or redemptions.
Reply movementPage(EndpointRequest& request, bool trades) {
    const Account account = requireSession(request);
    const PageRequest page = readPage(request, trades ? "BR" : "CTBRF");
    // Numbered parameters let one value serve both the test for "no filter" and the comparison. ?5
    // is 1 for the trade list, which lifts the demand for a cash change. The id in the order
    // breaks ties, so rows with the same time don't swap between pages.
    auto rows = request.db.prepare(
        "SELECT title, created_at, cash_cents, trade_cents, status, is_red FROM movements "
        "WHERE account_id = ?1 AND (?2 = '' OR kind = ?2) AND (?3 = 0 OR created_at >= ?3) "
        "AND (?4 = 0 OR period = ?4) "
        "AND (?5 = 1 OR cash_cents <> 0) "
        "ORDER BY created_at DESC, id DESC LIMIT ?6 OFFSET ?7");
    rows.bindAll(account.id, page.kind, page.since, page.period, trades ? 1 : 0, page.size, page.offset);
    Reply reply = Reply::array();
    while (rows.step()) {
        // Column 3 is trade_cents and column 2 cash_cents. A redemption application, stored with 0
        // cash, therefore shows its full amount in the trade list and is absent from the balance
        // list.
        appendRow(reply, {{"tradeType", rows.text(0)},
                          {"tradeTime", BusinessClock::formatInstant(rows.integer(1))},
                          {"tradeAmt", formatSignedCents(rows.integer(trades ? 3 : 2))},
                          {"tradeStatus", rows.text(4)},
                          {"isRed", rows.text(5)}});
    }
    return reply;
}

Reply accruedProfit(EndpointRequest& request) {
    const Account account = requireSession(request);
    const auto holdings = loadHoldings(request.db, account.id);
    const ProfitFigures total = sumProfit(holdings);
    Reply reply;
    reply.statusWord = "profit";
    rapidjson::Value accu = makeObject(reply, {{"accuAmt", formatCents(total.accumulated())},
                                               {"hadAmt", formatCents(total.paid)},
                                               {"expectAmt", formatCents(total.expected)}});
    rapidjson::Value terms(rapidjson::kArrayType);
    // One entry for each term among the holdings; an account without holdings gets an empty array
    // beside its totals.
    for (const auto& [period, figures] : profitByPeriod(holdings)) {
        terms.PushBack(makeObject(reply, {{"accuType", std::to_string(period)},
                                          {"accuAmt", formatCents(figures.accumulated())},
                                          {"hadAmt", formatCents(figures.paid)},
                                          {"expectAmt", formatCents(figures.expected)}}),
                       reply.allocator());
    }
    // AddMember moves the values into the body and leaves accu and terms null, so they can't be
    // used after this.
    reply.body.AddMember("accu", accu, reply.allocator());
    reply.body.AddMember("prodEarns", terms, reply.allocator());
    return reply;
}

Reply investingMoney(EndpointRequest& request) {
    const Account account = requireSession(request);
    struct Group {
        Cents invest = 0, origin = 0, income = 0, red = 0;
    };
    // Keyed by term, so the reply lists the terms in ascending order. A group comes into being
    // with its first active holding, so terms without one are left out.
    std::map<std::int64_t, Group> groups;
    for (const auto& holding : loadHoldings(request.db, account.id)) {
        if (!holding.active()) continue;
        Group& group = groups[holding.period];
        group.invest += holding.principal();
        group.origin += holding.origin;
        group.income += holding.expectedIncome();
        group.red += holding.red;
    }
    Reply reply = Reply::array();
    for (const auto& [period, group] : groups)
        appendRow(reply, {{"period", std::to_string(period)},
                          {"investAmt", formatCents(group.invest)},
                          {"originAmt", formatCents(group.origin)},
                          {"incomeAmt", formatCents(group.income)},
                          {"redAmt", formatCents(group.red)}});
    return reply;
}

// The 30 days are counted in seconds from the purchase, not in calendar days: after 2592000
// seconds the holding can be redeemed, one second earlier it can't. The list and the application
// both ask here, so the button and the answer agree.
bool redeemableNow(const Holding& holding, std::int64_t now) {
    return holding.state == "holding" && now - holding.boughtAt >= kRedemptionMinimumSeconds;
}

Reply investingInfo(EndpointRequest& request) {
    const Account account = requireSession(request);
    const auto period = parseWholeYuan(request.param("period"));
    if (!period) throw Refusal("请求参数错误");
    const std::int64_t today = BusinessClock::dayOf(request.now);
    const std::string& webBase = request.context.config().publicWebBase;
    Reply reply = Reply::array();
    for (const auto& holding : loadHoldings(request.db, account.id)) {
        if (!holding.active() || holding.period != *period) continue;
        // What redemption would pay if reckoned today, and if reckoned seven days on; they give
        // the lower and upper figure shown to the user.
        const Cents now = earlyRedemptionIncome(holding.principal(), holding.valueDay, today);
        const Cents later =
            earlyRedemptionIncome(holding.principal(), holding.valueDay, today + kRedemptionSettleDays);
        // The income at full term caps the estimates. With 1000 cents at full term, 300 today and
        // 1200 in seven days, the loss is 700, the minimum 300 and the maximum 1000. Days left
        // stop at 0 once the end day has passed.
        appendRow(reply, {{"creditId", holding.creditId},
                          {"period", std::to_string(holding.period)},
                          {"investAmt", formatCents(holding.principal())},
                          {"originAmt", formatCents(holding.origin)},
                          {"redAmt", formatCents(holding.red)},
                          {"incomeAmt", formatCents(holding.expectedIncome())},
                          {"lossIncomeAmt", formatCents(std::max<Cents>(0, holding.income - now))},
                          {"minIncomeAmt", formatCents(now)},
                          {"maxIncomeAmt", formatCents(std::min(later, holding.income))},
                          {"buyDate", BusinessClock::formatDay(BusinessClock::dayOf(holding.boughtAt))},
                          {"surplusDays", std::to_string(std::max<std::int64_t>(0, holding.endDay - today))},
                          {"redeemDes", holding.state == "redeeming" ? "STATUS02" : "STATUS01"},
                          {"canRedeem", redeemableNow(holding, request.now) ? "Y" : "N"},
                          {"contractUrl", webBase + "/agreement/contract.html"},
                          {"hasContract", "Y"}});
    }
    return reply;
}

// The refusal is a normal reply with its own status word, not a thrown Refusal. redeemApply
// returns it before its commit, and before it has written anything.
Reply redemptionRefused(const std::string& message) {
    Reply reply;
    reply.statusWord = "redeem_refused";
    reply.set("errorMsg", message);
    return reply;
}

Reply redeemApply(EndpointRequest& request) {
    const Account account = requireSession(request);
    // Opened before the holdings are read, so the state that is checked is still the state when
    // the update runs.
    WriteTransaction transaction(request.db);
    std::optional<Holding> holding;
    // The search covers the account's own holdings, so a creditId of somebody else's is answered
    // as not found.
    for (auto& candidate : loadHoldings(request.db, account.id))
        if (candidate.creditId == request.param("creditId")) holding = candidate;
    if (!holding) return redemptionRefused("投资记录不存在");
    // redeemableNow would turn down these states too; asking for them first gives each its own
    // message and leaves the 30 days as the one reason at the end.
    if (holding->state == "redeeming") return redemptionRefused("该笔投资正在赎回中");
    if (holding->state != "holding") return redemptionRefused("该笔投资已到期");
    if (!redeemableNow(*holding, request.now)) return redemptionRefused("购买时间不足30天，无法赎回。");

    // The income is fixed on the day of application and stored with the holding, so days spent
    // waiting for the payout don't add to it.
    const Cents income =
        earlyRedemptionIncome(holding->principal(), holding->valueDay, BusinessClock::dayOf(request.now));
    request.db
        .prepare(
            "UPDATE holdings SET state = 'redeeming', redeem_applied_at = ?, redeem_due_at = ?, "
            "paid_income_cents = ? WHERE id = ? AND state = 'holding'")
        .bindAll(request.now, request.now + kRedemptionDelaySeconds, income, holding->id)
        .run();
    // The cash amount is 0 because no money reaches the balance yet. The trade amount is built on
    // origin and not on the principal: an origin of 100000 cents with 250 income is listed as
    // 100250, pending.
    request.db
        .prepare(
            "INSERT INTO movements (account_id, kind, title, cash_cents, trade_cents, status, is_red, "
            "period, "
            "holding_id, created_at) VALUES (?, 'R', ?, 0, ?, ?, ?, ?, ?, ?)")
        .bindAll(account.id, "提前赎回" + std::to_string(holding->period) + "天产品",
                 holding->origin + income, std::string(kPendingStatus), holding->red > 0 ? "Y" : "N",
                 holding->period, holding->id, request.now)
        .run();
    transaction.commit();
    Reply reply;
    reply.statusWord = "redeem_applied";
    reply.set("success", "true");
    return reply;
}

Reply availableReds(EndpointRequest& request) {
    const Account account = requireSession(request);
    // Lists all the reds of the account, used and expired ones too; redState lets the app tell
    // them apart.
    auto rows = request.db.prepare(
        "SELECT id, name, amount_cents, expires_at, state FROM reds WHERE account_id = ? ORDER BY created_at "
        "DESC, "
        "id DESC");
    rows.bind(1, account.id);
    Reply reply = Reply::array();
    while (rows.step())
        appendRow(reply, {{"redId", std::to_string(rows.integer(0))},
                          {"redName", rows.text(1)},
                          {"redAmt", formatCents(rows.integer(2))},
                          {"redLimitDts", BusinessClock::formatDay(BusinessClock::dayOf(rows.integer(3)))},
                          {"redState", rows.text(4)}});
    return reply;
}

Reply bankCardList(EndpointRequest& request) {
    const Account account = requireSession(request);
    Reply reply = Reply::array();
    // Without a bound card the reply is an empty array. The card number leaves the server masked.
    if (const auto card = boundCard(request.db, account.id))
        appendRow(reply, {{"bankPic", bankLogoUrl(request.context.config().publicWebBase, card->bank.code)},
                          {"bankCode", card->bank.code},
                          {"bankNm", card->bank.name},
                          {"bankCardNo", maskCardNo(card->cardNo)}});
    return reply;
}

}  // namespace

// Both movement lists share one handler and differ in the flag passed to it; the term filter
// "prod" is offered for trades only. redeem_apply.bl is the one entry without Access::Reads,
// because it writes.
EndpointList wealthEndpoints() {
    const std::vector<std::string> session = {"mobileNo", "userName"};
    const std::vector<std::string> paged = {"mobileNo", "userName", "pageNo", "pageSize"};
    return {
        {"/user/accountInfo.bl", session, {}, accountInfo, Access::Reads},
        {"/user/userAccountAvlAmt.bl", session, {}, availableAmount, Access::Reads},
        {"/user/accountTradeList.bl",
         paged,
         {"operType", "recent"},
         [](auto& r) { return movementPage(r, false); },
         Access::Reads},
        {"/user/tradeList.bl",
         paged,
         {"operType", "prod", "recent"},
         [](auto& r) { return movementPage(r, true); },
         Access::Reads},
        {"/user/userAccuEarnsInfo.bl", session, {}, accruedProfit, Access::Reads},
        {"/user/investing_money.bl", session, {}, investingMoney, Access::Reads},
        {"/user/investing_info.bl", {"mobileNo", "userName", "period"}, {}, investingInfo, Access::Reads},
        {"/user/redeem_apply.bl", {"mobileNo", "userName", "creditId"}, {}, redeemApply},
        {"/user/availableReds.bl", session, {}, availableReds, Access::Reads},
        {"/user/bankCardList.bl", session, {}, bankCardList, Access::Reads},
    };
}

}  // namespace tolvar::server
