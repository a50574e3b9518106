/*
 * Serves the recharge steps: showing the bound card, naming the bank and limit of a card number,
 * creating a payment order and reporting its state. The four handlers start with requireSession(),
 * so a bad login ends the request by exception before anything else is looked up. recharge()
 * stores an order and returns its payment fields; queryRecharge() later tells whether that order's
 * row has reached the state "paid".
 */
#include "Endpoints.h"
#include "JsonRows.h"
#include "PaymentOrders.h"
#include "Sessions.h"

namespace tolvar::server {
namespace {

Reply goRecharge(EndpointRequest& request) {
    const Account account = requireSession(request);
    const auto card = boundCard(request.db, account.id);
    Reply reply;
    reply.statusWord = card ? "card_bound" : "card_none";
    // Without a bound card the reply keeps the same fields, with empty card and bank texts and
    // "N".
    reply.set("cardNo", card ? card->cardNo : "")
        .set("userRealName", account.realName)
        .set("bankNm", card ? card->bank.name : "")
        .set("bindBankCardYn", card ? "Y" : "N")
        .set("bankCode", card ? card->bank.code : "");
    return reply;
}

// Turns an unknown card into a Refusal, which the router answers with code 102, so callers need no
// check of their own.
Bank requireSupportedCard(Database& db, const std::string& cardNo) {
    const auto bank = bankOfCard(db, cardNo);
    if (!bank) throw Refusal("银行卡号有误或暂不支持该银行，请更换银行卡");
    return *bank;
}

Reply queryCard(EndpointRequest& request) {
    // Called for its effects alone: it throws on a bad login and settles what fell due.
    requireSession(request);
    const Bank bank = requireSupportedCard(request.db, request.param("cardNo"));
    Reply reply;
    reply.statusWord = "card_supported";
    reply.set("bankNm", bank.name)
        .set("bankCode", bank.code)
        .set("limitAmtDay", static_cast<int>(bank.limitWan));
    return reply;
}

Reply recharge(EndpointRequest& request) {
    const Account account = requireSession(request);
    if (!account.hasIdentity()) throw Refusal("请先完成身份认证");
    const std::string& cardNo = request.param("cardNo");
    const Bank bank = requireSupportedCard(request.db, cardNo);
    if (bank.code != request.param("bankCode")) throw Refusal("银行卡与所选银行不符");
    // A first recharge may use any supported card; once a card is bound, only that one is
    // accepted.
    if (const auto card = boundCard(request.db, account.id); card && card->cardNo != cardNo)
        throw Refusal("为保障资金安全，请使用已绑定的银行卡充值");
    const auto amount = parseYuan(request.param("rechargeAmt"));
    if (!amount || *amount <= 0) throw Refusal("请输入正确的充值金额");
    // The limit is in units of 10000 yuan and the amount in cents: a limitWan of 5 allows up to
    // and including 5000000 cents, which is 50000 yuan.
    if (*amount > bank.limitWan * 10000 * 100) throw Refusal("充值额超过该银行限额，请重新输入");

    WriteTransaction transaction(request.db);
    const PaymentFields order =
        createPaymentOrder(request.context, request.db, account, cardNo, bank, *amount, request.now);
    // Committed before the reply is built, so the fields handed out belong to an order that is
    // already stored.
    transaction.commit();

    Reply reply;
    reply.statusWord = "order_created";
    rapidjson::Value info(rapidjson::kObjectType);
    for (const auto& [name, value] : order)
        info.AddMember(rapidjson::Value(name.c_str(), reply.allocator()),
                       rapidjson::Value(value.c_str(), reply.allocator()), reply.allocator());
    reply.body.AddMember("llPayPaymentInfo", info, reply.allocator());
    return reply;
}

Reply queryRecharge(EndpointRequest& request) {
    const Account account = requireSession(request);
    // The account is part of the lookup, so another account's order is answered as unknown, like
    // one that does not exist.
    auto order =
        request.db.prepare("SELECT state FROM orders WHERE no_order = ? AND dt_order = ? AND account_id = ?");
    order.bindAll(request.param("no_order"), request.param("dt_order"), account.id);
    Reply reply;
    if (!order.step()) {
        reply.statusWord = "order_unknown";
        reply.set("errorMsg", "订单不存在");
        return reply;
    }
    const bool paid = order.text(0) == "paid";
    reply.statusWord = paid ? "order_paid" : "order_unpaid";
    reply.set("successYn", paid ? "Y" : "N");
    return reply;
}

}  // namespace

EndpointList rechargeEndpoints() {
    return {
        {"/money/go_recharge.bl", {"mobileNo", "userName"}, {}, goRecharge, Access::Reads},
        {"/money/query_card.bl", {"mobileNo", "userName", "cardNo"}, {}, queryCard, Access::Reads},
        {"/money/recharge.bl", {"mobileNo", "userName", "cardNo", "rechargeAmt", "bankCode"}, {}, recharge},
        {"/money/query_recharge.bl",
         {"mobileNo", "userName", "no_order", "dt_order"},
         {},
         queryRecharge,
         Access::Reads},
    };
}

}  // namespace tolvar::server
