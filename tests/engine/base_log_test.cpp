#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "tests/support/OneTerminal.h"

namespace engine {
namespace {

// A line that says who wrote it and is long enough (past stdio's 8 KiB helper buffer) to come out
// in pieces if it were written in more than one go.
std::string lineOf(char writer, int index) {
    return std::string(1, writer) + std::to_string(index) + ":" + std::string(10000, writer);
}

TEST(LogTest, LinesFromManyThreadsOnBothStreamsComeOutWhole) {
    constexpr int kLines = 40;
    const std::string writers = "abcdef";
    testing_support::OneTerminal terminal;
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < writers.size(); ++t) {
        const char writer = writers[t];
        threads.emplace_back([writer, onStdout = t % 2 == 0] {
            for (int i = 0; i < kLines; ++i) {
                if (onStdout) {
                    printWhole(lineOf(writer, i) + "\n");
                } else {
                    logLine("%s", lineOf(writer, i).c_str());
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    const std::string written = terminal.text();

    std::istringstream lines(written);
    std::vector<int> seen(writers.size(), 0);
    for (std::string line; std::getline(lines, line);) {
        ASSERT_FALSE(line.empty());
        const std::size_t writer = writers.find(line[0]);
        ASSERT_NE(writer, std::string::npos) << line.substr(0, 40);
        // Each writer's lines in its own order, none cut or joined with another's.
        EXPECT_TRUE(line == lineOf(line[0], seen[writer])) << line.substr(0, 40);
        ++seen[writer];
    }
    for (const int count : seen)
        EXPECT_EQ(count, kLines);
}

}  // namespace
}  // namespace engine
