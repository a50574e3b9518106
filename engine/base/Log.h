#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// printf-style diagnostic line; goes to stderr unless a sink is installed.
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string&)>;
// Replaces the destination of log lines (tests capture them); an empty sink restores stderr.
void setLogSink(LogSink sink);

// Writes `text` to standard output in one write, after whatever stdout still buffers, so that it
// never comes out cut by a line another thread (or stderr on the same terminal) writes meanwhile.
void printWhole(std::string_view text);

}  // namespace engine
