#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "host/desktop/ProviderPayments.h"

namespace host {
namespace {

std::vector<std::string> order() {
    std::vector<std::string> fields(17);
    fields[0] = "TV20261224101500123456";
    fields[8] = "100.00";
    fields[15] = "20261224101500";
    return fields;
}

// Nothing listens on port 1 of the loopback: the provider cannot be reached.
constexpr const char* kNowhere = "http://127.0.0.1:1";

TEST(ProviderPaymentsTest, AnUnreachableProviderRefusesWithTheOrdersOwnFields) {
    EXPECT_EQ(payAtProvider(kNowhere, order(), "success"),
              (PaymentResultStrings{"N", "TV20261224101500123456", "100.00", "FAILURE", "20261224101500",
                                    "无法连接支付服务，请稍后重试", ""}));
}

TEST(ProviderPaymentsTest, EachPaymentDeliversOnceFromAThreadOfItsOwn) {
    std::vector<std::string> delivered;
    std::vector<bool> onCaller;
    const std::thread::id caller = std::this_thread::get_id();
    ProviderPayments payments;
    // The payments are waited for one by one, so the deliveries never overlap.
    for (const char* outcome : {"success", "cancel"}) {
        payments.pay(kNowhere, order(), outcome, [&](const PaymentResultStrings& result) {
            delivered.push_back(result[0]);
            onCaller.push_back(std::this_thread::get_id() == caller);
        });
        payments.waitAll();
    }
    EXPECT_EQ(delivered, (std::vector<std::string>{"N", "N"}));
    EXPECT_EQ(onCaller, (std::vector<bool>{false, false}));
}

}  // namespace
}  // namespace host
