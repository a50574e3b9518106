#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/TopBar.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKLayer.h"
#include "core/app/ZKMain.h"
#include "core/data/ZKDATA.h"
#include "host/driver/SceneSearch.h"
#include "tests/screens/screen_fixture.h"

namespace tolvar::account_testing {

using app_testing::kTestWebBase;
using app_testing::signedAnswer;

inline std::string statusBody(const std::string& status, const std::string& message = "") {
    return R"({"statusCode":")" + status + R"(","statusMessage":")" + message + R"("})";
}

using screen_testing::StandInScreen;

// The whole app booted headless on the real assets onto a stand-in home screen, with the in-process
// network, a recording host whose text-entry dialog the driver types into, and the test's settings.
class AccountTest : public screen_testing::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        app_testing::forgetUser();
        boot();
    }

    void TearDown() override {
        ScreenTest::TearDown();
        ZKDATA::smsTime = 0;
    }

    void boot() {
        const auto booted = bootApp();
        ASSERT_TRUE(booted.ok()) << booted.message();
        ASSERT_NE(main, nullptr);
        main->setLayerFactory([this](ZKID id, const engine::Value& arg) -> ZKLayer* {
            opened.push_back({id, arg});
            if (id == ZKID_HOME || id == ZKID_WEB) return StandInScreen::create(id, arg);
            return __createZKLayer(id, arg);
        });
        driver->pump(2.5);
        ASSERT_EQ(main->getCurLayerID(), ZKID_HOME);
        opened.clear();
    }

    // Pushes a screen over the stand-in home and waits until it has entered.
    template <class Screen>
    Screen* open(ZKID id, const engine::Value& arg = engine::Value::null()) {
        main->pushLayer(id, arg, false);
        settle();
        return dynamic_cast<Screen*>(main->getCurLayer());
    }

    // Past a screen change.
    void settle() { driver->pump(0.3); }

    void tapBackArrow() { tapNode(main->getTopBar()->getLeftWidget()); }

    std::vector<std::string> sentPaths() const {
        std::vector<std::string> paths;
        for (const auto& request : driver->requests())
            paths.push_back(request.path);
        return paths;
    }

    // The last request to `path`; fails the test when none is pending.
    testing_support::SentRequest pending(const std::string& path) const {
        for (const auto& request : driver->requests()) {
            if (request.path == path) return request;
        }
        ADD_FAILURE() << "no pending request to " << path;
        return {};
    }
};

}  // namespace tolvar::account_testing
