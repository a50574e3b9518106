#pragma once

#include <string>

namespace tolvar::server {

// The installable package of the app's latest version that the web listener serves and the version
// check points at: an archive named after the version, the same bytes on every start.
struct AppPackage {
    std::string path;  // on the web listener, e.g. "/download/tolvar-1.2.0.apk"
    std::string bytes;
    std::string sha256Hex;
};

AppPackage buildAppPackage(const std::string& version);
// Where the package of `version` is served.
std::string appPackagePath(const std::string& version);

}  // namespace tolvar::server
