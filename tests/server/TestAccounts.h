#pragma once

#include <string>

#include "ServerProcess.h"

namespace tolvar::testing {

// Valid-looking identity and card numbers, computed with their check digits.
std::string idCardNumber(const std::string& birthDate /* YYYYMMDD */, int serial,
                         const std::string& region = "110101");
std::string bankCardNumber(const std::string& prefix, int serial);  // 16 digits, Luhn-valid

struct TestUser {
    std::string mobileNo;
    std::string userName;
    std::string password;
    std::string shareCode;
    std::string realName;
    std::string idCardNo;
    std::string cardNo;
    std::string tradePassword;
};

// Steps of a user's life driven through the service alone; each throws std::runtime_error with the
// service's answer when the service does not accept it.
TestUser registerUser(ServiceClient& client, const std::string& mobileNo,
                      const std::string& password = "secret123");
void bindIdentity(ServiceClient& client, TestUser& user, const std::string& realName,
                  const std::string& idCardNo);
void setTradePassword(ServiceClient& client, TestUser& user, const std::string& tradePassword);
void checkTradePassword(ServiceClient& client, const TestUser& user);
// Orders a top-up of the user's card (chosen on the first one); returns the signed order's fields.
rapidjson::Document orderTopUp(ServiceClient& client, TestUser& user, const std::string& amount);
// Orders a top-up and pays it at the simulated provider of a development start with the given
// outcome; returns the provider's seven result fields as a JSON object text.
std::string topUp(ServiceClient& client, const ServerProcess& server, TestUser& user,
                  const std::string& amount, const std::string& outcome = "success");

// The params every logged-in screen sends, plus the endpoint.
ParamMap sessionParams(const TestUser& user, const std::string& path);

}  // namespace tolvar::testing
