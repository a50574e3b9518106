/*
 * Brings the end of a payment from the host into the core. nativePayEnded labels the seven
 * strings, and lianLianReceived passes them to queuePaymentResult, which moves the work to the
 * main thread.
 */
#include "core/app/ZKManager.h"
#include "core/bridge/PaymentBridge.h"

namespace tolvar {

void nativePayEnded(const std::string& retFlag, const std::string& noOrder, const std::string& moneyOrder,
                    const std::string& resultPay, const std::string& dtOrder, const std::string& retMsg,
                    const std::string& oidPaybill) {
    // The keys must match kPaymentResultKeys exactly, because a value under another name is not
    // looked up and its field arrives empty. The manager should exist by now, as getInstance would
    // otherwise build it on the calling thread.
    ZKManager::getInstance()->lianLianReceived({{"ret_flag", retFlag},
                                                {"no_order", noOrder},
                                                {"money_order", moneyOrder},
                                                {"result_pay", resultPay},
                                                {"dt_order", dtOrder},
                                                {"ret_msg", retMsg},
                                                {"oid_paybill", oidPaybill}});
}

// Touches nothing of the manager: only the scheduler's queue is shared with the host's thread.
void ZKManager::lianLianReceived(const ParamMap& result) {
    queuePaymentResult(result);
}

}  // namespace tolvar
