#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Monkey.h"

namespace tolvar::monkey {
namespace {

// The seed and length ctest runs; TOLVAR_MONKEY_SEED and TOLVAR_MONKEY_EVENTS choose others, and
// TOLVAR_MONKEY_TRACE=1 prints every event.
constexpr std::uint64_t kDefaultSeed = 20261224;
constexpr int kDefaultEvents = 5000;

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
    std::printf("monkey seed %" PRIu64 ": %d events\n%s\n", seed, report.eventsRun, summary(report).c_str());
    EXPECT_EQ(report.problem, "");
    EXPECT_EQ(report.eventsRun, events);
}

// A failing seed is only useful if running it again does the same things.
TEST(Monkey, ASeedReplaysTheSameEvents) {
    constexpr int kEvents = 400;
    const MonkeyReport first = Monkey(7).run(kEvents);
    const MonkeyReport again = Monkey(7).run(kEvents);
    const MonkeyReport other = Monkey(8).run(kEvents);
    EXPECT_EQ(first.eventDigest, again.eventDigest);
    EXPECT_EQ(first.answersGiven, again.answersGiven);
    EXPECT_EQ(first.screensReached, again.screensReached);
    EXPECT_NE(first.eventDigest, other.eventDigest);
}

}  // namespace
}  // namespace tolvar::monkey
