/*
 * Looks a status word up in a fixed set by exact, case-sensitive match; an empty or unlisted word
 * gives false.
 */
#include "core/net/IdentityAnswers.h"

#include <set>

namespace tolvar::answer {

bool isIdentityRefusal(const std::string& status) {
    // Static, so the set is built once, on the first call.
    static const std::set<std::string> words = {
        "relnm_is_error",  "idcard_bind_fail", "idcard_user_is_bind", "idcard_is_error",
        "idcard_is_minor", "idcard_is_bind",   "idcard_more_limit",
    };
    return words.count(status) != 0;
}

}  // namespace tolvar::answer
