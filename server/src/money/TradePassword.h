#pragma once

#include "Accounts.h"

namespace tolvar::server {

// A purchase or withdrawal needs a trade password check of the last five minutes; each check allows
// one such operation. Call inside the operation's write transaction.
inline constexpr std::int64_t kTradeCheckValidSeconds = 300;
bool takeTradePasswordCheck(Database& db, const Account& account, std::int64_t now);

bool isTradePasswordForm(const std::string& text);

}  // namespace tolvar::server
