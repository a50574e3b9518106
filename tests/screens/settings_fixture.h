#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/app/BotBar.h"
#include "core/app/TopBar.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/data/ZKDATA.h"
#include "host/driver/SceneSearch.h"
#include "tests/screens/account_fixture.h"
#include "tests/screens/screen_fixture.h"

namespace tolvar::settings_testing {

using account_testing::StandInScreen;
using account_testing::statusBody;
using app_testing::signedAnswer;

inline constexpr const char* kMobileNo = "13812345678";
inline constexpr const char* kUserNm = "TVABCDEFGHJK";

// The whole app booted headless past the splash onto a stand-in home screen. Every screen the
// navigator is asked for is noted; the screens under test are made, every other one is a stand-in,
// so a tap that leads elsewhere arrives there without sending anything.
class SettingsTest : public screen_testing::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        app_testing::forgetUser();
        clearRecord();
    }

    void TearDown() override {
        ScreenTest::TearDown();
        app_testing::forgetUser();
        clearRecord();
    }

    static void clearRecord() {
        ZKDATA::setRealNm("");
        ZKDATA::setIdCardNo("");
        ZKDATA::setShareCode("");
        ZKDATA::setServiceNm("");
        ZKDATA::setServiceNum("");
    }

    void boot(std::vector<ZKID> made, engine::Size window = {1080, 1920}) {
        const auto booted = bootApp(window);
        ASSERT_TRUE(booted.ok()) << booted.message();
        main->setLayerFactory([this, made](ZKID id, const engine::Value& arg) -> ZKLayer* {
            opened.push_back({id, arg});
            if (std::find(made.begin(), made.end(), id) != made.end()) return __createZKLayer(id, arg);
            return StandInScreen::create(id, arg);
        });
        driver->pump(2.5);
        ASSERT_EQ(main->getCurLayerID(), ZKID_HOME);
        opened.clear();
    }

    // A signed-in user, as the login leaves the record.
    static void signIn() {
        ZKDATA::setMobileNo(kMobileNo);
        ZKDATA::setUserNm(kUserNm);
    }

    // The settings tab, through the bottom bar's third tab.
    void openMoreTab() {
        tapNode(main->getBotBar()->getTabButton(2));
        settle();
        ASSERT_EQ(main->getCurLayerID(), ZKID_MORE);
    }

    template <class Screen>
    Screen* current() const {
        return dynamic_cast<Screen*>(main->getCurLayer());
    }

    // Pushes a screen over the current one and waits until it has entered.
    template <class Screen>
    Screen* open(ZKID id) {
        main->pushLayer(id, engine::Value::null(), false);
        settle();
        return current<Screen>();
    }

    void settle() { driver->pump(0.3); }

    void tap(const std::string& text) {
        const auto tapped = driver->tapText(text);
        ASSERT_TRUE(tapped.ok()) << tapped.message() << ::testing::PrintToString(driver->visibleTexts());
    }
    void tapNode(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Rect rect = testing_support::worldRect(*node);
        const auto tapped = driver->tap({rect.midX(), rect.midY()});
        ASSERT_TRUE(tapped.ok()) << tapped.message();
    }
    void tapBackArrow() { tapNode(main->getTopBar()->getLeftWidget()); }
    void fillField(const engine::Node* field, const std::string& text) {
        tapNode(field);
        const auto typed = driver->typeText(text);
        ASSERT_TRUE(typed.ok()) << typed.message();
    }

    void answer(const std::string& path, const std::string& body) {
        const auto answered = driver->answer(path, 200, signedAnswer(body));
        ASSERT_TRUE(answered.ok()) << answered.message();
        driver->pumpFrames(2);
    }

    // The last pending request to `path`; fails the test when none is pending.
    testing_support::SentRequest pending(const std::string& path) const {
        testing_support::SentRequest found;
        bool any = false;
        for (const auto& request : driver->requests()) {
            if (request.path != path) continue;
            found = request;
            any = true;
        }
        if (!any) ADD_FAILURE() << "no pending request to " << path;
        return found;
    }

    std::vector<ZKID> openedIds() const {
        std::vector<ZKID> ids;
        for (const auto& o : opened)
            ids.push_back(o.id);
        return ids;
    }
};

}  // namespace tolvar::settings_testing
