/*
 * Boots the app on a copy of its content that lacks one file, and checks that it still reaches
 * home and the next tab while logging a single line with the missing path and the command that
 * supplies it. The app is torn down and set up again between the cases, so their logs stay apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/app/BotBar.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "engine/ui/Button.h"
#include "host/driver/SceneSearch.h"
#include "host/driver/TempFolder.h"
#include "tests/screens/screen_fixture.h"
#include "tests/support/TestPaths.h"

namespace tolvar::screen_testing {
namespace {

namespace fs = std::filesystem;

// The repository's content folder, linked file by file into a temp folder, less one file.
class AssetsWithout {
  public:
    // The iterator visits a folder before its contents, so the folder exists by the time links go
    // into it. `missing` must be relative to the content folder; a name that matches nothing
    // leaves the copy complete.
    explicit AssetsWithout(const std::string& missing) {
        const fs::path source = testing_support::testAssetFolder();
        for (const auto& entry : fs::recursive_directory_iterator(source)) {
            const fs::path relative = fs::relative(entry.path(), source);
            if (entry.is_directory()) {
                fs::create_directories(folder_.path() / relative);
            } else if (relative != fs::path(missing)) {
                // A relative target would be resolved from the link's own folder, so the source
                // path has to be absolute.
                fs::create_symlink(entry.path(), folder_.path() / relative);
            }
        }
    }
    std::string path() const { return folder_.path().string(); }

  private:
    testing_support::TempFolder folder_;
};

class MissingContentTest : public ScreenTest {
  protected:
    // Every request so far gets an empty answer: nothing here is about the answers.
    void answerRequests() {
        // Pumping can bring new requests, hence the loop. A failed answer returns at once, as its
        // request would otherwise stay at the front forever.
        while (!driver->requests().empty()) {
            ASSERT_TRUE(
                driver->answer(driver->requests().front().path, 200, app_testing::signedAnswer("{}")).ok());
            driver->pumpFrames(2);
        }
    }

    std::vector<std::string> missingLines() const {
        std::vector<std::string> found;
        std::copy_if(logs.lines().begin(), logs.lines().end(), std::back_inserter(found),
                     [](const std::string& line) { return line.starts_with("missing content:"); });
        return found;
    }
};

TEST_F(MissingContentTest, TheAppRunsWithoutAFontOrPictureAndSaysOnceHowToInstallIt) {
    struct Case {
        const char* file;
        const char* command;
    };
    const Case cases[] = {
        {"font/Microsoft YaHei.ttf", "tools/setup.d/fonts"},
        {"img/imgr_white.png", "tools/assets/generate.py"},
        {"img/bot_btn3.png", "tools/assets/generate.py"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const AssetsWithout assets(c.file);
        const auto booted = bootApp({1080, 1920}, "", assets.path());
        ASSERT_TRUE(booted.ok()) << booted.message();
        driver->pump(2.5);
        ASSERT_EQ(main->getCurLayerID(), ZKID_HOME);
        answerRequests();
        const engine::Node* tab = main->getBotBar()->getTabButton(2);
        const engine::Rect rect = testing_support::worldRect(*tab);
        ASSERT_TRUE(driver->tap({rect.midX(), rect.midY()}).ok());
        driver->pump(0.5);
        answerRequests();
        EXPECT_EQ(main->getCurLayerID(), ZKID_MORE);

        const std::vector<std::string> lines = missingLines();
        // One line in total, although two screens have been shown by now.
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        EXPECT_NE(lines[0].find(assets.path() + "/" + c.file), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.command), std::string::npos) << lines[0];
        // Ends the app while `assets` still exists, since its folder goes at the end of this
        // round. The last SetUp() leaves a fresh fixture for GoogleTest's own TearDown().
        TearDown();
        logs.clear();
        SetUp();
    }
}

}  // namespace
}  // namespace tolvar::screen_testing
