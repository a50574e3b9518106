#include "PaymentProvider.h"

#include "BusinessClock.h"
#include "Crypto.h"

namespace tolvar::server {
namespace {

std::string fieldOf(const PaymentFields& fields, const char* name) {
    const auto found = fields.find(name);
    return found == fields.end() ? std::string() : found->second;
}

PaymentFields result(const PaymentFields& order, bool paid, const std::string& resultPay,
                     const std::string& message, const std::string& oidPaybill) {
    return {{"ret_flag", paid ? "Y" : "N"},
            {"no_order", fieldOf(order, "no_order")},
            {"money_order", fieldOf(order, "money_order")},
            {"result_pay", resultPay},
            {"dt_order", fieldOf(order, "dt_order")},
            {"ret_msg", message},
            {"oid_paybill", oidPaybill}};
}

// The order must be one the merchant signed, still open and unchanged.
bool orderIsPayable(ServerContext& context, Database& db, const PaymentFields& order, std::int64_t now) {
    if (!constantTimeEquals(providerSignature(order, context.providerKey()), fieldOf(order, "sign")))
        return false;
    auto row = db.prepare("SELECT amount_cents, dt_order, valid_until, state FROM orders WHERE no_order = ?");
    row.bind(1, fieldOf(order, "no_order"));
    return row.step() && parseYuan(fieldOf(order, "money_order")) == row.integer(0) &&
           fieldOf(order, "dt_order") == row.text(1) && now <= row.integer(2) && row.text(3) == "created";
}

}  // namespace

PaymentFields signedPaymentNotice(ServerContext& context, const PaymentFields& order,
                                  const std::string& oidPaybill, std::int64_t now) {
    PaymentFields notice = {
        {"oid_partner", fieldOf(order, "oid_partner")},
        {"dt_order", fieldOf(order, "dt_order")},
        {"no_order", fieldOf(order, "no_order")},
        {"oid_paybill", oidPaybill},
        {"money_order", fieldOf(order, "money_order")},
        {"result_pay", "SUCCESS"},
        {"settle_date", BusinessClock::formatCompact(now).substr(0, 8)},
        {"info_order", fieldOf(order, "info_order")},
        {"pay_type", "D"},
        {"sign_type", "MD5"},
    };
    notice["sign"] = providerSignature(notice, context.providerKey());
    return notice;
}

PaymentFields simulatePayment(ServerContext& context, Database& db, const PaymentFields& order,
                              const std::string& outcome, std::int64_t now) {
    if (outcome == "cancel") return result(order, false, "FAILURE", "用户取消支付", "");
    if (!orderIsPayable(context, db, order, now))
        return result(order, false, "FAILURE", "订单信息有误或已失效", "");
    if (outcome != "success" && outcome != "pending")
        return result(order, false, "FAILURE", "支付失败，请稍后重试", "");

    const std::string oidPaybill = BusinessClock::formatCompact(now) + randomDigits(8);
    const NoticeResult applied =
        applyPaymentNotice(context, db, signedPaymentNotice(context, order, oidPaybill, now), now);
    if (applied != NoticeResult::Credited) return result(order, false, "FAILURE", "支付失败，请稍后重试", "");
    context.log().line("payment provider: order paid, notification delivered");
    return result(order, true, outcome == "success" ? "SUCCESS" : "PROCESSING", "交易成功", oidPaybill);
}

}  // namespace tolvar::server
