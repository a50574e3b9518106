/*
 * Lists the products, tells what is left of one and carries out a purchase. invest() judges shared
 * amounts inside one write transaction, then changes the balance, the sold amount, the holding,
 * the experience money and the movement together, so that they stay in step. Unmet purchase
 * conditions are answered through purchaseRefused() with a status word of their own, while
 * malformed requests throw Refusal, which the router turns into code 102.
 */
#include "Accounts.h"
#include "BusinessClock.h"
#include "Crypto.h"
#include "Endpoints.h"
#include "ExperienceMoney.h"
#include "Products.h"
#include "Sessions.h"
#include "TradePassword.h"

namespace tolvar::server {
namespace {

// The product list is public; a product is offered as sold out (empty pid) once less than the
// minimum purchase is left.
Reply investMoney(EndpointRequest& request) {
    Reply reply = Reply::array();
    auto& allocator = reply.allocator();
    const std::int64_t valueDay = valueDayFor(BusinessClock::dayOf(request.now));
    for (const auto& product : listProducts(request.db)) {
        rapidjson::Value item(rapidjson::kObjectType);
        // Passing the allocator makes rapidjson copy the text. It has to, since the temporary
        // strings handed in below are gone before the reply is written.
        const auto add = [&](const char* name, const std::string& value) {
            item.AddMember(rapidjson::Value(name, allocator), rapidjson::Value(value.c_str(), allocator),
                           allocator);
        };
        add("period", std::to_string(product.period));
        add("lRate", product.lowRate);
        add("mRate", product.midRate);
        add("hRate", product.highRate);
        add("nextDate", BusinessClock::formatDay(valueDay));
        add("endDate", BusinessClock::formatDay(valueDay + product.period));
        add("realInvestDays", std::to_string(product.period));
        add("hight", std::to_string(product.highBound));
        add("middle", std::to_string(product.highBound));
        add("low", std::to_string(product.lowBound));
        add("pid", product.left() >= kMinimumPurchaseYuan * 100 ? product.pid : std::string());
        reply.body.PushBack(item, allocator);
    }
    return reply;
}

Reply leftAmount(EndpointRequest& request) {
    const auto product = findProduct(request.db, request.param("pid"));
    if (!product) throw Refusal("产品不存在");
    Reply reply;
    reply.statusWord = "left";
    // Cents that do not make a full yuan are dropped: 250099 cents are shown as 2500.
    reply.set("leftAmt", std::to_string(product->left() / 100));
    return reply;
}

Reply purchaseRefused(const std::string& message) {
    Reply reply;
    reply.statusWord = "invest_refused";
    reply.set("errorMsg", message);
    return reply;
}

Reply invest(EndpointRequest& request) {
    const Account account = requireSession(request);
    if (!account.hasIdentity()) return purchaseRefused("请先完成身份认证");
    const auto origin = parseWholeYuan(request.param("originAmt"));
    const std::string& useRed = request.param("useRed");
    if (!origin || (useRed != "Y" && useRed != "N")) throw Refusal("请求参数错误");

    WriteTransaction transaction(request.db);
    const auto product = findProduct(request.db, request.param("pid"));
    if (!product) return purchaseRefused("产品不存在");
    if (useRed == "Y" && product->period >= kExperienceMoneyPeriodLimit)
        return purchaseRefused("360天产品不可使用体验金");
    const Cents red = useRed == "Y" ? usableExperienceMoney(request.db, account.id, request.now) : 0;
    if (useRed == "Y" && red == 0) return purchaseRefused("没有可使用的体验金");

    const Cents originCents = *origin * 100;
    // With 1000 yuan of the user's own and 88800 cents of experience money, total is 1888. The
    // purchase limits and the rate go by this sum, not by the user's share alone.
    const std::int64_t total = *origin + red / 100;
    const std::int64_t left = product->left() / 100;
    if (total < kMinimumPurchaseYuan) return purchaseRefused("您购买的金额需要大于1000元");
    if (total > kMaximumPurchaseYuan) return purchaseRefused("您购买的金额需要小于1000万元");
    if (total > left) return purchaseRefused("您购买的金额超过可购买金额，请尝试减少购买金额，重新购买");
    // Keeps a product from ending with a remainder too small to buy. With 2500 yuan left and a
    // minimum of 1000, buying 1600 would leave 900 and is refused, while 1500 leaves 1000 and 2500
    // leaves nothing, and both pass.
    if (left - total >= 1 && left - total < kMinimumPurchaseYuan)
        return purchaseRefused("由于您购买后所剩余额不足1,000元，请购买全部产品。");
    // Read again because the first copy dates from before the transaction and its balance may be
    // out of date. Only the user's own share is held against the balance.
    const Account current = *findAccountById(request.db, account.id);
    if (originCents > current.balance) return purchaseRefused("账户可用余额不足，请先充值");
    // Stands last so that no other refusal can follow it; a new condition belongs above this line.
    if (!takeTradePasswordCheck(request.db, current, request.now)) return purchaseRefused("请先验证交易密码");

    const std::string& rate = product->rateFor(total);
    const std::int64_t valueDay = valueDayFor(BusinessClock::dayOf(request.now));
    const Cents principal = originCents + red;
    // The account pays only its own share, while the product counts the full principal as sold:
    // 100000 and 188800 cents in the example above.
    request.db.prepare("UPDATE accounts SET balance_cents = balance_cents - ? WHERE id = ?")
        .bindAll(originCents, account.id)
        .run();
    request.db.prepare("UPDATE products SET sold_cents = sold_cents + ? WHERE pid = ?")
        .bindAll(principal, product->pid)
        .run();
    // The income is worked out now and stored with the rate. The returned id ties the experience
    // money and the movement below to this holding.
    const std::int64_t holdingId = insertReturningId(
        request.db,
        "INSERT INTO holdings (credit_id, account_id, pid, period, rate, origin_cents, red_cents, "
        "income_cents, bought_at, value_day, end_day, state) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'holding') RETURNING id",
        "CR" + randomHex(8), account.id, product->pid, product->period, rate, originCents, red,
        interest(principal, rate, product->period), request.now, valueDay, valueDay + product->period);
    // The last condition makes this statement change nothing when useRed is "N". Otherwise it
    // marks all the account's unused, unexpired items at once, not just a part of them.
    request.db
        .prepare(
            "UPDATE reds SET state = '1', holding_id = ? WHERE account_id = ? AND state = '0' AND "
            "expires_at > ? AND ? = 'Y'")
        .bindAll(holdingId, account.id, request.now, useRed)
        .run();
    request.db
        .prepare(
            "INSERT INTO movements (account_id, kind, title, cash_cents, trade_cents, is_red, period, "
            "holding_id, created_at) VALUES (?, 'B', ?, ?, ?, ?, ?, ?, ?)")
        .bindAll(account.id, "买入" + std::to_string(product->period) + "天产品", -originCents, -principal,
                 red > 0 ? "Y" : "N", product->period, holdingId, request.now)
        .run();
    transaction.commit();

    Reply reply;
    reply.statusWord = "invest_success";
    reply.set("errorMsg", "").set("avlAmt", formatCents(current.balance - originCents));
    return reply;
}

}  // namespace

EndpointList productEndpoints() {
    return {
        {"/dyh/invest_money.bl", {}, {"userName", "mobileNo"}, investMoney, Access::Reads},
        {"/dyh/leftAmt.bl", {"pid"}, {}, leftAmount, Access::Reads},
        {"/dyh/invest.bl", {"mobileNo", "userName", "pid", "originAmt", "useRed"}, {}, invest},
    };
}

}  // namespace tolvar::server
