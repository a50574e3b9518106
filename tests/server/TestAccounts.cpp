#include "TestAccounts.h"

#include <stdexcept>

#include "net/CheckText.h"

namespace tolvar::testing {
namespace {

// Needs both the envelope code 101 and the expected statusCode, as a refusal may differ in only
// one of them. The exception carries the raw answer. params must contain baseUrl.
ServiceClient::Answer expectStatus(ServiceClient& client, const ParamMap& params, const std::string& status) {
    auto answer = client.get(params);
    if (answer.code != 101 || answer.text("statusCode") != status)
        throw std::runtime_error(params.at("baseUrl") + " expected " + status + ", got " + answer.raw);
    return answer;
}

}  // namespace

// Region and birth date must make 14 digits; the serial adds three, from 100 to 999. For 110101,
// 19800101 and serial 5 the weighted sum is 116, and 116 mod 11 is 6, which picks the character 6:
// 110101198001011056.
std::string idCardNumber(const std::string& birthDate, int serial, const std::string& region) {
    std::string digits = region + birthDate;
    const std::string serialText = std::to_string(100 + serial % 900);
    digits += serialText;
    static constexpr int kWeights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += (digits[i] - '0') * kWeights[i];
    return digits + "10X98765432"[sum % 11];
}

// Adding 100000000 keeps the serial at nine digits, so a six-digit prefix makes exactly 15.
// Doubling starts at the rightmost digit, because the check digit will follow it. Prefix 622202
// with serial 0 sums to 15, so 5 is appended. The outer modulo turns a 10 into 0.
std::string bankCardNumber(const std::string& prefix, int serial) {
    std::string digits = prefix + std::to_string(100000000 + serial);
    digits.resize(15, '0');
    int sum = 0;
    for (int i = 0; i < 15; ++i) {
        int digit = digits[14 - i] - '0';
        if (i % 2 == 0) digit = digit * 2 > 9 ? digit * 2 - 9 : digit * 2;
        sum += digit;
    }
    return digits + static_cast<char>('0' + (10 - sum % 10) % 10);
}

ParamMap sessionParams(const TestUser& user, const std::string& path) {
    return {{"baseUrl", path}, {"mobileNo", user.mobileNo}, {"userName", user.userName}};
}

TestUser registerUser(ServiceClient& client, const std::string& mobileNo, const std::string& password) {
    expectStatus(client,
                 {{"baseUrl", "/sms/send_sms_verify.bl"}, {"mobileNo", mobileNo}, {"busiType", "reg"}},
                 "send_sms_success");
    // Reads the code through a test hook, so the server must run with exposeCodes. The same code
    // is sent twice, first to be checked and then to register.
    const std::string code = latestSmsCode(client, mobileNo, "reg");
    expectStatus(client, {{"baseUrl", "/sms/check_sms_code.bl"}, {"mobileNo", mobileNo}, {"smsCode", code}},
                 "check_smscode_success");
    const auto answer = expectStatus(client,
                                     {{"baseUrl", "/user/regist_user.bl"},
                                      {"mobileNo", mobileNo},
                                      {"smsCode", code},
                                      {"userPw", password},
                                      {"clientSide", "android"}},
                                     "regist_success");
    TestUser user;
    user.mobileNo = answer.text("mobileNo");
    user.userName = answer.text("userNm");
    user.shareCode = answer.text("shareCode");
    user.password = password;
    return user;
}

void bindIdentity(ServiceClient& client, TestUser& user, const std::string& realName,
                  const std::string& idCardNo) {
    expectStatus(client,
                 {{"baseUrl", "/user/idcard_binding.bl"},
                  {"mobileNo", user.mobileNo},
                  {"relNm", realName},
                  {"idCardNo", idCardNo}},
                 "idcard_bind_success");
    // Reached only after the service accepted the values, so the user never holds an identity that
    // was refused.
    user.realName = realName;
    user.idCardNo = idCardNo;
}

void setTradePassword(ServiceClient& client, TestUser& user, const std::string& tradePassword) {
    expectStatus(
        client,
        {{"baseUrl", "/user/reset_trade_passwd.bl"}, {"mobileNo", user.mobileNo}, {"tradePw", tradePassword}},
        "reset_passwd_success");
    user.tradePassword = tradePassword;
}

void checkTradePassword(ServiceClient& client, const TestUser& user) {
    auto params = sessionParams(user, "/user/check_trade_pw.bl");
    params["tradePw"] = user.tradePassword;
    expectStatus(client, params, "pw_success");
}

rapidjson::Document orderTopUp(ServiceClient& client, TestUser& user, const std::string& amount) {
    if (user.cardNo.empty())
        user.cardNo = bankCardNumber("622202", static_cast<int>(std::stoll(user.mobileNo) % 100000));
    auto query = sessionParams(user, "/money/query_card.bl");
    query["cardNo"] = user.cardNo;
    const std::string bankCode = client.get(query).text("bankCode");
    auto params = sessionParams(user, "/money/recharge.bl");
    params["cardNo"] = user.cardNo;
    params["rechargeAmt"] = amount;
    params["bankCode"] = bankCode;
    const auto answer = client.get(params);
    if (answer.code != 101 || !answer.body.IsObject() || !answer.body.HasMember("llPayPaymentInfo"))
        throw std::runtime_error("recharge refused: " + answer.raw);
    rapidjson::Document order;
    order.CopyFrom(answer.body["llPayPaymentInfo"], order.GetAllocator());
    return order;
}

std::string topUp(ServiceClient& client, const ServerProcess& server, TestUser& user,
                  const std::string& amount, const std::string& outcome) {
    rapidjson::Document order = orderTopUp(client, user, amount);
    order.AddMember("outcome", rapidjson::Value(outcome.c_str(), order.GetAllocator()), order.GetAllocator());
    httplib::Client web(server.webBase());
    const auto paid = web.Post("/llpay/pay", writeCheckText(order), "application/json");
    if (!paid || paid->status != 200) throw std::runtime_error("payment provider unreachable");
    return paid->body;
}

}  // namespace tolvar::testing
