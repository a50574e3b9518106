/*
 * Exercises the desktop host's three text readers (scripts, command-line options and picture
 * manifests) and plays scripts against a live scene. Script text goes through parseScript, which
 * yields either steps or an error; runScript then plays the steps on an AppDriver and returns an
 * Outcome that is false on failure and carries a message. The script tests build the driver first,
 * because the scene takes its size from it, and show the scene before running anything. Waiting is
 * checked through driver.elapsed(), which keeps growing from one run to the next on the same
 * driver.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DriverSettingsForTests.h"
#include "engine/action/Call.h"
#include "engine/action/Delay.h"
#include "engine/action/Sequence.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Listeners.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "host/desktop/NoticeBoard.h"
#include "host/desktop/Options.h"
#include "host/desktop/PictureManifest.h"
#include "host/desktop/Script.h"

namespace host {
namespace {

using Kind = ScriptStep::Kind;

TEST(HostScriptTest, LinesParseIntoSteps) {
    const ParsedScript parsed = parseScript(
        "# comment\n\nwait 1.5\ntap 登录\ntap 540 960\ntap \"100 200\"\ndrag 10 20 30 40 0.5\n"
        "drag 10 20 30 40 50 60 1\ntype 13800138000\nback\nbackground\nforeground\nshot out/a.png\n"
        "expect 我的 资产\nwait-for 充值成功！\nnotice 验证码\n");
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    // One kind per step, in script order. Two bare numbers after tap make a point, while the same
    // shape in quotes, "100 200", stays a text to look for.
    const std::vector<Kind> kinds = {Kind::Wait,       Kind::TapText,    Kind::TapPoint, Kind::TapText,
                                     Kind::Drag,       Kind::Drag,       Kind::Type,     Kind::Back,
                                     Kind::Background, Kind::Foreground, Kind::Shot,     Kind::Expect,
                                     Kind::WaitFor,    Kind::Notice};
    // Must stop the test on a mismatch, since the loop below indexes steps by the expected count.
    ASSERT_EQ(parsed.steps.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(parsed.steps[i].kind, kinds[i]) << parsed.steps[i].source;
    EXPECT_EQ(parsed.steps[0].line, 3);
    EXPECT_EQ(parsed.steps[0].numbers, std::vector<float>{1.5f});
    EXPECT_EQ(parsed.steps[2].numbers, (std::vector<float>{540, 960}));
    EXPECT_EQ(parsed.steps[3].text, "100 200");
    // A drag is a list of X Y pairs with the seconds last: two points make 5 numbers, three points
    // make 7.
    EXPECT_EQ(parsed.steps[4].numbers, (std::vector<float>{10, 20, 30, 40, 0.5f}));
    EXPECT_EQ(parsed.steps[5].numbers, (std::vector<float>{10, 20, 30, 40, 50, 60, 1}));
    // The text runs to the end of the line, inner space included, without needing quotes.
    EXPECT_EQ(parsed.steps[11].text, "我的 资产");
    EXPECT_EQ(parsed.steps[12].text, "充值成功！");
    EXPECT_EQ(parsed.steps.back().text, "验证码");
}

TEST(HostScriptTest, BadLinesAreRejectedWithTheirNumber) {
    // Each script is paired with its whole error message. A blank line before the bad one moves
    // the reported number to 2. A drag needs an odd count of at least five numbers: 1 2 3 4 5 6
    // fails because after three whole points no seconds are left.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"wait\n", "line 1 (wait): wait needs SECONDS"},
        {"wait -1\n", "line 1 (wait -1): wait needs SECONDS"},
        {"\nwait soon\n", "line 2 (wait soon): wait needs SECONDS"},
        {"tap\n", "line 1 (tap): tap needs a text"},
        {"wait-for\n", "line 1 (wait-for): wait-for needs a text"},
        {"notice\n", "line 1 (notice): notice needs a text"},
        {"drag 1 2 3\n", "line 1 (drag 1 2 3): drag needs X1 Y1 X2 Y2 [X3 Y3 ...] SECONDS"},
        {"drag 1 2 3 4 5 6\n", "line 1 (drag 1 2 3 4 5 6): drag needs X1 Y1 X2 Y2 [X3 Y3 ...] SECONDS"},
        {"drag 1 2 3 4 -1\n", "line 1 (drag 1 2 3 4 -1): drag needs X1 Y1 X2 Y2 [X3 Y3 ...] SECONDS"},
        {"back now\n", "line 1 (back now): back takes no arguments"},
        {"jump 3\n", "line 1 (jump 3): unknown action 'jump'"},
    };
    for (const auto& [script, error] : cases) {
        const ParsedScript parsed = parseScript(script);
        EXPECT_EQ(parsed.error, error);
        // An error leaves no steps behind, so a caller cannot play half of a bad script.
        EXPECT_TRUE(parsed.steps.empty());
    }
}

// 登录 in the middle of the scene; its taps are counted in `taps`.
engine::Label* addCountedLabel(engine::Scene& scene, int& taps) {
    engine::Label* label = engine::Label::create("登录", engine::Label::kFallbackFont, 30);
    label->setPosition(270, 480);
    scene.addChild(label);
    engine::TouchListener* listener = engine::TouchListener::create();
    // Counts the touch and returns true in one expression, as the count is at least 1 after the
    // increment. The caller's int is held by reference and must outlive any touch.
    listener->onTouchBegan = [&taps](engine::Touch*, engine::TouchEvent*) { return ++taps > 0; };
    engine::EventDispatcher::shared().addListenerForNode(listener, label);
    return label;
}

TEST(HostScriptTest, RunStopsAtTheFirstFailingLineAndNamesIt) {
    testing_support::AppDriver driver(testing_support::settingsForTest());
    engine::Scene* scene = engine::Scene::create(driver.windowSize());
    int taps = 0;
    addCountedLabel(*scene, taps);
    ASSERT_TRUE(driver.show(scene));

    const ParsedScript parsed = parseScript("expect 登录\ntap 登录\nwait 0.5\nexpect 注册\ntap 登录\n");
    ASSERT_TRUE(parsed.error.empty());
    const testing_support::Outcome run = runScript(parsed.steps, driver);
    ASSERT_FALSE(run);
    // rfind with position 0 tests for a prefix: the message has to begin with the line number, its
    // source and the failing action, and may go on after that.
    EXPECT_EQ(run.message().rfind("line 4 (expect 注册): expect \"注册\"", 0), 0u) << run.message();
    EXPECT_EQ(taps, 1);
    // The scripted half second plus two frames of 1/60 s, about 0.533 s in all. The failing expect
    // therefore gives up at once instead of waiting as tap and wait-for do.
    EXPECT_NEAR(driver.elapsed(), 0.5 + 2.0 / 60, 1e-9);

    // The parsed script is a temporary, but it lives until the end of this full expression, so its
    // steps stay valid throughout the run.
    const testing_support::Outcome typed = runScript(parseScript("type 123\n").steps, driver);
    ASSERT_FALSE(typed);
    EXPECT_NE(typed.message().find("no text-entry dialog"), std::string::npos);
}

// A slow answer: the text comes late, and a box lies over it for a while, as the service's message
// does; the script's tap and wait-for wait for it as a person would, up to their bound.
TEST(HostScriptTest, TapAndWaitForWaitForTheTextToShowUncovered) {
    testing_support::AppDriver driver(testing_support::settingsForTest());
    engine::Scene* scene = engine::Scene::create(driver.windowSize());
    int taps = 0;
    engine::Label* label = addCountedLabel(*scene, taps);
    label->setVisible(false);
    engine::Label* box = engine::Label::create("提示", engine::Label::kFallbackFont, 30);
    box->setPosition(270, 600);
    scene->addChild(box, 1);
    engine::TouchListener* overAll = engine::TouchListener::create();
    overAll->setSwallowTouches(true);
    // Returns true without looking at the touch's position, so while the box stands it claims
    // touches far from its own text too, such as those on the label.
    overAll->onTouchBegan = [](engine::Touch*, engine::TouchEvent*) { return true; };
    engine::EventDispatcher::shared().addListenerForNode(overAll, box);
    // The label appears at 2 s and the box goes 3 s later, at 5 s. The time bounds below follow
    // from these two moments.
    scene->runAction(engine::Sequence::create(
        engine::Delay::create(2), engine::Call::create([label] { label->setVisible(true); }),
        engine::Delay::create(3), engine::Call::create([box] { box->removeFromParent(); })));
    ASSERT_TRUE(driver.show(scene));

    const testing_support::Outcome waited = runScript(parseScript("wait-for 登录\n").steps, driver);
    ASSERT_TRUE(waited) << waited.message();
    // wait-for is done once the label is visible at about 2 s, although the box keeps swallowing
    // touches until 5 s.
    EXPECT_GT(driver.elapsed(), 1.9);
    EXPECT_LT(driver.elapsed(), 3.0);
    const testing_support::Outcome tapped = runScript(parseScript("tap 登录\n").steps, driver);
    ASSERT_TRUE(tapped) << tapped.message();
    // Exactly one touch reached the label: waiting for the box to go must not leave extra taps
    // behind.
    EXPECT_EQ(taps, 1);
    // The clock still counts from the start of the scene, so this is the box's removal at 5 s, not
    // a wait of 4.9 s for this tap.
    EXPECT_GT(driver.elapsed(), 4.9);

    // Taken as a difference, because the earlier runs have already moved the clock.
    const double before = driver.elapsed();
    const testing_support::Outcome never = runScript(parseScript("tap 注册\n").steps, driver);
    ASSERT_FALSE(never);
    EXPECT_EQ(never.message(), "line 1 (tap 注册): tap \"注册\": no label shows \"注册\"; on screen: 登录");
    // A text that does not come is given up after about 30 s, and the message then lists the
    // labels that are on screen.
    EXPECT_GT(driver.elapsed() - before, 29.9);
    EXPECT_LT(driver.elapsed() - before, 31.0);
}

TEST(HostScriptTest, NoticeWaitsForANoticeThatContainsItsText) {
    testing_support::AppDriver driver(testing_support::settingsForTest());
    engine::Scene* scene = engine::Scene::create(driver.windowSize());
    scene->runAction(engine::Sequence::create(engine::Delay::create(2), engine::Call::create([] {
                                                  // Posted 2 s into the scene, with a suffix the
                                                  // script's text lacks, so the match has to be by
                                                  // containment.
                                                  NoticeBoard::shared().post("验证码 624180（开发）");
                                              })));
    ASSERT_TRUE(driver.show(scene));

    const testing_support::Outcome waited = runScript(parseScript("notice 验证码 624180\n").steps, driver);
    ASSERT_TRUE(waited) << waited.message();
    EXPECT_GT(driver.elapsed(), 1.9);
    EXPECT_LT(driver.elapsed(), 3.0);

    const testing_support::Outcome never = runScript(parseScript("notice 测试卡\n").steps, driver);
    ASSERT_FALSE(never);
    // The board is shared by the whole process and may hold notices of other tests after this one;
    // looking for a part of the message allows for that.
    EXPECT_NE(never.message().find("no notice shows \"测试卡\"; notices: 验证码 624180（开发）"),
              std::string::npos)
        << never.message();
}

TEST(HostOptionsTest, FlagsAndTheirErrors) {
    const char* good[] = {"tolvar", "--size",     "720x1280",  "--data", "/tmp/d",   "--assets",
                          "a",      "--headless", "--seconds", "2.5",    "--script", "s.txt"};
    // The count includes the program's name at index 0, which is not read as a flag.
    const ParsedOptions parsed = parseOptions(12, good);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_EQ(parsed.options.windowSize, engine::Size(720, 1280));
    EXPECT_EQ(parsed.options.dataFolder, "/tmp/d");
    EXPECT_EQ(parsed.options.assetFolder, "a");
    EXPECT_TRUE(parsed.options.headless);
    EXPECT_EQ(parsed.options.seconds, 2.5);
    EXPECT_EQ(parsed.options.scriptFile, "s.txt");

    // Both ends of the size range are themselves allowed: 240 and 8192.
    const std::vector<std::vector<const char*>> edges = {
        {"tolvar", "--size", "240x240"},
        {"tolvar", "--size", "8192x8192"},
        {"tolvar", "--renderer", "auto"},
    };
    for (const auto& argv : edges) {
        // These arrays have no closing null pointer, so the parser must go by the count alone.
        const ParsedOptions accepted = parseOptions(static_cast<int>(argv.size()), argv.data());
        EXPECT_TRUE(accepted.error.empty()) << argv[2] << ": " << accepted.error;
    }

    // 239 and 8193 lie one step outside the size range, each tried with the other side valid. A
    // flag without its value, an empty value and an unknown flag are errors as well.
    const std::vector<std::vector<const char*>> bad = {
        {"tolvar", "--size", "720"},      {"tolvar", "--size", "0x100"},      {"tolvar", "--size", "10x10x"},
        {"tolvar", "--size", "10x10"},    {"tolvar", "--size", "239x960"},    {"tolvar", "--size", "540x239"},
        {"tolvar", "--size", "8193x960"}, {"tolvar", "--seconds", "-1"},      {"tolvar", "--seconds"},
        {"tolvar", "--tour", ""},         {"tolvar", "--renderer", "vulkan"}, {"tolvar", "--fly"},
    };
    for (const auto& argv : bad) {
        const ParsedOptions rejected = parseOptions(static_cast<int>(argv.size()), argv.data());
        // Two of the cases hold only a flag, so a third entry is printed only if there is one.
        EXPECT_FALSE(rejected.error.empty()) << argv[1] << " " << (argv.size() > 2 ? argv[2] : "");
    }
}

TEST(HostManifestTest, LinesGivePicturesAndBrokenOnesAreNamed) {
    const PictureManifest manifest = parsePictureManifest(
        "# name\twidth\theight\n"
        "img/a.png\t24\t12\n"
        "img/b.png\t30\t30\t8\t8\t8\t8\r\n"
        "img/c.png\twide\t30\n"
        "img/d.png\t10\t10\t6\t1\t6\t1\n"
        "img/e.png\t10\n");
    ASSERT_EQ(manifest.pictures.size(), 2u);
    EXPECT_EQ(manifest.pictures[0].name, "img/a.png");
    EXPECT_FALSE(manifest.pictures[0].nineSlice);
    EXPECT_TRUE(manifest.pictures[1].nineSlice);
    // The last column of a line that ends in \r\n; the carriage return must not spoil the number.
    EXPECT_EQ(manifest.pictures[1].bottom, 8);
    ASSERT_EQ(manifest.problems.size(), 3u);
    EXPECT_EQ(manifest.problems[0].rfind("line 4:", 0), 0u);
    // Two of the borders are 6 each, 12 together in a picture of 10.
    EXPECT_EQ(manifest.problems[1].rfind("line 5:", 0), 0u);  // borders wider than the picture
}

}  // namespace
}  // namespace host
