/*
 * Issues, checks and uses up SMS codes, with one row per number and business type in sms_codes.
 * issueCode writes the row, checkCode stamps verified_at on a match or raises failures,
 * hasVerifiedCode looks for a recent stamp and consumeCode deletes the row. The table holds a
 * keyed hash, so the plain code leaves through issueCode's output parameter.
 */
#include "SmsCodes.h"

#include <vector>

#include "Crypto.h"

namespace tolvar::server {
namespace {

// Number and type go into the hash, so the same digits hash differently for another number or
// type.
std::string codeHash(const ServerContext& context, const std::string& mobileNo, const std::string& busiType,
                     const std::string& code) {
    return hmacSha256Hex(context.codeKey(), mobileNo + "/" + busiType + "/" + code);
}

}  // namespace

CodeIssue issueCode(ServerContext& context, Database& db, const std::string& mobileNo,
                    const std::string& busiType, std::int64_t now, std::string& code) {
    WriteTransaction transaction(db);
    {
        auto previous = db.prepare(
            "SELECT sent_at, CASE WHEN expires_at > ? AND failures < ? THEN 1 ELSE 0 END FROM sms_codes "
            "WHERE mobile_no = ? AND busi_type = ?");
        previous.bindAll(now, kCodeAttempts, mobileNo, busiType);
        // After a code sent at 1000, a call at 1059 is refused and one at 1060 issues anew.
        // Returning here rolls the transaction back and leaves `code` untouched.
        if (previous.step() && now - previous.integer(0) < kResendIntervalSeconds)
            return previous.integer(1) != 0 ? CodeIssue::StillValid : CodeIssue::TooSoon;
    }
    code = randomDigits(6);
    // A replaced row starts over: failures and verified_at return to 0, so an earlier verification
    // no longer counts.
    db.prepare(
          "INSERT INTO sms_codes (mobile_no, busi_type, code_hash, sent_at, expires_at) VALUES (?, ?, ?, ?, "
          "?) "
          "ON CONFLICT (mobile_no, busi_type) DO UPDATE SET code_hash = excluded.code_hash, "
          "sent_at = excluded.sent_at, expires_at = excluded.expires_at, failures = 0, verified_at = 0")
        .bindAll(mobileNo, busiType, codeHash(context, mobileNo, busiType, code), now,
                 now + kCodeLifetimeSeconds)
        .run();
    transaction.commit();
    return CodeIssue::Issued;
}

CodeCheck checkCode(ServerContext& context, Database& db, const std::string& mobileNo,
                    const std::string& code, const std::string& busiType, std::int64_t now) {
    WriteTransaction transaction(db);
    std::vector<std::pair<std::string, std::string>> live;  // busi_type, code_hash
    {
        auto rows = db.prepare(
            "SELECT busi_type, code_hash FROM sms_codes WHERE mobile_no = ? AND expires_at > ? "
            "AND failures < ? AND (?4 = '' OR busi_type = ?4)");
        // The expiry is exclusive: a code sent at 1000 is live at 1299 and gone at 1300.
        rows.bindAll(mobileNo, now, kCodeAttempts, busiType);
        while (rows.step())
            live.emplace_back(rows.text(0), rows.text(1));
    }
    if (live.empty()) return CodeCheck::Expired;
    for (const auto& [type, hash] : live) {
        if (constantTimeEquals(hash, codeHash(context, mobileNo, type, code))) {
            db.prepare("UPDATE sms_codes SET verified_at = ? WHERE mobile_no = ? AND busi_type = ?")
                .bindAll(now, mobileNo, type)
                .run();
            transaction.commit();
            return CodeCheck::Matched;
        }
    }
    // Without a type, one wrong try counts against each unexpired code of the number.
    db.prepare(
          "UPDATE sms_codes SET failures = failures + 1 WHERE mobile_no = ? AND expires_at > ? "
          "AND (?3 = '' OR busi_type = ?3)")
        .bindAll(mobileNo, now, busiType)
        .run();
    // Committed although the code was wrong, as a rollback would lose the count.
    transaction.commit();
    return CodeCheck::Wrong;
}

bool hasVerifiedCode(Database& db, const std::string& mobileNo, const std::string& busiType,
                     std::int64_t now) {
    // Zero means not verified. Without the "> 0" test, a clock at 100 would give a bound of -500,
    // which 0 passes.
    auto row = db.prepare(
        "SELECT 1 FROM sms_codes WHERE mobile_no = ? AND busi_type = ? AND verified_at > 0 AND verified_at "
        ">= ?");
    row.bindAll(mobileNo, busiType, now - kVerifiedCodeUseSeconds);
    return row.step();
}

// Opens no transaction of its own, so it takes part in one the caller holds.
void consumeCode(Database& db, const std::string& mobileNo, const std::string& busiType) {
    db.prepare("DELETE FROM sms_codes WHERE mobile_no = ? AND busi_type = ?")
        .bindAll(mobileNo, busiType)
        .run();
}

}  // namespace tolvar::server
