#pragma once

#include <string>

#include <rapidjson/document.h>

namespace tolvar::server {

inline constexpr int kCodeSuccess = 101;
inline constexpr int kCodeRefused = 102;

// What an endpoint answers: the envelope code and the body document.
struct Reply {
    int code = kCodeSuccess;
    rapidjson::Document body{rapidjson::kObjectType};
    std::string statusWord;  // for the request log only

    // Adds a string member; the strings are copied into the document.
    Reply& set(const char* name, const std::string& value);
    Reply& set(const char* name, int value);
    rapidjson::Document::AllocatorType& allocator() { return body.GetAllocator(); }

    static Reply status(const std::string& statusCode, const std::string& statusMessage);
    static Reply refused(const std::string& errorMsg);
    static Reply array();
};

// {"code":N,"cVal":"...","body":...} with cVal over the body's check text, so the app's recomputation
// from the parsed body gives the same value.
std::string writeEnvelope(const Reply& reply, const std::string& signingKey);

}  // namespace tolvar::server
