#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "AppRun.h"
#include "ClusterControl.h"
#include "TestAccounts.h"
#include "TestLedger.h"
#include "core/net/ServiceTransport.h"
#include "core/screens/product/ZKHome.h"
#include "core/screens/product/ZKPurchase.h"
#include "core/widgets/ZKMsgBox.h"
#include "engine/net/HttpClient.h"

namespace tolvar {
namespace {

using e2e::AppRun;
using testing::ClusterControl;
using testing::ServiceClient;
using testing::TestUser;

// The app's own request layer against instances behind HAProxy (run under tools/with-cluster): a
// purchase under way on an instance that dies is looked up through another one before the user
// can send the same money again.
// The app's transport, with a hook run just before a request to `path` goes out (once).
class HookBeforeSending : public engine::HttpTransport {
  public:
    HookBeforeSending(std::shared_ptr<engine::HttpTransport> inner, std::string path,
                      std::function<void()> hook)
        : inner_(std::move(inner)), path_(std::move(path)), hook_(std::move(hook)) {}
    void start(const engine::HttpTransfer& transfer, engine::HttpFinish finish) override {
        if (hook_ && transfer.url.find(path_ + "?") != std::string::npos) std::exchange(hook_, nullptr)();
        inner_->start(transfer, std::move(finish));
    }

  private:
    std::shared_ptr<engine::HttpTransport> inner_;
    std::string path_;
    std::function<void()> hook_;
};

class ClusterEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!ClusterControl::available())
            GTEST_SKIP()
                << "needs a cluster: run under tools/with-cluster (ctest does, as Cluster.AppPurchase)";
        cluster_ = std::make_unique<ClusterControl>();
    }

    ServiceClient front() const {
        return ServiceClient(cluster_->apiBase(), cluster_->caFile(), cluster_->signingKey());
    }

    std::string accountMember(const TestUser& user, const char* member) const {
        ServiceClient client = front();
        const auto answer = client.get(testing::sessionParams(user, "/user/accountInfo.bl"));
        if (answer.text(member).empty())
            ADD_FAILURE() << "accountInfo: HTTP " << answer.httpStatus << " " << answer.raw;
        return answer.text(member);
    }

    std::unique_ptr<ClusterControl> cluster_;
};

TEST_F(ClusterEndToEndTest, APurchaseCutOffByADyingInstanceIsLookedUpAndBoughtOnce) {
    ServiceClient direct(cluster_->instanceApiBase(1), cluster_->caFile(), cluster_->signingKey());
    TestUser user =
        testing::registerUser(direct, std::to_string(13700000000LL + ::getpid() % 100000), "buyer-pass1");
    testing::bindIdentity(direct, user, "王集群", testing::idCardNumber("19880808", ::getpid() % 900));
    testing::setTradePassword(direct, user, "135790");
    user.cardNo = testing::bankCardNumber("622202", ::getpid() % 90000);
    ServiceClient client = front();
    ASSERT_TRUE(testing::topUpByNotice(client, cluster_->apiBase(), cluster_->caFile(),
                                       cluster_->providerKeyFile(), user, "20000"));

    AppRun app;
    app.toLogin();
    app.logIn(user.mobileNo, user.password);
    ASSERT_TRUE(app.untilScreen(ZKID_HOME));
    user.userName = ZKDATA::getUserNm();
    auto* home = dynamic_cast<ZKHome*>(app.main()->getCurLayer());
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(
        app.until([&] { return !home->getPages().empty() && home->getRequestListener() == nullptr; }));
    app.tap("购买");
    ASSERT_TRUE(app.untilScreen(ZKID_PURCHASE));
    ASSERT_TRUE(app.untilText("20000.00"));
    app.fill("1000元起购", "1000");

    // Only instance 1 serves while the purchase goes out.
    cluster_->setInPool(2, false);
    ASSERT_TRUE(cluster_->waitForPoolState(2, false, std::chrono::seconds(10)));
    // Instance 1 hangs as the purchase goes out to it, and dies with the purchase under way.
    bool stopped = false;
    engine::HttpClient::shared().setTransport(std::make_shared<HookBeforeSending>(
        makeServiceTransport(ZKManager::readSettingsFile()), "/dyh/invest.bl", [this, &stopped] {
            // On a new connection, which the app's HTTP layer does not send again by itself (one it
            // reused and found dead, it would).
            cluster_->closeConnections(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            stopped = ::kill(cluster_->pid(1), SIGSTOP) == 0;
        }));
    app.tap("立即购买");
    ASSERT_TRUE(app.until([&] { return app.main()->getTPPopup() != nullptr; }));
    app.type("135790");
    ASSERT_TRUE(app.until([&] { return stopped; }));
    app.driver->pump(0.5);
    cluster_->setInPool(2, true);
    ASSERT_TRUE(cluster_->waitForPoolState(2, true, std::chrono::seconds(10)));
    cluster_->kill(1);

    // The answer is lost; the screen asks the service (now instance 2) what became of the purchase and
    // shows what it finds: bought, or not bought and free to buy. The failure's own box comes first,
    // before the service has answered the question.
    ASSERT_TRUE(app.until([&] {
        if (app.main()->getCurLayerID() == ZKID_PURCHASE_SUCCESS) return true;
        const ZKLayer* form = app.main()->getCurLayer();
        return app.main()->getMsgBox() != nullptr && form != nullptr && !form->isMoneyOutcomeUnknown();
    })) << "on screen "
        << app.main()->getCurLayerID() << ": " << ::testing::PrintToString(app.driver->visibleTexts());
    const bool boughtOnInstanceOne = app.main()->getCurLayerID() == ZKID_PURCHASE_SUCCESS;
    std::printf("the purchase cut off by the dying instance was %s\n",
                boughtOnInstanceOne ? "made" : "not made");
    if (!boughtOnInstanceOne) {
        EXPECT_TRUE(app.driver->hasText("网络无法连接"))
            << ::testing::PrintToString(app.driver->visibleTexts());
        EXPECT_EQ(app.main()->getCurLayerID(), ZKID_PURCHASE);
        EXPECT_EQ(accountMember(user, "investingAmt"), "0.00");
        EXPECT_EQ(accountMember(user, "avlAmt"), "20000.00");
        app.tap("确定");
        ASSERT_TRUE(app.untilIdle());
        ASSERT_TRUE(app.untilNoSpinner());
        app.tap("立即购买");
        ASSERT_TRUE(app.until([&] { return app.main()->getTPPopup() != nullptr; }));
        app.type("135790");
        ASSERT_TRUE(app.untilScreen(ZKID_PURCHASE_SUCCESS));
    }
    // Bought once, whichever way.
    EXPECT_EQ(accountMember(user, "investingAmt"), "1000.00");
    EXPECT_EQ(accountMember(user, "avlAmt"), "19000.00");
    cluster_->start(1);
}

}  // namespace
}  // namespace tolvar
