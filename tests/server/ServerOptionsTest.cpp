/*
 * Builds a command line from each list of words, runs it through parseOptions and compares the
 * resulting error text, or the word accepted, with the expected one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServerOptions.h"

namespace tolvar::server {
namespace {

std::string errorFor(std::vector<std::string> words) {
    // The program name must go in before the pointers are collected, because inserting later would
    // move the strings that argv points into.
    words.insert(words.begin(), "tolvar-server");
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    std::string error;
    const auto options = parseOptions(static_cast<int>(argv.size()), argv.data(), error);
    return options ? "accepted" : error;
}

TEST(ServerOptionsTest, SaysWhatIsWrongWithTheCommandLine) {
    // Some cases could be faulted in two ways, which fixes the message that wins: in --data d
    // --bogus the unknown name is reported, not a missing value.
    const struct {
        std::vector<std::string> words;
        std::string error;
    } cases[] = {
        {{"--data", "d", "--bogus"}, "unknown option --bogus"},
        {{"--data", "d", "--bogus", "1"}, "unknown option --bogus"},
        {{"--bogus", "--data", "d"}, "unknown option --bogus"},
        {{"--data", "d", "extra"}, "unexpected argument extra"},
        {{"extra", "--data", "d"}, "unexpected argument extra"},
        {{"--data"}, "missing value for --data"},
        {{"--data", "d", "--api-port", "x"}, "bad port x"},
        {{"--development"}, "--data DIR is required"},
        {{"--data", "d", "--development", "--listen", "0.0.0.0"}, "--development runs on 127.0.0.1 only"},
        {{"--data", "d", "--expose-codes"}, "unknown option --expose-codes"},
        {{"--data", "d", "--development", "--api-port", "0", "--threads", "4"}, "accepted"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorFor(c.words), c.error) << testing::PrintToString(c.words);
}

}  // namespace
}  // namespace tolvar::server
