/*
 * Turns the command line into one run of the app, whose result becomes the exit code; a parse
 * error or a help request ends with the usage text instead.
 */
#include <cstdio>

#include "host/desktop/AppEntry.h"
#include "host/desktop/AppRun.h"
#include "host/desktop/Options.h"

int main(int argc, char** argv) {
    const host::ParsedOptions parsed = host::parseOptions(argc, argv);
    // Checked before help, so a bad command line fails even when it asks for help.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tolvar: %s\n%s", parsed.error.c_str(), host::usageText());
        return host::kExitUsage;
    }
    if (parsed.options.help) {
        std::printf("%s", host::usageText());
        return 0;
    }
    const std::unique_ptr<host::AppEntry> entry = host::makeAppEntry();
    return host::runApp(parsed.options, *entry);
}
