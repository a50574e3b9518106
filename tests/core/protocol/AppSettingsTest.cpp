/*
 * Checks how settings are read from text or a file and how a lookup chooses its value. An
 * environment variable wins over the parsed text, which in turn wins over the default passed to
 * the lookup. Further tests cover load failures and the form of the settings file in the source
 * tree. Tests that touch the environment clear the variables they depend on, since these are
 * shared by the whole process.
 */
#include "app/AppSettings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

TEST(AppSettings, ReadsNameValueLinesAndSkipsComments) {
    // The web_base line has a second equals sign inside its value, so only the first one separates
    // name from value. The hotline line checks that blanks and a carriage return are trimmed.
    const auto settings = tolvar::AppSettings::fromText(
        "# comment = ignored\n"
        "api_base = https://127.0.0.1:8443\n"
        "  hotline=400-8208820  \r\n"
        "ca_file =\n"
        "no equals sign here\n"
        "web_base = http://a/b?c=d\n");
    EXPECT_EQ(settings.get("api_base"), "https://127.0.0.1:8443");
    EXPECT_EQ(settings.get("hotline"), "400-8208820");
    EXPECT_EQ(settings.get("ca_file", "fallback"), "");
    EXPECT_EQ(settings.get("web_base"), "http://a/b?c=d");
    EXPECT_EQ(settings.get("# comment", "none"), "none");
    EXPECT_EQ(settings.get("missing", "default"), "default");
}

TEST(AppSettings, EnvironmentOverridesTheFileAndTheDefault) {
    const auto settings = tolvar::AppSettings::fromText("signing_key = fromfile\n");
    EXPECT_EQ(tolvar::AppSettings::environmentName("signing_key"), "TOLVAR_SIGNING_KEY");
    // The variables are set after the text was parsed, so the lookup has to consult the
    // environment at the time of the call, not at parsing.
    setenv("TOLVAR_SIGNING_KEY", "fromenv", 1);
    setenv("TOLVAR_EXTRA_THING", "extra", 1);
    EXPECT_EQ(settings.get("signing_key"), "fromenv");
    EXPECT_EQ(settings.get("extra_thing", "default"), "extra");
    unsetenv("TOLVAR_SIGNING_KEY");
    unsetenv("TOLVAR_EXTRA_THING");
    EXPECT_EQ(settings.get("signing_key"), "fromfile");
}

TEST(AppSettings, LoadsAFileAndReportsAnUnreadableOne) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tolvar_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                      "_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "settings.conf";
    // The temporary stream closes at the end of this statement, so the text is on disk before load
    // reads it.
    std::ofstream(file) << "hotline = 400-1234567\n";

    const auto loaded = tolvar::AppSettings::load(file.string());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->get("hotline"), "400-1234567");

    // A missing path and a directory must both fail, with the path named in the error text.
    for (const auto& unreadable : {dir / "absent.conf", dir}) {
        std::string error;
        EXPECT_FALSE(tolvar::AppSettings::load(unreadable.string(), &error).has_value());
        EXPECT_NE(error.find(unreadable.string()), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}

TEST(AppSettings, ShippedFileHasEverySettingInItsForm) {
    const auto loaded = tolvar::AppSettings::load(TOLVAR_SOURCE_DIR "/assets/settings.conf");
    ASSERT_TRUE(loaded.has_value());
    // A variable left in the environment would hide the file's own value and make the checks below
    // test the wrong text.
    for (const char* name : {"api_base", "web_base", "signing_key", "hotline"})
        unsetenv(tolvar::AppSettings::environmentName(name).c_str());
    EXPECT_EQ(loaded->get("api_base").rfind("https://", 0), 0u);
    EXPECT_EQ(loaded->get("web_base").rfind("http://", 0), 0u);
    const std::string key = loaded->get("signing_key");
    EXPECT_EQ(key.size(), 30u);
    for (const char ch : key)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch))) << ch;
    const std::string hotline = loaded->get("hotline");
    // Three digits, a dash and seven more digits make 11 characters; the assertion stops the test
    // before index 3 is read from a shorter string.
    ASSERT_EQ(hotline.size(), 11u);
    EXPECT_EQ(hotline[3], '-');
}

}  // namespace
