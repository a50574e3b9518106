#pragma once

namespace host {

class AppEntry;
struct Options;

// Exit codes of the simulator besides 0 (success) and 1 (the app or its script failed).
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNoWindow = 69;

// Runs the app as the options say: the tour, a headless run, or the window; with a script when one
// is named. Returns the process's exit code.
int runApp(const Options& options, AppEntry& entry);

}  // namespace host
