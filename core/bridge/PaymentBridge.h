#pragma once

#include <string>

#include "core/net/RequestSigning.h"

namespace tolvar {

// The seventeen keys of a signed payment order, in the order the host's payment sheet takes them.
inline constexpr const char* kPaymentOrderKeys[] = {
    "no_order",    "oid_partner", "busi_partner", "sign_type",  "notify_url", "acct_name",
    "name_goods",  "card_no",     "money_order",  "info_order", "risk_item",  "sign",
    "valid_order", "id_type",     "user_id",      "dt_order",   "id_no",
};

// The seven keys of a payment result, in the order the host reports them.
inline constexpr const char* kPaymentResultKeys[] = {
    "ret_flag", "no_order", "money_order", "result_pay", "dt_order", "ret_msg", "oid_paybill",
};

// Safe from any thread: copies the result and hands it to the scheduler's main-thread queue, where it
// is logged and dispatched as an EventLianLian. A missing key counts as ""; bytes that are not UTF-8
// become U+FFFD, so a broken host string cannot break the text drawn from it.
void queuePaymentResult(const ParamMap& result);

// The host's report that a payment attempt has ended, from any thread; the strings are UTF-8.
void nativePayEnded(const std::string& retFlag, const std::string& noOrder, const std::string& moneyOrder,
                    const std::string& resultPay, const std::string& dtOrder, const std::string& retMsg,
                    const std::string& oidPaybill);

}  // namespace tolvar
