#pragma once

#include <string>

namespace tolvar::server {

inline constexpr const char* kAppPackageType = "application/vnd.android.package-archive";

// The installable package of the app's latest version that the web listener serves and the version
// check points at, under a name of that version.
struct AppPackage {
    std::string path;  // on the web listener, e.g. "/download/tolvar-1.2.0.apk"
    std::string bytes;
    std::string sha256Hex;
    std::string source;  // the operator's file; empty for the generated stand-in
};

// A stand-in for development: an archive that names the version, the same bytes on every start.
AppPackage buildAppPackage(const std::string& version);
// The operator's package file (--app-package); throws std::runtime_error when it cannot be read or
// is not a zip archive, as every APK is.
AppPackage loadAppPackage(const std::string& file, const std::string& version);
// Where the package of `version` is served.
std::string appPackagePath(const std::string& version);

}  // namespace tolvar::server
