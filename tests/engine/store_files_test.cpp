/*
 * Checks that maps and strings written to disk come back equal, that unreadable XML gives an empty
 * or reduced map, and that a failed write leaves the old file as it was. Tests work in a temporary
 * folder of their own and go through Files, through the in-memory XML conversion, or through
 * writeFileAtomically. The atomic-write tests share one process-wide interruption hook: it
 * receives the temporary file's path and, by returning false, makes the write stop before the
 * target is replaced. The hook has to be cleared before a later write can succeed.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/store/AtomicFile.h"
#include "engine/store/Files.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/ValueXml.h"
#include "store_temp_folder.h"

namespace engine {
namespace {

using testing::TempFolder;

// Puts bytes on disk without going through Files, so a test can plant broken or leftover content.
void writeRaw(const std::string& path, const std::string& data) {
    // The stream is a temporary that closes at the end of this statement, so the data is on disk
    // before the caller reads it. Binary mode keeps line endings as given.
    std::ofstream(path, std::ios::binary) << data;
}

// Directory iteration has no defined order, so the names are sorted to make comparison with a
// fixed list possible.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One map and the label that becomes part of the generated test's name.
struct RoundTripCase {
    const char* name;
    ValueMap map;
};

class ValueXmlRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Runs each map through the file and then through the text conversion alone, so a failure shows
// whether storage or XML is to blame.
TEST_P(ValueXmlRoundTrip, FileReadsBackEqual) {
    TempFolder folder;
    // With no folder, file() would return the bare name and the test would write into the working
    // directory.
    ASSERT_FALSE(folder.path().empty());
    const std::string path = folder.file("map.xml");
    Files files;
    ASSERT_TRUE(files.writeValueMap(GetParam().map, path));
    EXPECT_EQ(files.readValueMap(path), GetParam().map);
    EXPECT_EQ(valueMapFromXml(valueMapToXml(GetParam().map)), GetParam().map);
}

// The maps cover what XML tends to damage: markup characters in keys and values, strings of
// spaces, carriage returns that a parser may normalise, the int limits, small doubles, and empty
// containers inside other containers.
INSTANTIATE_TEST_SUITE_P(
    Maps, ValueXmlRoundTrip,
    ::testing::Values(
        RoundTripCase{"empty", {}},
        RoundTripCase{"chinese",
                      {{"13800138000", Value(ValueMap{{"mimaOn", Value(true)}, {"mimaStr", Value("")}})},
                       {"标题", Value("正在加载，请稍候")},
                       {"emoji", Value("钱包 💰")}}},
        RoundTripCase{"scalars",
                      {{"max", Value(INT_MAX)},
                       {"min", Value(INT_MIN)},
                       {"zero", Value(0)},
                       {"tenth", Value(0.1)},
                       {"tiny", Value(-2.5e-7)},
                       {"yes", Value(true)},
                       {"no", Value(false)}}},
        RoundTripCase{"awkward text",
                      {{"markup", Value("<dict>&amp; \"quoted\" 'single' </dict>")},
                       {"spaces", Value("   ")},
                       {"lines", Value("first\r\nsecond\n")},
                       {"empty", Value("")},
                       {"key with <&>", Value("x")}}},
        RoundTripCase{
            "nested",
            {{"list", Value(ValueList{Value(1), Value("二"), Value(ValueMap{{"deep", Value(ValueList{})}}),
                                      Value(ValueList{Value(false), Value(3.25)})})},
             {"dict", Value(ValueMap{{"inner", Value(ValueMap{{"name", Value("值")}})},
                                     {"empty", Value(ValueMap{})}})}}}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "awkward text"
        // becomes "awkward_text".
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Some values have no exact XML counterpart, so equality is checked against a second map that
// holds the expected changes.
TEST(ValueXmlTest, ValuesWithoutXmlFormChangeShapeAsDocumented) {
    // Null entries vanish from dictionaries and lists alike, so the two-element list comes back
    // with one element, 7. The float returns as a double, and 1.5 is exact in both. Integer keys
    // return as text, 100 as "100".
    const ValueMap written{{"gone", Value()},
                           {"float", Value(1.5f)},
                           {"products", Value(IntValueMap{{100, Value("30")}, {101, Value("6.5")}})},
                           {"list", Value(ValueList{Value(), Value(7)})}};
    const ValueMap expected{{"float", Value(1.5)},
                            {"products", Value(ValueMap{{"100", Value("30")}, {"101", Value("6.5")}})},
                            {"list", Value(ValueList{Value(7)})}};
    EXPECT_EQ(valueMapFromXml(valueMapToXml(written)), expected);
}

// Damaged text as a whole gives an empty map, while a bad entry in otherwise sound text costs just
// that entry and its key.
TEST(ValueXmlTest, UnreadableInputGivesWhatCanBeTrusted) {
    struct Case {
        const char* name;
        // A std::string instead of a char pointer, because the binary case contains a zero byte
        // that would end a C string. Its length of 9 is three raw bytes plus the six characters of
        // the tag.
        std::string xml;
        ValueMap expected;
    };
    // The truncated case holds one complete pair, yet gives nothing: no partial map is returned.
    // Among the numbers, 4294967296 is too wide for an int and becomes a real, whereas the
    // twenty-digit one is dropped. A key followed directly by another key is lost, and a date is
    // skipped together with its key.
    const Case cases[] = {
        {"empty text", "", {}},
        {"not xml", "mobileNo=13800138000", {}},
        {"truncated", "<plist><dict><key>a</key><string>x</string>", {}},
        {"binary", std::string("\0\xff\xfe<dict>", 9), {}},
        {"root is an array", "<plist><array><string>x</string></array></plist>", {}},
        {"foreign root", "<settings><key>a</key><string>x</string></settings>", {}},
        {"bare dict", "<dict><key>a</key><string>x</string></dict>", {{"a", Value("x")}}},
        {"bad numbers skipped",
         "<plist><dict><key>n</key><integer>12abc</integer><key>r</key><real>x</real>"
         "<key>big</key><integer>99999999999999999999</integer><key>ok</key><integer>-4</integer>"
         "</dict></plist>",
         {{"ok", Value(-4)}}},
        {"wide integer becomes real",
         "<plist><dict><key>w</key><integer>4294967296</integer></dict></plist>",
         {{"w", Value(4294967296.0)}}},
        {"key without value and unknown kinds",
         "<plist><dict><key>lost</key><key>date</key><date>2024-01-01</date>"
         "<key>kept</key><string/></dict></plist>",
         {{"kept", Value("")}}},
        {"comments and layout",
         "<?xml version=\"1.0\"?>\n<!-- saved by hand -->\n<plist version=\"1.0\">\n  <dict>\n"
         "    <key>on</key>\n    <true/>\n  </dict>\n</plist>\n",
         {{"on", Value(true)}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(valueMapFromXml(c.xml), c.expected) << c.name;
    }
}

// A string `arrays` arrays deep under key "a".
std::string nestedRecord(int arrays) {
    // The arrays are opened and closed in equal number, so the text is well formed at any depth
    // and a rejection can come only from the nesting.
    std::string xml = "<plist><dict><key>a</key>";
    for (int i = 0; i < arrays; ++i)
        xml += "<array>";
    xml += "<string>x</string>";
    for (int i = 0; i < arrays; ++i)
        xml += "</array>";
    return xml + "</dict></plist>";
}

// Checks both sides of the depth limit, so that moving it by one level in either direction breaks
// the test.
TEST(ValueXmlTest, NestingBeyondSixtyFourLevelsReadsAsBroken) {
    // plist, dict, 60 arrays, the string and its text: 64 levels.
    Value deepest("x");
    // Each pass wraps the previous value in a one-element list, so 60 passes match the 60 arrays
    // in the text.
    for (int i = 0; i < 60; ++i)
        deepest = Value(ValueList{deepest});
    EXPECT_EQ(valueMapFromXml(nestedRecord(60)), (ValueMap{{"a", deepest}}));
    // One more array puts the text at level 65, and the whole record is refused, not just the part
    // below the limit.
    EXPECT_EQ(valueMapFromXml(nestedRecord(61)), ValueMap{});
    // Deep enough to overflow a recursive reader.
    EXPECT_EQ(valueMapFromXml(nestedRecord(40000)), ValueMap{});
}

// Callers of readValueMap can't tell a missing file from a broken one by the result: both give an
// empty map. readString does mark a missing file, with an empty optional.
TEST(FilesTest, MissingOrBrokenFilesReadAsNothing) {
    TempFolder folder;
    Files files;
    const std::string missing = folder.file("absent.xml");
    EXPECT_FALSE(files.exists(missing));
    EXPECT_FALSE(files.readString(missing).has_value());
    EXPECT_TRUE(files.readValueMap(missing).empty());

    const std::string broken = folder.file("broken.xml");
    writeRaw(broken, "<plist><dict><key>a</key>");
    EXPECT_TRUE(files.exists(broken));
    EXPECT_TRUE(files.readValueMap(broken).empty());
    // A directory exists as a path but has no content to read, and gives an empty map as well.
    EXPECT_TRUE(files.readValueMap(folder.path()).empty());
}

TEST(FilesTest, StringsKeepEveryByte) {
    TempFolder folder;
    Files files;
    const std::string path = folder.file("bytes.bin");
    // The explicit length of 10 keeps the zero byte and what follows it: six bytes for the two
    // UTF-8 characters, then four single bytes.
    const std::string data = std::string("中文\0\r\n\xff", 10);
    ASSERT_TRUE(files.writeString(path, data));
    EXPECT_EQ(files.readString(path), data);
    ASSERT_TRUE(files.writeString(path, ""));
    // An existing empty file gives a present, empty string. This differs from the empty optional
    // of a missing file, which would not compare equal here.
    EXPECT_EQ(files.readString(path), "");
}

// A write doesn't create parent folders. The final listing proves that a failure leaves neither a
// folder nor a temporary file.
TEST(FilesTest, WritesIntoAMissingFolderFailWithoutTrace) {
    TempFolder folder;
    Files files;
    EXPECT_FALSE(files.writeString(folder.file("no/such/folder/file.txt"), "x"));
    EXPECT_FALSE(files.writeValueMap({{"a", Value(1)}}, folder.file("no/such.xml/inner.xml")));
    EXPECT_TRUE(filesIn(folder.path()).empty());
}

TEST(FilesTest, WritableDirectoryIsCreatedOnFirstUse) {
    TempFolder folder;
    Files files;
    files.setWritablePath(folder.file("nested/data"));
    // Checked before writablePath() is called, since that call is what creates the folder. Setting
    // the path alone must not touch the disk.
    EXPECT_FALSE(files.exists(folder.file("nested/data")));
    // The slash is added by the getter, so callers can append a file name directly.
    EXPECT_EQ(files.writablePath(), folder.file("nested/data/"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("nested/data")));
}

TEST(FilesTest, DefaultWritableDirectoryFollowsTheUserDataHome) {
    TempFolder folder;
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", folder.file("share").c_str(), 1);
    Files files;
    // The checks up to the restore are EXPECT, not ASSERT, because a fatal failure would return
    // early and leave the variable changed for later tests.
    EXPECT_EQ(files.writablePath(), folder.file("share/tolvar/"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("share/tolvar")));
    // An unset variable and an empty one are different states, so the variable is removed if it
    // wasn't there before.
    if (previous) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

// Base for tests that install the interruption hook.
class AtomicWriteTest : public ::testing::Test {
  protected:
    // The hook outlives the test object and captures locals by reference. Clearing it here covers
    // tests that leave early through a failed ASSERT.
    void TearDown() override { setAtomicWriteInterruption({}); }
    TempFolder folder;
    Files files;
};

// Simulates a crash between finishing the temporary file and replacing the target.
TEST_F(AtomicWriteTest, InterruptedWriteLeavesThePreviousFileWhole) {
    const std::string path = folder.file("MimaFile.xml");
    const ValueMap before{
        {"13800138000", Value(ValueMap{{"mimaOn", Value(true)}, {"mimaStr", Value("ab")}})}};
    ASSERT_TRUE(files.writeValueMap(before, path));

    std::string abandoned;
    // Returning false stops the write at this point, and the captured path lets the test look at
    // what was left behind.
    setAtomicWriteInterruption([&](const std::string& tempPath) {
        abandoned = tempPath;
        return false;
    });
    EXPECT_FALSE(files.writeValueMap({{"other", Value("新的内容")}}, path));
    setAtomicWriteInterruption({});

    // The crash left a complete temp file behind; readers of the real name never see it.
    ASSERT_FALSE(abandoned.empty());
    // A rename can replace a file in one step only within one file system, which a temporary in
    // the target's own folder ensures.
    EXPECT_EQ(std::filesystem::path(abandoned).parent_path(), std::filesystem::path(path).parent_path());
    EXPECT_TRUE(files.exists(abandoned));
    EXPECT_EQ(files.readValueMap(path), before);

    const ValueMap after{{"13900139000", Value(ValueMap{{"mimaOn", Value(false)}})}};
    // The abandoned temporary is still there, and the next write has to succeed despite it.
    ASSERT_TRUE(files.writeValueMap(after, path));
    EXPECT_EQ(files.readValueMap(path), after);
}

TEST_F(AtomicWriteTest, StaleTempFilesNeitherBlockNorLeakIntoWrites) {
    const std::string path = folder.file("settings.xml");
    ASSERT_TRUE(files.writeString(path, "old"));
    // Learn the name the next temp file gets by interrupting a write, then occupy the names after it,
    // as a crashed run with the same process id would have.
    std::string abandoned;
    setAtomicWriteInterruption([&](const std::string& tempPath) {
        abandoned = tempPath;
        return false;
    });
    ASSERT_FALSE(files.writeString(path, "lost"));
    setAtomicWriteInterruption({});
    // The last dash is the one before the counter. Earlier ones occur in the name as well, and
    // even in the temporary folder's own name.
    const auto dash = abandoned.find_last_of('-');
    ASSERT_NE(dash, std::string::npos);
    const int used = std::stoi(abandoned.substr(dash + 1));
    // If the interrupted write used number 4, this occupies 5, 6 and 7, so the next write meets
    // names that are already taken.
    for (int next = used + 1; next <= used + 3; ++next)
        writeRaw(abandoned.substr(0, dash + 1) + std::to_string(next), "<plist><dict>");

    ASSERT_TRUE(files.writeString(path, "new"));
    // An exact match shows that none of the planted text was mixed into the result.
    EXPECT_EQ(files.readString(path), "new");
    ASSERT_TRUE(files.writeString(path, "newer"));
    EXPECT_EQ(files.readString(path), "newer");
}

// The id of a process that has ended: a child that exits at once, reaped.
long endedProcessId() {
    const pid_t child = ::fork();
    // _exit skips the exit handlers and stream flushing inherited from the parent, which could
    // otherwise print buffered test output twice.
    if (child == 0) ::_exit(0);
    // Until it is waited for, an ended child stays in the process table and would still look like
    // an existing process.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// A temporary is removed if it belongs to this target, names a process that has ended and finishes
// with a number.
TEST_F(AtomicWriteTest, OpeningTheStoreRemovesTheTemporariesOfEndedProcessesOnly) {
    const std::string path = folder.file("settings.xml");
    const std::string ended = std::to_string(endedProcessId());
    const std::string running = std::to_string(::getpid());
    const std::string stale = path + ".tmp-" + ended + "-0";
    const std::string alsoStale = path + ".tmp-" + ended + "-17";
    // Each name misses one condition: its process is still running, it belongs to another target,
    // it has no process id, or it has no number after the last dash.
    const std::vector<std::string> kept = {path + ".tmp-" + running + "-0",
                                           folder.file("other.xml.tmp-" + ended + "-0"), path + ".tmp-notes",
                                           path + ".tmp-" + ended + "-"};
    for (const std::string& file : kept)
        writeRaw(file, "<plist><dict>");
    writeRaw(stale, "<plist><dict><key>mobileNo</key>");
    writeRaw(alsoStale, "<plist>");
    ASSERT_TRUE(files.writeString(path, "<plist><dict><key>a</key><string>x</string></dict></plist>"));

    SettingsStore store;
    store.setFilePath(path);
    // Reading a value before checking for the files means the test holds whether the cleaning
    // happens when the path is set or on first access.
    EXPECT_EQ(store.getString("a"), "x");
    EXPECT_FALSE(files.exists(stale));
    EXPECT_FALSE(files.exists(alsoStale));
    for (const std::string& file : kept)
        EXPECT_TRUE(files.exists(file)) << file;
}

TEST_F(AtomicWriteTest, SuccessfulWritesLeaveOnlyTheTargetBehind) {
    const std::string path = folder.file("data.xml");
    // Sizes run 0, 1000, 2000, 3000, 4000, so the first write is empty and each later one replaces
    // a shorter file.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(writeFileAtomically(path, std::string(static_cast<std::size_t>(i) * 1000, 'x')));
    EXPECT_EQ(filesIn(folder.path()), std::vector<std::string>{"data.xml"});
    EXPECT_EQ(files.readString(path)->size(), 4000u);
}

}  // namespace
}  // namespace engine
