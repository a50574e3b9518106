#include "TestLedger.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>

#include "WireSigning.h"
#include "net/CheckText.h"

namespace tolvar::testing {

long long centsOf(const std::string& amount) {
    const std::size_t dot = amount.find('.');
    if (dot == std::string::npos || amount.size() != dot + 3) throw std::runtime_error("amount " + amount);
    const long long whole = std::llabs(std::stoll(amount.substr(0, dot)));
    const long long cents = whole * 100 + std::stoll(amount.substr(dot + 1));
    return amount[0] == '-' ? -cents : cents;
}

namespace {

// Every row of the balance list of `kind` ("" for all), page by page.
void forEachMovement(ServiceClient& client, const TestUser& user, const std::string& kind,
                     const std::function<void(const rapidjson::Value&)>& row) {
    for (int page = 1;; ++page) {
        auto params = sessionParams(user, "/user/accountTradeList.bl");
        params["pageNo"] = std::to_string(page);
        params["pageSize"] = "50";
        if (!kind.empty()) params["operType"] = kind;
        const auto answer = client.get(params);
        if (!answer.body.IsArray()) throw std::runtime_error("movements: " + answer.raw);
        for (const auto& each : answer.body.GetArray())
            row(each);
        if (answer.body.Size() < 50) return;
    }
}

}  // namespace

long long sumOfMovements(ServiceClient& client, const TestUser& user) {
    long long sum = 0;
    forEachMovement(client, user, "",
                    [&](const rapidjson::Value& row) { sum += centsOf(row["tradeAmt"].GetString()); });
    return sum;
}

int countOfMovements(ServiceClient& client, const TestUser& user, const std::string& kind) {
    int count = 0;
    forEachMovement(client, user, kind, [&](const rapidjson::Value&) { ++count; });
    return count;
}

std::string genuineNotice(const std::string& providerKeyFile, const rapidjson::Value& order) {
    std::ifstream keyFile(providerKeyFile);
    std::string key;
    keyFile >> key;
    if (key.empty()) throw std::runtime_error("no provider key in " + providerKeyFile);
    std::map<std::string, std::string> fields = {
        {"oid_partner", order["oid_partner"].GetString()},
        {"dt_order", order["dt_order"].GetString()},
        {"no_order", order["no_order"].GetString()},
        {"oid_paybill", std::string("P") + order["no_order"].GetString()},
        {"money_order", order["money_order"].GetString()},
        {"result_pay", "SUCCESS"},
        {"settle_date", std::string(order["dt_order"].GetString()).substr(0, 8)},
        {"info_order", order["info_order"].GetString()},
        {"pay_type", "D"},
        {"sign_type", "MD5"}};
    std::string signedText;
    for (const auto& [name, value] : fields)
        signedText += (signedText.empty() ? "" : "&") + name + "=" + value;
    fields["sign"] = wire::md5Hex(signedText + "&key=" + key);
    rapidjson::Document notice(rapidjson::kObjectType);
    for (const auto& [name, value] : fields)
        notice.AddMember(rapidjson::Value(name.c_str(), notice.GetAllocator()),
                         rapidjson::Value(value.c_str(), notice.GetAllocator()), notice.GetAllocator());
    return writeCheckText(notice);
}

ParamMap rechargeParams(const TestUser& user, const std::string& amount) {
    auto params = sessionParams(user, "/money/recharge.bl");
    params["cardNo"] = user.cardNo;
    params["rechargeAmt"] = amount;
    params["bankCode"] = "01020000";
    return params;
}

bool topUpByNotice(ServiceClient& client, const std::string& apiBase, const std::string& caFile,
                   const std::string& providerKeyFile, const TestUser& user, const std::string& amount) {
    const auto order = client.get(rechargeParams(user, amount));
    if (!order.body.IsObject() || !order.body.HasMember("llPayPaymentInfo")) return false;
    httplib::Client api(apiBase);
    api.set_ca_cert_path(caFile.c_str());
    api.enable_server_certificate_verification(true);
    const auto answer = api.Post(
        "/payNotice.bl", genuineNotice(providerKeyFile, order.body["llPayPaymentInfo"]), "application/json");
    return answer && answer->status == 200 && answer->body.find("0000") != std::string::npos;
}

}  // namespace tolvar::testing
