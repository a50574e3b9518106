#pragma once

#include <string>

#include "ServerContext.h"

namespace tolvar::server {

inline constexpr std::int64_t kCodeLifetimeSeconds = 300;
inline constexpr std::int64_t kResendIntervalSeconds = 60;
inline constexpr std::int64_t kVerifiedCodeUseSeconds = 600;
inline constexpr int kCodeAttempts = 5;

enum class CodeCheck { Matched, Wrong, Expired };

enum class CodeIssue {
    Issued,      // a fresh code is in `code`, replacing the previous one
    StillValid,  // sent less than a minute ago and still usable: the earlier code counts, none is sent
    TooSoon,     // sent less than a minute ago and no longer usable
};

// Issues a fresh six-digit code for the number and business type, at most one a minute.
CodeIssue issueCode(ServerContext& context, Database& db, const std::string& mobileNo,
                    const std::string& busiType, std::int64_t now, std::string& code);

// Compares a typed code with the live codes of the number (any business type, or only `busiType`
// when it is not empty). A match marks that code verified; five wrong tries void it.
CodeCheck checkCode(ServerContext& context, Database& db, const std::string& mobileNo,
                    const std::string& code, const std::string& busiType, std::int64_t now);

// True when a code of that type was verified within the last ten minutes; `consume` voids it.
bool hasVerifiedCode(Database& db, const std::string& mobileNo, const std::string& busiType,
                     std::int64_t now);
void consumeCode(Database& db, const std::string& mobileNo, const std::string& busiType);

}  // namespace tolvar::server
