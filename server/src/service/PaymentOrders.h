#pragma once

#include <map>
#include <optional>
#include <string>

#include "Accounts.h"
#include "Banks.h"
#include "ServerContext.h"

namespace tolvar::server {

using PaymentFields = std::map<std::string, std::string>;

inline constexpr std::int64_t kOrderValidMinutes = 30;

// The payment provider's signature: md5hex of the non-empty fields except "sign", sorted by name and
// written "k=v&k=v", followed by "&key=" and the partner key.
std::string providerSignature(const PaymentFields& fields, const std::string& partnerKey);

// A new top-up order for the account and the 17 fields the app hands to the payment sheet.
PaymentFields createPaymentOrder(ServerContext& context, Database& db, const Account& account,
                                 const std::string& cardNo, const Bank& bank, Cents amount, std::int64_t now);

enum class NoticeResult { Credited, AlreadyCredited, BadSignature, UnknownOrder, Mismatch, NotPaid };

// Applies the provider's payment notification: a correctly signed SUCCESS for a known order credits
// the account once (a repeated notification changes nothing) and binds the card if none is bound.
NoticeResult applyPaymentNotice(ServerContext& context, Database& db, const PaymentFields& notice,
                                std::int64_t now);

}  // namespace tolvar::server
