#pragma once

#include <optional>
#include <string>

#include "Database.h"

namespace tolvar::server {

struct Bank {
    std::string code;
    std::string name;
    std::int64_t limitWan = 0;  // single-payment limit in units of 10,000 yuan
};

struct BoundCard {
    std::string cardNo;
    Bank bank;
    std::string provinceCode, cityCode, branchName;
};

bool passesLuhn(const std::string& cardNo);
// The bank that issued a card number (by its leading digits), when the number is well formed.
std::optional<Bank> bankOfCard(Database& db, const std::string& cardNo);
std::optional<Bank> findBank(Database& db, const std::string& code);
std::optional<BoundCard> boundCard(Database& db, std::int64_t accountId);
// How many bound cards an account has (0 or 1), for a statement that reads it with other figures:
// `accountId` is what the SQL names the account by (a placeholder or a column).
inline std::string boundCardCountSql(const std::string& accountId) {
    return "SELECT COUNT(*) FROM cards AS c JOIN banks AS b ON b.code = c.bank_code WHERE c.account_id = " +
           accountId;
}
// "6222 **** **** 1234"
std::string maskCardNo(const std::string& cardNo);
std::string bankLogoUrl(const std::string& webBase, const std::string& bankCode);

}  // namespace tolvar::server
