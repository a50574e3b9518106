/*
 * Declares the account record and the lookups that fill it, with the checks on mobile numbers and
 * passwords. The record is a plain copy of a row: changing a field does not change the database.
 */
#pragma once

#include <optional>
#include <string>

#include "Database.h"
#include "Money.h"

namespace tolvar::server {

struct Account {
    std::int64_t id = 0;
    std::string mobileNo;
    std::string userName;
    std::string passwordHash;
    std::string tradePasswordHash;
    std::string realName;
    std::string idCardNo;
    std::string shareCode;
    std::string usedShareCode;
    // 0 when the column is NULL.
    std::int64_t adviserId = 0;
    Cents balance = 0;
    std::int64_t createdAt = 0;

    bool hasTradePassword() const { return !tradePasswordHash.empty(); }
    // Looks at the card number alone; realName has no say.
    bool hasIdentity() const { return !idCardNo.empty(); }
};

bool isMobileNumber(const std::string& text);
// "138****5678", for log lines.
std::string maskMobile(const std::string& mobileNo);

std::optional<Account> findAccountByMobile(Database& db, const std::string& mobileNo);
std::optional<Account> findAccountById(Database& db, std::int64_t id);

// The login password rule of the app: 6 to 20 bytes.
bool isAcceptablePassword(const std::string& password);

}  // namespace tolvar::server
