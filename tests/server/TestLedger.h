#pragma once

#include <rapidjson/document.h>

#include <string>

#include "ServerProcess.h"
#include "TestAccounts.h"

namespace tolvar::testing {

// "+1000.00", "-499.00", "0.00" in cents; throws on anything else.
long long centsOf(const std::string& amount);

// The balance list, page by page: what the account's movements add up to, in cents.
long long sumOfMovements(ServiceClient& client, const TestUser& user);

// The provider's notification that `order` (a recharge answer's llPayPaymentInfo) was paid, signed
// with the provider key in `providerKeyFile` as the provider signs: the fields but the signature, by
// name, then the key.
std::string genuineNotice(const std::string& providerKeyFile, const rapidjson::Value& order);

}  // namespace tolvar::testing
