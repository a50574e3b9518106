#pragma once

#include <functional>
#include <string>

namespace engine {

// printf-style diagnostic line; goes to stderr unless a sink is installed.
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string&)>;
// Replaces the destination of log lines (tests capture them); an empty sink restores stderr.
void setLogSink(LogSink sink);

}  // namespace engine
