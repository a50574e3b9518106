/*
 * Follows a payment in both directions. An order goes from ZKUtils to the recording host, provided
 * that none of its fields is missing. A result comes back from the host as a list of texts, waits
 * until the next frame and is then logged and sent out as a "LianLianEvent". The fixture listens
 * for that event and stores its fields, so the tests can compare what was seen before and after a
 * frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bridge/EventLianLian.h"
#include "core/bridge/ZKUtils.h"
#include "core/bridge/testing/RecordingHost.h"
#include "engine/base/Retained.h"
#include "engine/event/EventDispatcher.h"
#include "tests/core/net/proto_fixture.h"

namespace tolvar::proto_testing {
namespace {

// What a listener of "LianLianEvent" saw, in the event's field order.
using Seen = std::vector<std::string>;

class PaymentBridgeTest : public ProtoTest {
  protected:
    void SetUp() override {
        ProtoTest::SetUp();
        manager();
        listener_ = engine::EventDispatcher::shared().addCustomListener(
            "LianLianEvent", [this](engine::CustomEvent* ev) {
                // The event arrives as its base type; the cast relies on the event name being used
                // for EventLianLian objects. The fields are copied into strings, so they remain
                // after the event is gone.
                auto* result = static_cast<EventLianLian*>(ev);
                seen.push_back({result->retFlag, result->noOrder, result->moneyOrder, result->resultPay,
                                result->dtOrder, result->retMsg, result->oidPaybill});
            });
    }
    void TearDown() override {
        // The listener's function holds a pointer to this fixture, so it must be gone before the
        // fixture is torn down.
        engine::EventDispatcher::shared().removeListener(listener_.get());
        ProtoTest::TearDown();
    }

    std::vector<Seen> seen;

  private:
    engine::Retained<engine::CustomEventListener> listener_;
};

const std::vector<std::string> kOrderKeys = {
    "no_order",    "oid_partner", "busi_partner", "sign_type",  "notify_url", "acct_name",
    "name_goods",  "card_no",     "money_order",  "info_order", "risk_item",  "sign",
    "valid_order", "id_type",     "user_id",      "dt_order",   "id_no"};

// Each field gets a value made from its own key, for example "no_order-value".
ParamMap wholeOrder() {
    ParamMap order;
    for (const std::string& key : kOrderKeys)
        order[key] = key + "-value";
    return order;
}

TEST_F(PaymentBridgeTest, AnOrderLackingAnyFieldReachesNoHost) {
    // Leaves out each of the 17 fields in turn. The host's list is never cleared, so the count of
    // 1 after the loop also shows that no incomplete order was sent.
    for (const std::string& key : kOrderKeys) {
        ParamMap order = wholeOrder();
        order.erase(key);
        ZKUtils::paymentWithSignOrder(order);
        EXPECT_TRUE(host->paymentOrders().empty()) << "sent without " << key;
    }
    ZKUtils::paymentWithSignOrder(wholeOrder());
    EXPECT_EQ(host->paymentOrders().size(), 1u);
}

TEST_F(PaymentBridgeTest, ResultFromTheSheetsThreadArrivesOnTheNextFrameInItsOrder) {
    host->deliverPaymentResult(
        {"Y", "TV20261224101500123456", "100.00", "SUCCESS", "20261224101500", "交易成功", "20261224B1"});
    // Delivery just queues the result; listeners are called while a frame runs, never from inside
    // this call.
    EXPECT_TRUE(seen.empty()) << "dispatched before a frame ran";
    driver->pumpFrames(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (Seen{"Y", "TV20261224101500123456", "100.00", "SUCCESS", "20261224101500", "交易成功",
                             "20261224B1"}));
    EXPECT_TRUE(
        logged("retFlag=Y, noOrder=TV20261224101500123456, moneyOrder=100.00, resultPay=SUCCESS, "
               "dtOrder=20261224101500, retMsg=交易成功, oidPaybill=20261224B1"));
    driver->pumpFrames(3);
    EXPECT_EQ(seen.size(), 1u) << "a result is dispatched once";
}

TEST_F(PaymentBridgeTest, MissingKeysCountAsEmptyAndBrokenTextIsRepaired) {
    // The five keys that are left out become empty texts. The bytes FF and FE cannot occur in
    // UTF-8, and each is replaced by one U+FFFD, written EF BF BD, while the readable rest of the
    // message is kept.
    ZKManager::getInstance()->lianLianReceived({{"ret_flag", "N"}, {"ret_msg", "\xff\xfe失败"}});
    driver->pumpFrames(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (Seen{"N", "", "", "", "", "\xEF\xBF\xBD\xEF\xBF\xBD失败", ""}));
}

TEST_F(PaymentBridgeTest, WithoutAListenerAResultIsLoggedAndHasNoEffect) {
    // Removes the fixture's listener too, so the event is sent with nobody to hear it. The log
    // line must still be written, and its last field is empty, so it ends at the equals sign.
    engine::EventDispatcher::shared().removeCustomListeners("LianLianEvent");
    host->deliverPaymentResult({"N", "TV1", "1.00", "FAILURE", "20261224101500", "用户取消支付", ""});
    driver->pumpFrames(1);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(
        logged("retFlag=N, noOrder=TV1, moneyOrder=1.00, resultPay=FAILURE, dtOrder=20261224101500, "
               "retMsg=用户取消支付, oidPaybill="));
}

}  // namespace
}  // namespace tolvar::proto_testing
