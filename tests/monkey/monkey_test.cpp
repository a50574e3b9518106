/*
 * Drives the app with pseudo-random input from a numbered seed and checks the report that comes
 * back. The first test runs the app's own screens for a length the environment can change, and
 * expects no problem. The next two swap in deliberately broken home screens through a layer
 * factory and expect the run to name what is wrong. The last compares digests of repeated runs,
 * because the seed printed for a failure has to be enough to reproduce it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Monkey.h"
#include "core/app/ZKLayer.h"
#include "core/net/ZKEndpoints.h"
#include "engine/event/Event.h"

namespace tolvar::monkey {
namespace {

// The seed and length ctest runs; TOLVAR_MONKEY_SEED and TOLVAR_MONKEY_EVENTS choose others, and
// TOLVAR_MONKEY_TRACE=1 prints every event.
constexpr std::uint64_t kDefaultSeed = 20261224;
constexpr int kDefaultEvents = 5000;

// Unset and empty variables both give the fallback. Base 0 lets the text choose its own notation:
// "16" and "0x10" both read as sixteen, while "010" reads as eight.
std::uint64_t numberFromEnvironment(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text == nullptr || *text == '\0' ? fallback : std::strtoull(text, nullptr, 0);
}

std::string summary(const MonkeyReport& report) {
    std::string text = "screens reached:";
    for (const int id : report.screensReached)
        text += " " + std::to_string(id);
    text += "\nanswers:";
    for (const auto& [kind, count] : report.answersGiven)
        text += " " + kind + " " + std::to_string(count) + ",";
    return text;
}

TEST(Monkey, SurvivesTheSeededRun) {
    const std::uint64_t seed = numberFromEnvironment("TOLVAR_MONKEY_SEED", kDefaultSeed);
    const int events = static_cast<int>(numberFromEnvironment("TOLVAR_MONKEY_EVENTS", kDefaultEvents));
    Monkey monkey(seed, numberFromEnvironment("TOLVAR_MONKEY_TRACE", 0) != 0);
    const MonkeyReport report = monkey.run(events);
    // Printed before the checks, so the log of a failed run already holds the seed and the answers
    // given.
    std::printf("monkey seed %" PRIu64 ": %d events\n%s\n", seed, report.eventsRun, summary(report).c_str());
    EXPECT_EQ(report.problem, "");
    EXPECT_EQ(report.eventsRun, events);
}

// A home screen whose request's answer forgets to take the spinner down.
class SpinnerLeftUp : public ZKLayer {
  public:
    static SpinnerLeftUp* createZK(const engine::Value& arg) { return createScreen<SpinnerLeftUp>(arg); }
    ZKID getZKID() override { return ZKID_HOME; }
    void layerLoadStarted(const engine::Value& arg) override {
        ZKLayer::layerLoadStarted(arg);
        sendFastHttp({{kBaseUrlKey, PATH_INVEST_MONEY}});
    }
    // The empty override keeps the base class's back handling from running on this screen.
    void layerBackPressed() override {}
    void httpReceived(engine::CustomEvent* ev) override {
        ev->stopPropagation();
        dropRequestListener();
    }
};

// A home screen that never runs the load hook of the screen base.
class NeverLoaded : public ZKLayer {
  public:
    static NeverLoaded* createZK(const engine::Value& arg) { return createScreen<NeverLoaded>(arg); }
    ZKID getZKID() override { return ZKID_HOME; }
    void layerLoadStarted(const engine::Value&) override {}
};

// Serves one screen class for home and null for every other id, so the run cannot leave the broken
// screen for a real one.
template <class Home>
ZKMain::LayerFactory onlyHome() {
    return [](ZKID id, const engine::Value& arg) -> ZKLayer* {
        return id == ZKID_HOME ? Home::createZK(arg) : nullptr;
    };
}

TEST(Monkey, ReportsASpinnerLeftUpWithItsSeedAndEvent) {
    const MonkeyReport report = Monkey(3, false, onlyHome<SpinnerLeftUp>()).run(3000);
    // A count below the requested 3000 shows that the run stopped at the problem instead of
    // carrying on to the end.
    EXPECT_LT(report.eventsRun, 3000);
    EXPECT_THAT(report.problem, ::testing::HasSubstr("waiting spinner has been up for"));
    // The event in the message must equal the count in the report: a run that stopped at 120 has
    // to say "event 120 of 3000".
    EXPECT_THAT(report.problem,
                ::testing::HasSubstr("seed 3, event " + std::to_string(report.eventsRun) + " of 3000"));
}

TEST(Monkey, ReportsAScreenOnDisplayThatWasNeverLoaded) {
    const MonkeyReport report = Monkey(3, false, onlyHome<NeverLoaded>()).run(100);
    EXPECT_THAT(report.problem, ::testing::HasSubstr("screen 13 is on display but was never loaded"));
}

// A failing seed is only useful if running it again does the same things.
TEST(Monkey, ASeedReplaysTheSameEvents) {
    constexpr int kEvents = 400;
    const MonkeyReport first = Monkey(7).run(kEvents);
    const MonkeyReport again = Monkey(7).run(kEvents);
    // Without a second seed, a digest that ignored the events and stayed constant would pass the
    // equalities below.
    const MonkeyReport other = Monkey(8).run(kEvents);
    EXPECT_EQ(first.eventDigest, again.eventDigest);
    EXPECT_EQ(first.answersGiven, again.answersGiven);
    EXPECT_EQ(first.screensReached, again.screensReached);
    EXPECT_NE(first.eventDigest, other.eventDigest);
}

}  // namespace
}  // namespace tolvar::monkey
