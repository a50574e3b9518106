/*
 * Sets, replaces and checks the password an account trades with. A check runs in a fixed order:
 * take a try, compare with the stored hash, then record the match or the failure, which decides
 * between a wrong password and a lock. The column trade_verified_at links the two halves:
 * takeTradePasswordCheck spends the mark held there, and storing a new password clears it.
 */
#include "Crypto.h"
#include "Endpoints.h"
#include "PasswordTries.h"
#include "Sessions.h"
#include "SmsCodes.h"
#include "TradePassword.h"

namespace tolvar::server {
namespace {

// Only a mistyped password is "pw_fail"; a lock and a password never set have status words of their
// own, so the app can tell them apart without reading the text.
Reply checkTradePassword(EndpointRequest& request) {
    const Account account = requireSession(request);
    if (!account.hasTradePassword()) return Reply::status("pw_unset", "请先设置交易密码");
    constexpr const char* kLocked = "交易密码错误次数过多，请15分钟后再试";
    if (!takePasswordTry(request.db, PasswordKind::Trade, account.id, request.now))
        return Reply::status("pw_locked", kLocked);
    if (verifyPassword(request.param("tradePw"), account.tradePasswordHash)) {
        passwordMatched(request.db, PasswordKind::Trade, account.id, request.now);
        return Reply::status("pw_success", "交易密码正确");
    }
    const bool locked = passwordFailed(request.db, PasswordKind::Trade, account.id, request.now);
    return locked ? Reply::status("pw_locked", kLocked) : Reply::status("pw_fail", "交易密码错误");
}

// A first trade password may be set right away; replacing one needs the SMS check of the owner.
Reply resetTradePassword(EndpointRequest& request) {
    const Account account = requireAccount(request);
    const std::string& tradePw = request.param("tradePw");
    if (!isTradePasswordForm(tradePw)) return Reply::status("reset_passwd_fail", "交易密码须为6位数字");
    const std::string hash = hashPassword(tradePw);
    WriteTransaction transaction(request.db);
    // Read again inside the transaction, because the copy from requireAccount may be out of date:
    // if another request has stored a first password since, this one counts as a replacement and
    // needs the SMS check.
    const bool replacing = findAccountById(request.db, account.id)->hasTradePassword();
    if (replacing && !hasVerifiedCode(request.db, account.mobileNo, "mod", request.now))
        return Reply::status("reset_passwd_fail", "请先完成短信验证");
    // The new password starts with no failures and no lock, and a check made with the old password
    // can't be spent after the change.
    request.db
        .prepare(
            "UPDATE accounts SET trade_password_hash = ?, trade_failures = 0, trade_locked_until = 0, "
            "trade_verified_at = 0 WHERE id = ?")
        .bindAll(hash, account.id)
        .run();
    if (replacing) consumeCode(request.db, account.mobileNo, "mod");
    transaction.commit();
    return Reply::status("reset_passwd_success", "交易密码设置成功");
}

}  // namespace

bool isTradePasswordForm(const std::string& text) {
    if (text.size() != 6) return false;
    for (const char ch : text)
        if (ch < '0' || ch > '9') return false;
    return true;
}

// Spends the mark of a recent check, so one check serves one call. Testing and clearing happen in
// a single UPDATE, so of two calls at once only one changes the row and gets true. The test for a
// value above 0 keeps a cleared mark from matching whatever the cutoff is.
bool takeTradePasswordCheck(Database& db, const Account& account, std::int64_t now) {
    db.prepare(
          "UPDATE accounts SET trade_verified_at = 0 WHERE id = ? AND trade_verified_at > 0 "
          "AND trade_verified_at >= ?")
        .bindAll(account.id, now - kTradeCheckValidSeconds)
        .run();
    return db.changes() == 1;
}

EndpointList tradePasswordEndpoints() {
    return {
        {"/user/check_trade_pw.bl",
         {"mobileNo", "userName", "tradePw"},
         {},
         checkTradePassword,
         Access::ChangesByPassword},
        {"/user/reset_trade_passwd.bl",
         {"mobileNo", "tradePw"},
         {},
         resetTradePassword,
         Access::ChangesByPassword},
    };
}

}  // namespace tolvar::server
