/*
 * Reads accounts from the database, and checks or masks the text that goes with them. Both lookups
 * append their own WHERE to one shared SELECT and pass the statement to one reader, so they fill
 * an Account alike and differ only in the key. An account that is not found comes back as an empty
 * optional.
 */
#include "Accounts.h"

#include "Crypto.h"
#include "Settlement.h"

namespace tolvar::server {
namespace {

// readAccount reads these columns by position, so one added or moved here must change there too.
// COALESCE turns NULL into '' or 0, which the has... tests of Account rely on. The closing space
// keeps the appended WHERE apart from the table name.
constexpr const char* kAccountColumns =
    "SELECT id, mobile_no, user_name, password_hash, COALESCE(trade_password_hash, ''), COALESCE(real_name, "
    "''), "
    "COALESCE(id_card_no, ''), share_code, COALESCE(used_share_code, ''), COALESCE(adviser_id, 0), "
    "balance_cents, "
    "created_at "
    "FROM accounts ";

// Steps the statement itself, so callers bind first and leave the stepping to it.
std::optional<Account> readAccount(Statement& statement) {
    if (!statement.step()) return std::nullopt;
    Account account;
    account.id = statement.integer(0);
    account.mobileNo = statement.text(1);
    account.userName = statement.text(2);
    account.passwordHash = statement.text(3);
    account.tradePasswordHash = statement.text(4);
    account.realName = statement.text(5);
    account.idCardNo = statement.text(6);
    account.shareCode = statement.text(7);
    account.usedShareCode = statement.text(8);
    account.adviserId = statement.integer(9);
    account.balance = statement.integer(10);
    account.createdAt = statement.integer(11);
    return account;
}

}  // namespace

bool isMobileNumber(const std::string& text) {
    if (text.size() != 11 || text[0] != '1') return false;
    for (const char ch : text)
        if (ch < '0' || ch > '9') return false;
    return true;
}

std::string maskMobile(const std::string& mobileNo) {
    // The three leading and four trailing characters shown need at least seven; a shorter text
    // would make them overlap, so none of it is shown.
    if (mobileNo.size() < 7) return "****";
    return mobileNo.substr(0, 3) + "****" + mobileNo.substr(mobileNo.size() - 4);
}

bool isAcceptablePassword(const std::string& password) {
    // size() counts bytes, so two three-byte UTF-8 characters already make six.
    return password.size() >= 6 && password.size() <= 20;
}

std::optional<Account> findAccountByMobile(Database& db, const std::string& mobileNo) {
    auto statement = db.prepare(std::string(kAccountColumns) + "WHERE mobile_no = ?");
    statement.bind(1, mobileNo);
    return readAccount(statement);
}

std::optional<Account> findAccountById(Database& db, std::int64_t id) {
    auto statement = db.prepare(std::string(kAccountColumns) + "WHERE id = ?");
    statement.bind(1, id);
    return readAccount(statement);
}

}  // namespace tolvar::server
