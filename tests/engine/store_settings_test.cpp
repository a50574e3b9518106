/*
 * Checks a typed key-value store that keeps changes in memory until flush() writes them to its XML
 * file. Each test gets an empty folder and a store pointed at a file that doesn't exist yet. What
 * reached the disk is checked through a second store on the same path or through reload(), which
 * discards unflushed changes.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/store/Files.h"
#include "engine/store/SettingsStore.h"
#include "store_temp_folder.h"

namespace engine {
namespace {

using testing::TempFolder;

class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so no test runs against a path in the
        // working directory.
        ASSERT_FALSE(folder.path().empty());
        store.setFilePath(path());
    }
    std::string path() const { return folder.file("settings.xml"); }

    // Declared before the store, so the folder is deleted after the store has been destroyed.
    TempFolder folder;
    SettingsStore store;
};

// A value of another type counts as absent; nothing is converted.
TEST_F(SettingsStoreTest, MissingKeysAndOtherTypesGiveTheDefault) {
    store.setString("userNm", "张三");
    store.setBool("mimaOn", true);
    store.setInt("launches", 3);
    struct Case {
        const char* key;
        std::string fallbackString;
        bool fallbackBool;
        int fallbackInt;
        std::string string;
        bool boolean;
        int integer;
    };
    // The fallbacks differ from what a conversion would give: true read as an int yields 9, not 1,
    // and 3 read as a string yields "x", not "3". The two rows for the absent key show that the
    // fallback is returned unchanged.
    const Case cases[] = {
        {"absent", "", false, 0, "", false, 0},    {"absent", "0.00", true, -1, "0.00", true, -1},
        {"userNm", "x", true, 9, "张三", true, 9}, {"mimaOn", "x", false, 9, "x", true, 9},
        {"launches", "x", true, 9, "x", true, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store.getString(c.key, c.fallbackString), c.string) << c.key;
        EXPECT_EQ(store.getBool(c.key, c.fallbackBool), c.boolean) << c.key;
        EXPECT_EQ(store.getInt(c.key, c.fallbackInt), c.integer) << c.key;
    }
}

TEST_F(SettingsStoreTest, FlushedValuesSurviveAReloadAndUnflushedOnesDoNot) {
    store.setString("mobileNo", "13800138000");
    store.setString("realNm", "李四");
    store.setBool("transFlag", true);
    store.setBool("mimaOn", false);
    store.setInt("count", -12);
    ASSERT_TRUE(store.flush());
    store.setString("mobileNo", "changed after flush");
    store.setString("unsaved", "x");

    // A second store has none of the first one's memory, so it sees just what was flushed.
    SettingsStore fresh;
    fresh.setFilePath(path());
    EXPECT_EQ(fresh.getString("mobileNo"), "13800138000");
    EXPECT_EQ(fresh.getString("realNm"), "李四");
    EXPECT_TRUE(fresh.getBool("transFlag"));
    // The fallback is true, so a false result has to come from the file.
    EXPECT_FALSE(fresh.getBool("mimaOn", true));
    EXPECT_EQ(fresh.getInt("count"), -12);
    EXPECT_FALSE(fresh.contains("unsaved"));

    // Reloading drops both the changed value and the added key, and returns to the flushed state.
    store.reload();
    EXPECT_EQ(store.getString("mobileNo"), "13800138000");
    EXPECT_FALSE(store.contains("unsaved"));
}

TEST_F(SettingsStoreTest, RemovedKeysStayGoneAfterFlush) {
    store.setString("headPic", "a.png");
    store.setString("userNm", "王五");
    ASSERT_TRUE(store.flush());
    store.remove("headPic");
    // The first flush put the key on disk, so this one has to write the file without it; otherwise
    // the reload would bring it back.
    ASSERT_TRUE(store.flush());
    store.reload();
    EXPECT_FALSE(store.contains("headPic"));
    EXPECT_EQ(store.getString("userNm"), "王五");
}

TEST_F(SettingsStoreTest, BrokenFileReadsAsEmptyAndIsReplacedOnFlush) {
    // The text stops inside a string, and the partial word "half" must not show up as a value.
    std::ofstream(path()) << "<plist><dict><key>userNm</key><string>half";
    store.reload();
    EXPECT_EQ(store.getString("userNm", "none"), "none");
    store.setString("userNm", "赵六");
    // The damaged content doesn't block the flush, which replaces it with a readable file.
    ASSERT_TRUE(store.flush());
    SettingsStore fresh;
    fresh.setFilePath(path());
    EXPECT_EQ(fresh.getString("userNm"), "赵六");
}

TEST_F(SettingsStoreTest, FlushIntoAMissingFolderReportsFailure) {
    store.setFilePath(folder.file("missing/settings.xml"));
    store.setBool("mimaOn", true);
    EXPECT_FALSE(store.flush());
    // A failed flush keeps the values in memory, so they can still be read.
    EXPECT_TRUE(store.getBool("mimaOn"));
}

TEST_F(SettingsStoreTest, DefaultFileLivesInTheWritableDirectory) {
    // Set before the new store is made, because a store without a path of its own takes its place
    // from the shared Files object.
    Files::shared().setWritablePath(folder.file("home"));
    SettingsStore fresh;
    EXPECT_EQ(fresh.filePath(), folder.file("home/settings.xml"));
    fresh.setString("serviceNo", "400-000");
    ASSERT_TRUE(fresh.flush());
    // Compares the whole map, so any extra entry in the file would fail the test as well.
    EXPECT_EQ(Files::shared().readValueMap(folder.file("home/settings.xml")),
              (ValueMap{{"serviceNo", Value("400-000")}}));
}

}  // namespace
}  // namespace engine
