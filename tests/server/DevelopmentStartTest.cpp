/*
 * Starts the server twice on the same database and data folder, first as a development start and
 * then as an ordinary one. The first run registers a user and leaves a top-up order unpaid; the
 * second must answer 404 to the test hooks and the simulated payment, and credit the order only on
 * a correctly signed notice. The helpers build that notice, read the key file and ask for the
 * balance, which is checked after each attempt to pay.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "ServerProcess.h"
#include "TestAccounts.h"
#include "net/CheckText.h"
#include "net/Md5.h"

namespace tolvar::testing {
namespace {

std::string balanceOf(ServiceClient& client, const TestUser& user) {
    return client.get(sessionParams(user, "/user/userAccountAvlAmt.bl")).text("avlAmt");
}

// The provider's notice of a paid order, signed as the provider signs with `key`.
std::string paymentNotice(const rapidjson::Document& order, const std::string& key) {
    // The map keeps the fields sorted by name, and the signed text below depends on that order:
    // dt_order first, sign_type last.
    std::map<std::string, std::string> notice = {
        {"oid_partner", order["oid_partner"].GetString()},
        {"dt_order", order["dt_order"].GetString()},
        {"no_order", order["no_order"].GetString()},
        {"oid_paybill", "2027010400000001"},
        {"money_order", order["money_order"].GetString()},
        {"result_pay", "SUCCESS"},
        {"pay_type", "D"},
        {"sign_type", "MD5"},
    };
    std::string signedText;
    for (const auto& [name, value] : notice)
        signedText += name + "=" + value + "&";
    // Added only after the text is built, so the signature does not cover itself. The key follows
    // the last field's "&".
    notice["sign"] = md5hex(signedText + "key=" + key);
    rapidjson::Document json(rapidjson::kObjectType);
    // Passing the allocator makes the document copy names and values.
    for (const auto& [name, value] : notice)
        json.AddMember(rapidjson::Value(name.c_str(), json.GetAllocator()),
                       rapidjson::Value(value.c_str(), json.GetAllocator()), json.GetAllocator());
    return writeCheckText(json);
}

// Returns the content unchanged, line ends included; a file that cannot be opened gives an empty
// string.
std::string fileText(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// The simulated provider mints money and the hooks read codes and move the clock: only a development
// start has them; any other start credits only a notice signed with the provider's key.
TEST(DevelopmentStart, AloneHasTheTestHooksAndTheSimulatedProvider) {
    char folder[] = "/tmp/tolvar-start.XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    // Declared before the servers, so it is destroyed after them.
    const TestDatabase database;
    ServerProcess::Options options;
    options.dataDir = std::string(folder) + "/data";
    options.database = database.address();

    TestUser user;
    rapidjson::Document order;
    {
        // Lives only in this block, so the first server object is gone before the second starts;
        // user and order are declared outside to outlast it.
        const auto development = ServerProcess::start(options);
        EXPECT_NE(development->log().find(" development=on"), std::string::npos);
        ServiceClient client(*development);
        user = registerUser(client, "13712340001");
        bindIdentity(client, user, "钱十", idCardNumber("19850505", 91));
        order = orderTopUp(client, user, "50000.00");
    }

    options.development = false;
    const auto server = ServerProcess::start(options);
    EXPECT_EQ(server->log().find("development"), std::string::npos) << server->log();
    ServiceClient client(*server);
    for (const char* hook : {"/test/sms_code?mobileNo=13712340001&busiType=reg",
                             "/test/advance_clock?seconds=60", "/test/fix_clock?at=1800000000"})
        EXPECT_EQ(client.getRaw(hook).httpStatus, 404) << hook;

    // A deep copy, so the added outcome does not end up in the order that the notices are built
    // from.
    rapidjson::Document paying;
    paying.CopyFrom(order, paying.GetAllocator());
    paying.AddMember("outcome", "success", paying.GetAllocator());
    httplib::Client web(server->webBase());
    const auto simulated = web.Post("/llpay/pay", writeCheckText(paying), "application/json");
    ASSERT_TRUE(simulated);
    EXPECT_EQ(simulated->status, 404);
    EXPECT_EQ(balanceOf(client, user), "0.00");

    // A failed request becomes "no answer", which contains neither result code and so fails either
    // expectation.
    const auto notify = [&](const std::string& key) {
        const auto answer =
            client.http().Post("/payNotice.bl", paymentNotice(order, key), "application/json");
        return answer ? answer->body : std::string("no answer");
    };
    // The refused notice goes first: it must leave the order unpaid, so that the same order can
    // still be credited below.
    EXPECT_NE(notify(std::string(64, '0')).find("9999"), std::string::npos) << "another key";
    EXPECT_EQ(balanceOf(client, user), "0.00");
    EXPECT_NE(notify(fileText(options.dataDir + "/provider.key")).find("0000"), std::string::npos);
    EXPECT_EQ(balanceOf(client, user), "50000.00");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tolvar::testing
