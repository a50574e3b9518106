#pragma once

#include <string>

#include "PaymentOrders.h"

namespace tolvar::server {

// Stands in for the payment provider's app SDK and back end: the host's simulated payment sheet posts
// the signed order here with the outcome the user chose ("success", "pending", "fail", "cancel"); on
// payment the provider sends its signed notification, which credits the account exactly as a notice
// to "/payNotice.bl" would. Returns the seven result strings the SDK hands back to the app.
PaymentFields simulatePayment(ServerContext& context, Database& db, const PaymentFields& order,
                              const std::string& outcome, std::int64_t now);

// The provider's notification for a paid order, signed with the partner key.
PaymentFields signedPaymentNotice(ServerContext& context, const PaymentFields& order,
                                  const std::string& oidPaybill, std::int64_t now);

}  // namespace tolvar::server
