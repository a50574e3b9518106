#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <string>

#include "ServerProcess.h"
#include "TestAccounts.h"

namespace tolvar::testing {

// "+1000.00", "-499.00", "0.00" in cents; throws on anything else.
long long centsOf(const std::string& amount);

// The balance list, page by page: what the account's movements add up to, in cents.
long long sumOfMovements(ServiceClient& client, const TestUser& user);
// How many movements of one kind (operType: "C" top-ups, "T" withdrawals, "F" fees, "B" purchases,
// "R" redemptions) the balance list holds.
int countOfMovements(ServiceClient& client, const TestUser& user, const std::string& kind);

// The provider's notification that `order` (a recharge answer's llPayPaymentInfo) was paid, signed
// with the provider key in `providerKeyFile` as the provider signs: the fields but the signature, by
// name, then the key.
std::string genuineNotice(const std::string& providerKeyFile, const rapidjson::Value& order);

// The parameters of a top-up order of `amount` yuan to the user's card (a 工商银行 number).
ParamMap rechargeParams(const TestUser& user, const std::string& amount);

// A top-up ordered through `client` and paid by the provider's signed notice sent to `apiBase`, as
// the provider pays when the service does not run the simulated one; false when either is refused.
bool topUpByNotice(ServiceClient& client, const std::string& apiBase, const std::string& caFile,
                   const std::string& providerKeyFile, const TestUser& user, const std::string& amount);

}  // namespace tolvar::testing
