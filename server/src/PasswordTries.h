#pragma once

#include <cstdint>

#include "Database.h"

namespace tolvar::server {

// Five wrong login passwords, or five wrong trade passwords, lock that password for 15 minutes.
// A try is taken before the slow hash comparison, so that parallel guesses sent to several
// instances cannot get more than five between them.
enum class PasswordKind { Login, Trade };

inline constexpr int kPasswordTries = 5;
inline constexpr std::int64_t kPasswordLockSeconds = 15 * 60;

// False while the password is locked or all five tries are in use.
bool takePasswordTry(Database& db, PasswordKind kind, std::int64_t accountId, std::int64_t now);
// The taken try matched: the count starts over (a trade password check is then recorded at `now`).
void passwordMatched(Database& db, PasswordKind kind, std::int64_t accountId, std::int64_t now);
// The taken try failed; true when it was the fifth, which locks the password. A wrong trade
// password also voids an unused trade password check.
bool passwordFailed(Database& db, PasswordKind kind, std::int64_t accountId, std::int64_t now);

}  // namespace tolvar::server
