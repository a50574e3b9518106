#pragma once

#include <cstdint>

#include "Database.h"

namespace tolvar::server {

// Five wrong login passwords, or five wrong trade passwords, lock that password for 15 minutes.
// A try is taken before the slow hash comparison, so that parallel guesses sent to several
// instances cannot get more than five between them. Tries under way are counted apart from the
// wrong ones: a right password ends its try without a trace, however many are compared together.
enum class PasswordKind { Login, Trade };

inline constexpr int kPasswordTries = 5;
inline constexpr std::int64_t kPasswordLockSeconds = 15 * 60;
// A try under way this long was left by an instance that ended mid-comparison.
inline constexpr std::int64_t kAbandonedTrySeconds = 60;

// False while the password is locked. While the tries are all under way it waits for one of them to
// end (a few hash comparisons); throws DatabaseError when none ends within seconds.
bool takePasswordTry(Database& db, PasswordKind kind, std::int64_t accountId, std::int64_t now);
// The taken try matched: the wrong tries start over (a trade password check is then recorded at `now`).
void passwordMatched(Database& db, PasswordKind kind, std::int64_t accountId, std::int64_t now);
// The taken try failed; true when the password is locked now (this was the fifth wrong one, or one
// ending at the same time). A wrong trade password also voids an unused trade password check.
bool passwordFailed(Database& db, PasswordKind kind, std::int64_t accountId, std::int64_t now);

}  // namespace tolvar::server
