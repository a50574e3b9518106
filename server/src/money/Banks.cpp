/*
 * Checks card numbers, finds the bank that a number or an account's card belongs to, and formats
 * both for display. The bank queries select code, name and limit in that order, so that one reader
 * serves them all. No match comes back as an empty optional.
 */
#include "Banks.h"

namespace tolvar::server {
namespace {

// `first` is the column where the three bank columns begin, which lets a join put others before
// them.
Bank readBank(const Statement& row, int first) {
    return Bank{row.text(first), row.text(first + 1), row.integer(first + 2)};
}

}  // namespace

bool passesLuhn(const std::string& cardNo) {
    if (cardNo.size() < 15 || cardNo.size() > 19) return false;
    int sum = 0;
    bool doubleIt = false;
    for (auto it = cardNo.rbegin(); it != cardNo.rend(); ++it) {
        if (*it < '0' || *it > '9') return false;
        int digit = *it - '0';
        // Every second digit from the right is doubled, and 9 is taken off a two-digit result: 8
        // becomes 16, then 7, the same as 1 + 6.
        if (doubleIt) digit = digit * 2 > 9 ? digit * 2 - 9 : digit * 2;
        sum += digit;
        doubleIt = !doubleIt;
    }
    return sum % 10 == 0;
}

std::optional<Bank> bankOfCard(Database& db, const std::string& cardNo) {
    if (!passesLuhn(cardNo)) return std::nullopt;
    // The longest matching prefix wins: with 622 and 62220 both stored, a card starting 62220 gets
    // the bank of the latter.
    auto row = db.prepare(
        "SELECT b.code, b.name, b.limit_wan FROM bank_bins AS n JOIN banks AS b ON b.code = "
        "n.bank_code "
        "WHERE substr(?, 1, length(n.prefix)) = n.prefix ORDER BY length(n.prefix) DESC LIMIT 1");
    row.bind(1, cardNo);
    if (!row.step()) return std::nullopt;
    return readBank(row, 0);
}

std::optional<Bank> findBank(Database& db, const std::string& code) {
    auto row = db.prepare("SELECT code, name, limit_wan FROM banks WHERE code = ?");
    row.bind(1, code);
    if (!row.step()) return std::nullopt;
    return readBank(row, 0);
}

std::optional<BoundCard> boundCard(Database& db, std::int64_t accountId) {
    auto row = db.prepare(
        "SELECT c.card_no, c.province_code, c.city_code, c.branch_name, b.code, b.name, b.limit_wan "
        "FROM cards AS c JOIN banks AS b ON b.code = c.bank_code WHERE c.account_id = ?");
    row.bind(1, accountId);
    if (!row.step()) return std::nullopt;
    // The bank's columns start at 4, after the card's own four; keep both in step with the SELECT.
    return BoundCard{row.text(0), readBank(row, 4), row.text(1), row.text(2), row.text(3)};
}

std::string maskCardNo(const std::string& cardNo) {
    if (cardNo.size() < 8) return cardNo;
    // The masked middle has a fixed width, so it does not tell the number's length.
    return cardNo.substr(0, 4) + " **** **** " + cardNo.substr(cardNo.size() - 4);
}

std::string bankLogoUrl(const std::string& webBase, const std::string& bankCode) {
    return webBase + "/img/bank/" + bankCode + ".png";
}

}  // namespace tolvar::server
