#include "ServerOptions.h"

#include <cstdlib>
#include <set>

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

bool parseSeconds(const std::string& text, int& seconds) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0 || value > 120) return false;
    seconds = static_cast<int>(value);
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

// The options followed by a value; a word that is none of them and no flag is a mistake.
bool takesValue(const std::string& option) {
    static const std::set<std::string> kWithValue = {
        "--data",     "--database", "--api-port",         "--web-port",        "--cert",         "--key",
        "--settings", "--web-root", "--exit-with-parent", "--latest-version",  "--app-package",  "--instance",
        "--threads",  "--listen",   "--public-api-base",  "--public-web-base", "--drain-seconds"};
    return kWithValue.count(option) != 0;
}

}  // namespace

bool parseThreadCount(const std::string& text, std::size_t& threads) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 1 || value > 256) return false;
    threads = static_cast<std::size_t>(value);
    return true;
}

std::string usage() {
    return "usage: tolvar-server --data DIR [options]\n"
           "  --data DIR              the service's folder: the SQLite file, code.key, provider.key\n"
           "  --database ADDRESS      sqlite:PATH or postgresql://USER:PASSWORD@HOST:PORT/DBNAME\n"
           "                          (default: the `database` setting, else DIR/tolvar.db)\n"
           "  --api-port N            the signed HTTPS API on 127.0.0.1 (default 8443; 0: a free port)\n"
           "  --web-port M            the plain-HTTP web site on 127.0.0.1 (default 8080; 0: a free port)\n"
           "  --cert FILE --key FILE  the API's certificate and private key (PEM)\n"
           "  --settings FILE         the settings file with signing_key (default assets/settings.conf)\n"
           "  --web-root DIR          the web site's files\n"
           "  --latest-version X.Y.Z  the version the upgrade check offers (default 1.0.0)\n"
           "  --app-package FILE      the package the upgrade check points at (default: a generated "
           "stand-in)\n"
           "  --instance NAME         this instance's name in the access log (default: host name:API port)\n"
           "  --listen ADDRESS        the address both listeners bind (default 127.0.0.1; behind a\n"
           "                          balancer on another host, this host's address)\n"
           "  --public-api-base URL   the API address handed out (payment notices), e.g. the balancer's\n"
           "                          (default https://127.0.0.1:API port)\n"
           "  --public-web-base URL   the web address handed out (logos, pages, download)\n"
           "                          (default http://127.0.0.1:web port)\n"
           "  --drain-seconds N       on SIGTERM, first answer /healthz 503 and close each answered\n"
           "                          connection for N seconds (0 to 120, default 0), then stop\n"
           "  --open-metrics          /metrics answers callers beyond loopback too\n"
           "  --threads N             threads per listener and for password checks (default: the `threads`\n"
           "                          setting, else one per CPU the process may use)\n"
           "  --reset                 empty the database and delete the keys in DIR first\n"
           "  --development           a developer's or a test's loopback run, never for real money: the\n"
           "                          test hooks (/test/sms_code, /test/advance_clock, /test/fix_clock),\n"
           "                          the simulated payment provider (web POST /llpay/pay) and the\n"
           "                          repository's signing key\n"
           "  --exit-with-parent PID  end when process PID ends\n"
           "  --help, -h              this text\n";
}

std::optional<ServerOptions> parseOptions(int argc, char** argv, std::string& error) {
    ServerOptions options;
    options.certFile = TOLVAR_DEFAULT_CERT_DIR "/server.pem";
    options.keyFile = TOLVAR_DEFAULT_CERT_DIR "/server.key";
    options.settingsFile = TOLVAR_DEFAULT_SETTINGS;
    options.shippedSettingsFile = TOLVAR_DEFAULT_SETTINGS;
    options.webRoot = TOLVAR_DEFAULT_WEB_ROOT;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            options.help = true;
            return options;
        }
        if (option == "--reset") {
            options.reset = true;
            continue;
        }
        if (option == "--development") {
            options.development = true;
            continue;
        }
        if (option == "--open-metrics") {
            options.openMetrics = true;
            continue;
        }
        if (option.rfind("-", 0) != 0) {
            error = "unexpected argument " + option;
            return std::nullopt;
        }
        if (!takesValue(option)) {
            error = "unknown option " + option;
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            error = "missing value for " + option;
            return std::nullopt;
        }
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
        } else if (option == "--app-package") {
            options.appPackage = value;
        } else if (option == "--instance") {
            options.instance = value;
        } else if (option == "--threads") {
            if (!parseThreadCount(value, options.threads)) {
                error = "bad thread count " + value;
                return std::nullopt;
            }
        } else if (option == "--listen") {
            options.listenAddress = value;
        } else if (option == "--public-api-base") {
            options.publicApiBase = value;
        } else if (option == "--public-web-base") {
            options.publicWebBase = value;
        } else if (option == "--drain-seconds") {
            if (!parseSeconds(value, options.drainSeconds)) {
                error = "bad drain time " + value + " (0 to 120 seconds)";
                return std::nullopt;
            }
        } else {
            error = "unknown option " + option;
            return std::nullopt;
        }
    }
    if (options.dataDir.empty()) {
        error = "--data DIR is required";
        return std::nullopt;
    }
    // Its hooks and its provider would let anyone who reaches the listeners make codes and money.
    if (options.development && options.listenAddress != "127.0.0.1") {
        error = "--development runs on 127.0.0.1 only";
        return std::nullopt;
    }
    return options;
}

}  // namespace tolvar::server
