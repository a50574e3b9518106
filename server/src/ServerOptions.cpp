/*
 * Turns the command line into a ServerOptions. Defaults are set first, then arguments are read
 * from left to right, so a repeated option keeps its last value. Three flags stand alone, and the
 * other options take the next argument as their value. The first problem ends the parse with a
 * message in error, and a missing data folder is checked at the end.
 */
#include "ServerOptions.h"

#include <cstdlib>

namespace tolvar::server {
namespace {

// Writes port only on success. Both 0 and 65535 are accepted.
bool parsePort(const std::string& text, int& port) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The end pointer shows whether the whole text was consumed, so "80x" fails. A number too
    // large for long comes back as the limit of long, which the range check refuses.
    if (text.empty() || *end != '\0' || value < 0 || value > 65535) return false;
    port = static_cast<int>(value);
    return true;
}

// Works like parsePort but accepts 2 to 4194304, so 0, which means no parent in ServerOptions,
// cannot be given explicitly.
bool parsePid(const std::string& text, int& pid) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value <= 1 || value > 4194304) return false;
    pid = static_cast<int>(value);
    return true;
}

}  // namespace

std::string usage() {
    return "usage: tolvar-server --data DIR [--database sqlite:PATH|postgresql://...]\n"
           "                     [--api-port N] [--web-port M] [--cert FILE --key FILE]\n"
           "                     [--settings FILE] [--web-root DIR] [--latest-version X.Y.Z]\n"
           "                     [--reset] [--expose-codes] [--development]\n"
           "                     [--exit-with-parent PID]\n";
}

std::optional<ServerOptions> parseOptions(int argc, char** argv, std::string& error) {
    ServerOptions options;
    options.certFile = TOLVAR_DEFAULT_CERT_DIR "/server.pem";
    options.keyFile = TOLVAR_DEFAULT_CERT_DIR "/server.key";
    options.settingsFile = TOLVAR_DEFAULT_SETTINGS;
    // Keeps the default even when --settings changes settingsFile, so both paths remain known.
    options.shippedSettingsFile = TOLVAR_DEFAULT_SETTINGS;
    options.webRoot = TOLVAR_DEFAULT_WEB_ROOT;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Flags are handled before the check for a value, or one at the end of the line would be
        // reported as missing its value.
        if (option == "--reset") {
            options.reset = true;
            continue;
        }
        if (option == "--expose-codes") {
            options.exposeCodes = true;
            continue;
        }
        if (option == "--development") {
            options.development = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = "missing value for " + option;
            return std::nullopt;
        }
        // The next argument is taken as it is, even with leading dashes: "--data --reset" makes
        // "--reset" the folder.
        const std::string value = argv[++i];
        if (option == "--data") {
            options.dataDir = value;
        } else if (option == "--database") {
            options.database = value;
        } else if (option == "--api-port" || option == "--web-port") {
            if (!parsePort(value, option == "--api-port" ? options.apiPort : options.webPort)) {
                error = "bad port " + value;
                return std::nullopt;
            }
        } else if (option == "--cert") {
            options.certFile = value;
        } else if (option == "--key") {
            options.keyFile = value;
        } else if (option == "--settings") {
            options.settingsFile = value;
        } else if (option == "--web-root") {
            options.webRoot = value;
        } else if (option == "--exit-with-parent") {
            int pid = 0;
            if (!parsePid(value, pid)) {
                error = "bad process id " + value;
                return std::nullopt;
            }
            options.parentPid = pid;
        } else if (option == "--latest-version") {
            options.latestVersion = value;
        } else {
            error = "unknown option " + option;
            return std::nullopt;
        }
    }
    // An empty value given with --data ends here too.
    if (options.dataDir.empty()) {
        error = "--data DIR is required";
        return std::nullopt;
    }
    return options;
}

}  // namespace tolvar::server
