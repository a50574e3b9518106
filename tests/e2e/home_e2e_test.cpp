/*
 * Boots the app without a display, lets it fetch the product list over HTTP, and compares the home
 * screen with the list a separate client gets from the same service. The app keeps its manager,
 * HTTP client and product list in process-wide state, so the fixture clears what an earlier test
 * left and puts it back afterwards. A test asks the service first, boots the app and then pumps
 * frames until the pages are there.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ServerProcess.h"
#include "core/app/AppSettings.h"
#include "core/app/ZKAppDelegate.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/data/ZKDATA.h"
#include "core/net/ServiceTransport.h"
#include "core/screens/product/ZKHome.h"
#include "core/screens/product/ZKHomeProducts.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/InProcessTransport.h"
#include "host/driver/AppDriver.h"
#include "tests/support/HeadlessAppTest.h"

namespace tolvar {
namespace {

// The app on the real network, talking to a freshly started reference service.
class HomeAgainstServiceTest : public ::testing::Test {
  protected:
    // The export comes before the transport is made, so that the transport is built for this
    // service. The manager and the product list are emptied so that pages seen later come from
    // this run. Problems the driver reports become test failures.
    void SetUp() override {
        server = testing::ServerProcess::start();
        server->exportForApp();
        engine::setLogSink([](const std::string&) {});
        ZKManager::destroyInstance();
        ZKDATA::getInvestInfo().clear();
        testing_support::DriverSettings settings = app_testing::headlessSettings();
        settings.inProcessNetwork = false;
        settings.reportProblem = [](const std::string& problem) { ADD_FAILURE() << problem; };
        driver = std::make_unique<testing_support::AppDriver>(settings);
        engine::HttpClient::shared().setTransport(makeServiceTransport(ZKManager::readSettingsFile()));
    }

    // The app goes before the driver it runs on, and the service stops after the client has let go
    // of its connections.
    void TearDown() override {
        ZKManager::destroyInstance();
        driver.reset();
        // The pooled connections would keep the service waiting for them when it is stopped.
        engine::HttpClient::shared().setTransport(std::make_shared<engine::InProcessTransport>());
        server.reset();
        engine::setLogSink({});
        ZKDATA::getInvestInfo().clear();
        // Environment variables last as long as the process, so a later test would otherwise be
        // pointed at a service that has stopped.
        for (const char* name : {"api_base", "web_base", "ca_file", "signing_key"}) {
            unsetenv(AppSettings::environmentName(name).c_str());
        }
    }

    // Gives nullptr while another layer is in front, which pumpUntilPages relies on during
    // start-up.
    ZKHome* home() const {
        return dynamic_cast<ZKHome*>(ZKManager::getInstance()->getZKMain()->getCurLayer());
    }

    // Frames until the home screen shows pages, for at most `limit` of real time.
    bool pumpUntilPages(std::chrono::seconds limit) {
        // Answers arrive in real time, not in frame time, so each frame is followed by a 5 ms
        // pause instead of a busy loop. The steady clock keeps the limit right when the system
        // time is changed.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            driver->pumpFrames(1);
            if (home() != nullptr && !home()->getPages().empty()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    std::unique_ptr<testing::ServerProcess> server;
    std::unique_ptr<testing_support::AppDriver> driver;
};

TEST_F(HomeAgainstServiceTest, ShowsTheProductsTheServiceLists) {
    testing::ServiceClient client(*server);
    // Fetched past the app, so the expected values do not go through the code under test.
    const auto listed = client.get({{"baseUrl", "/dyh/invest_money.bl"}, {"userName", ""}, {"mobileNo", ""}});
    ASSERT_EQ(listed.code, 101) << listed.raw;
    ASSERT_TRUE(listed.body.IsArray() && !listed.body.Empty()) << listed.raw;

    ASSERT_TRUE(driver->boot(createAppDelegate()));
    ASSERT_TRUE(pumpUntilPages(std::chrono::seconds(15))) << "no product pages";
    ZKHome* screen = home();
    const std::vector<engine::Value>& products = ZKDATA::getInvestInfo();
    // A wrong count ends the test here, before the loop uses the list's indexes on the screen. The
    // loop compares position by position, so the order has to match as well: a period of "90" at
    // index i must be captioned "90天" at index i.
    ASSERT_EQ(screen->getPages().size(), listed.body.Size());
    for (rapidjson::SizeType i = 0; i < listed.body.Size(); ++i) {
        const rapidjson::Value& item = listed.body[i];
        EXPECT_EQ(productField(products[i], PRODUCT_PERIOD), item["period"].GetString());
        EXPECT_EQ(productField(products[i], PRODUCT_H_RATE), item["hRate"].GetString());
        EXPECT_EQ(productField(products[i], PRODUCT_PID), item["pid"].GetString());
        EXPECT_EQ(screen->getDayBar()->captionOf(i)->getString(),
                  std::string(item["period"].GetString()) + "天");
    }
    // Lets the bar and the page come to rest before the current product's texts are looked for on
    // screen.
    driver->pump(0.5);
    const int current = screen->getCurrentIndex();
    EXPECT_TRUE(driver->hasText(std::string(listed.body[current]["period"].GetString()) + "天"));
    EXPECT_TRUE(driver->hasText(listed.body[current]["hRate"].GetString()));
    EXPECT_EQ(screen->getBuyButton()->getTitleText(), "购买");
}

}  // namespace
}  // namespace tolvar
