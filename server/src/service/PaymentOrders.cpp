#include "PaymentOrders.h"

#include "BusinessClock.h"
#include "Crypto.h"
#include "JsonRows.h"
#include "StoredText.h"
#include "net/CheckText.h"
#include "net/Md5.h"

namespace tolvar::server {

std::string providerSignature(const PaymentFields& fields, const std::string& partnerKey) {
    std::string text;
    for (const auto& [name, value] : fields) {
        if (name == "sign" || value.empty()) continue;
        if (!text.empty()) text += '&';
        text += name + "=" + value;
    }
    text += "&key=" + partnerKey;
    return md5hex(text);
}

namespace {

// The provider's bill number, kept with the paid order.
constexpr std::size_t kPaybillCharacters = 32;

std::string riskItem(const Account& account) {
    Reply holder;
    const rapidjson::Value risk =
        makeObject(holder, {{"frms_ware_category", "2009"},
                            {"user_info_mercht_userno", std::to_string(account.id)},
                            {"user_info_bind_phone", account.mobileNo},
                            {"user_info_dt_register", BusinessClock::formatCompact(account.createdAt)},
                            {"user_info_full_name", account.realName},
                            {"user_info_id_no", account.idCardNo},
                            {"user_info_identify_state", "1"},
                            {"user_info_identify_type", "1"}});
    return writeCheckText(risk);
}

}  // namespace

PaymentFields createPaymentOrder(ServerContext& context, Database& db, const Account& account,
                                 const std::string& cardNo, const Bank& bank, Cents amount,
                                 std::int64_t now) {
    const std::string dtOrder = BusinessClock::formatCompact(now);
    const std::string noOrder = "TV" + dtOrder + randomDigits(6);
    db.prepare(
          "INSERT INTO orders (no_order, account_id, dt_order, amount_cents, card_no, bank_code, state, "
          "created_at, valid_until) VALUES (?, ?, ?, ?, ?, ?, 'created', ?, ?)")
        .bindAll(noOrder, account.id, dtOrder, amount, cardNo, bank.code, now, now + kOrderValidMinutes * 60)
        .run();

    PaymentFields order = {
        {"no_order", noOrder},
        {"oid_partner", ServerContext::kPartnerId},
        {"busi_partner", "101001"},
        {"sign_type", "MD5"},
        {"notify_url", context.config().publicApiBase + "/payNotice.bl"},
        {"acct_name", account.realName},
        {"name_goods", "Tolvar账户充值"},
        {"card_no", cardNo},
        {"money_order", formatCents(amount)},
        {"info_order", "Tolvar账户充值" + formatCents(amount) + "元"},
        {"risk_item", riskItem(account)},
        {"valid_order", std::to_string(kOrderValidMinutes)},
        {"id_type", "0"},
        {"user_id", std::to_string(account.id)},
        {"dt_order", dtOrder},
        {"id_no", account.idCardNo},
    };
    order["sign"] = providerSignature(order, context.providerKey());
    return order;
}

NoticeResult applyPaymentNotice(ServerContext& context, Database& db, const PaymentFields& notice,
                                std::int64_t now) {
    const auto field = [&](const char* name) {
        const auto found = notice.find(name);
        return found == notice.end() ? std::string() : found->second;
    };
    if (!constantTimeEquals(providerSignature(notice, context.providerKey()), field("sign")))
        return NoticeResult::BadSignature;
    if (field("result_pay") != "SUCCESS") return NoticeResult::NotPaid;
    if (!isStorableText(field("oid_paybill"), kPaybillCharacters)) return NoticeResult::Mismatch;

    WriteTransaction transaction(db);
    auto order = db.prepare(
        "SELECT account_id, dt_order, amount_cents, card_no, bank_code, state FROM orders WHERE no_order = "
        "?");
    order.bind(1, field("no_order"));
    if (!order.step()) return NoticeResult::UnknownOrder;
    const std::int64_t accountId = order.integer(0);
    const std::string dtOrder = order.text(1);
    const Cents amount = order.integer(2);
    const std::string cardNo = order.text(3);
    const std::string bankCode = order.text(4);
    const std::string state = order.text(5);
    if (field("oid_partner") != ServerContext::kPartnerId || field("dt_order") != dtOrder ||
        parseYuan(field("money_order")) != amount)
        return NoticeResult::Mismatch;
    if (state == "paid") return NoticeResult::AlreadyCredited;

    db.prepare(
          "UPDATE orders SET state = 'paid', oid_paybill = ?, paid_at = ? WHERE no_order = ? AND "
          "state = 'created'")
        .bindAll(field("oid_paybill"), now, field("no_order"))
        .run();
    db.prepare("UPDATE accounts SET balance_cents = balance_cents + ? WHERE id = ?")
        .bindAll(amount, accountId)
        .run();
    db.prepare(
          "INSERT INTO movements (account_id, kind, title, cash_cents, trade_cents, created_at) "
          "VALUES (?, 'C', '充值', ?, ?, ?)")
        .bindAll(accountId, amount, amount, now)
        .run();
    db.prepare(
          "INSERT INTO cards (account_id, card_no, bank_code, bound_at) VALUES (?, ?, ?, ?) "
          "ON CONFLICT DO NOTHING")
        .bindAll(accountId, cardNo, bankCode, now)
        .run();
    transaction.commit();
    return NoticeResult::Credited;
}

}  // namespace tolvar::server
