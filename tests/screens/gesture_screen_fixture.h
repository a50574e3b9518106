#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <filesystem>

#include "core/app/TopBar.h"
#include "core/app/ZKMain.h"
#include "core/data/GestureDigest.h"
#include "core/data/ZKDATA.h"
#include "core/screens/gesture/MimaCheck.h"
#include "core/screens/gesture/MimaSet.h"
#include "core/screens/gesture/PatternLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/store/Files.h"
#include "engine/store/SettingsStore.h"
#include "host/driver/SceneSearch.h"
#include "host/driver/TempFolder.h"
#include "tests/screens/account_fixture.h"
#include "tests/screens/gesture_pad_fixture.h"

namespace tolvar::gesture_testing {

using account_testing::StandInScreen;

inline constexpr const char* kMobileNo = "13812345678";
inline constexpr const char* kUserNm = "张三";

// The pads at 1080 x 1920 (scale 1). Set screen: y1 = 1536 - 260, side min(y1 - 200, 1080) = 1076 at
// ((1080 - 1076) / 2, (1276 - 1076) / 2). Check screen: y2 = 1632 - 190 - 80 = 1362, m = 100, side
// min(1362 - 200, 1080) = 1080 at (0, (1362 - 1080) / 2 + 50).
inline constexpr engine::Vec2 kSetPadOrigin{2, 100};
inline constexpr float kSetPadSide = 1076;
inline constexpr engine::Vec2 kCheckPadOrigin{0, 191};
inline constexpr float kCheckPadSide = 1080;

// The whole app on the real gesture screens, with stand-ins for home, login and the wealth tab. The
// data folder outlives a restart of the app within the test.
class GestureTest : public screen_testing::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        app_testing::forgetUser();
        ZKDATA::setUserNm("");
    }

    void TearDown() override {
        ScreenTest::TearDown();
        app_testing::forgetUser();
    }

    // Boots on the shared data folder and waits `seconds`, past the splash screen unless told less.
    void boot(double seconds = 2.5) {
        const auto booted = bootApp({1080, 1920}, folder.path().string());
        ASSERT_TRUE(booted.ok()) << booted.message();
        main->setLayerFactory([this](ZKID id, const engine::Value& arg) -> ZKLayer* {
            opened.push_back({id, arg});
            if (id == ZKID_HOME || id == ZKID_LOGIN || id == ZKID_MINE) return StandInScreen::create(id, arg);
            return __createZKLayer(id, arg);
        });
        driver->pump(seconds);
    }

    // Ends the app as a phone would kill it and starts it again on the same data folder; nothing of
    // the user stays in memory.
    void restart(double seconds = 2.5) {
        const auto finished = driver->finish();
        ASSERT_TRUE(finished.ok()) << finished.message();
        ZKManager::destroyInstance();
        driver.reset();
        app_testing::forgetUser();
        ZKDATA::setUserNm("");
        opened.clear();
        boot(seconds);
    }

    // A signed-in user as the login leaves it, saved to disk; with `pattern` the lock is on with the
    // pattern's digest.
    void signIn(const std::string& pattern = "") {
        ZKDATA::setMobileNo(kMobileNo);
        ZKDATA::setUserNm(kUserNm);
        ZKDATA::setMimaOn(!pattern.empty());
        ZKDATA::setMimaStr(pattern.empty() ? "" : makeGestureDigest(pattern));
        ZKDATA::saveUserInfo();
        ZKDATA::saveMimaInfo();
    }

    template <class Screen>
    Screen* current() const {
        return dynamic_cast<Screen*>(main->getCurLayer());
    }

    // The set screen over home, with the lock switched on as the password management screen does.
    MimaSet* openSet() {
        ZKDATA::setMimaOn(true);
        main->pushLayer(ZKID_MIMA_SET, engine::Value::null(), false);
        driver->pump(0.3);
        return current<MimaSet>();
    }

    // Each drawing ends with the frame that brings the answer of its digest, unless background work
    // is held.
    testing_support::Outcome drawOnSet(const std::string& pattern) {
        return drawOn(kSetPadOrigin, kSetPadSide, pattern);
    }
    testing_support::Outcome drawOnCheck(const std::string& pattern) {
        return drawOn(kCheckPadOrigin, kCheckPadSide, pattern);
    }
    testing_support::Outcome drawOn(engine::Vec2 origin, float side, const std::string& pattern) {
        const auto drawn =
            driver->drag(padPath(origin, side, pattern), 0.2 * static_cast<double>(pattern.size()));
        if (drawn) driver->pumpFrames(1);
        return drawn;
    }

    // Away and back; the check screen comes 0.1 s later and slides in.
    void awayAndBack() {
        driver->background();
        driver->foreground();
        driver->pump(0.5);
    }

    // The gesture file's entry of a number: {"mimaOn", "mimaStr"}, or an empty map.
    engine::ValueMap mimaEntry(const std::string& mobileNo) const {
        const engine::ValueMap file = engine::Files::shared().readValueMap(ZKDATA::getMimaFilePath());
        const auto entry = file.find(mobileNo);
        return entry == file.end() ? engine::ValueMap{} : entry->second.asMap();
    }

    // Everything the app wrote into its data folder, as one text.
    std::string dataFolderText() const {
        std::string text;
        for (const auto& file : std::filesystem::recursive_directory_iterator(folder.path())) {
            if (!file.is_regular_file()) continue;
            if (auto content = engine::Files::shared().readString(file.path().string())) text += *content;
        }
        return text;
    }

    static bool shows(engine::Sprite* sprite, const std::string& file) {
        return sprite->getTexture() == engine::TextureCache::shared().load(file);
    }

    testing_support::TempFolder folder;
};

}  // namespace tolvar::gesture_testing
