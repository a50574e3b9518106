#pragma once

#include <rapidjson/document.h>

#include <string>

#include "core/app/AppSettings.h"
#include "core/net/CheckText.h"
#include "core/net/RequestSigning.h"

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

// An answer envelope with the check value the service computes over the body's check text.
inline std::string signedAnswer(const std::string& body, int code = 101) {
    rapidjson::Document parsed;
    parsed.Parse(body.c_str());
    const std::string cVal = answerCheckValue(writeCheckText(parsed), kTestSigningKey);
    return R"({"code":)" + std::to_string(code) + R"(,"cVal":")" + cVal + R"(","body":)" + body + "}";
}

}  // namespace tolvar::app_testing
