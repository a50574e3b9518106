#pragma once

#include <string>

#include "core/app/AppSettings.h"
#include "tests/support/WireSigning.h"

namespace tolvar::app_testing {

inline constexpr const char* kTestApiBase = "https://api.test";
inline constexpr const char* kTestWebBase = "http://web.test";
inline constexpr const char* kTestSigningKey = "Tk7pQ2wX9mZ4rL8vN3bY6cH1dF5gJ0";
inline constexpr const char* kTestHotline = "400-1234567";

// The settings the app gets in tests: the test service's addresses, signing key and hotline.
inline AppSettings testSettings() {
    return AppSettings::fromText(std::string("api_base = ") + kTestApiBase + "\nweb_base = " + kTestWebBase +
                                 "\nsigning_key = " + kTestSigningKey + "\nhotline = " + kTestHotline + "\n");
}

// An answer envelope signed as the service signs it, by the tests' own signer (not the app's).
inline std::string signedAnswer(const std::string& body, int code = 101) {
    return wire::envelope(body, code, kTestSigningKey);
}

}  // namespace tolvar::app_testing
