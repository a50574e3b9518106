/*
 * Answers the requests for registering, logging in, changing a password or mobile number, and
 * tying an account to an adviser or to another user's share code. The mobile number and the
 * current user name together form a session; registration, login and password reset each write a
 * new user name. Login, password change and password check all pass through checkLoginPassword, so
 * they draw on the same tries and the same lock. Steps that must stand or fall together, such as
 * storing a password and consuming its SMS code, share one WriteTransaction, and facts read before
 * it are read again inside where a concurrent request could change them.
 */
#include <algorithm>
#include <string>

#include "Accounts.h"
#include "Crypto.h"
#include "Endpoints.h"
#include "ExperienceMoney.h"
#include "PasswordTries.h"
#include "Sessions.h"
#include "SmsCodes.h"
#include "StoredText.h"

namespace tolvar::server {
namespace {

// The platform name the app sends ("android"), kept with the account.
constexpr std::size_t kClientSideCharacters = 16;

Reply checkMobileNo(EndpointRequest& request) {
    if (findAccountByMobile(request.db, request.param("mobileNo")))
        return Reply::status("mobileno_registered", "该手机号码已注册");
    return Reply::status("mobileno_unregistered", "该手机号码尚未注册");
}

// Draws candidates until one is not yet in the column, so it returns only with a free value. The
// answer holds only as long as nobody else writes: call it inside the write transaction that
// stores the value. The column name goes into the SQL as it stands and must be a literal from this
// code, not request data.
std::string uniqueValue(Database& db, const std::string& column, const std::function<std::string()>& make) {
    for (;;) {
        std::string candidate = make();
        auto taken = db.prepare("SELECT 1 FROM accounts WHERE " + column + " = ?");
        taken.bind(1, candidate);
        if (!taken.step()) return candidate;
    }
}

// The user name that, with the mobile number, makes a session; each login and registration hands out
// a new one, and the one before stops working.
std::string newSessionName(Database& db) {
    // The alphabet leaves out I, O, 0 and 1, which are easily confused. Its 32 characters drawn 10
    // times give 32^10, about 10^15 names, so a second draw is rare.
    return uniqueValue(db, "user_name",
                       [] { return "TV" + randomFrom("ABCDEFGHJKLMNPQRSTUVWXYZ23456789", 10); });
}

// Adds the account members that the replies to registration and login share. The account must be
// read after the last write, or the app gets a user name that no longer works. Without an adviser,
// inviteCode is sent as an empty string and not left out.
void addUserMembers(Reply& reply, Database& db, const Account& account) {
    std::string serviceCode;
    if (account.adviserId != 0) {
        auto adviser = db.prepare("SELECT service_code FROM advisers WHERE id = ?");
        adviser.bind(1, account.adviserId);
        if (adviser.step()) serviceCode = adviser.text(0);
    }
    auto card = db.prepare("SELECT 1 FROM cards WHERE account_id = ?");
    card.bind(1, account.id);
    const bool hasCard = card.step();
    reply.set("mobileNo", account.mobileNo)
        .set("userNm", account.userName)
        .set("userIdcardNo", account.idCardNo)
        .set("userRealName", account.realName)
        .set("inviteCode", serviceCode)
        .set("shareCode", account.shareCode)
        .set("hasTradePw", account.hasTradePassword() ? "Y" : "N")
        .set("bindBankCardYn", hasCard ? "Y" : "N");
}

Reply registUser(EndpointRequest& request) {
    const std::string& mobileNo = request.param("mobileNo");
    const std::string& password = request.param("userPw");
    if (!isMobileNumber(mobileNo)) throw Refusal("请输入正确的手机号");
    if (!isAcceptablePassword(password)) throw Refusal("请输入6-20位字母、数字和符号");
    const std::string& clientSide = request.param("clientSide");
    // An absent clientSide is accepted as empty; one that is present must fit the column's 16
    // characters.
    if (!clientSide.empty() && !isStorableText(clientSide, kClientSideCharacters))
        throw Refusal("请求参数错误");
    // Asked before the SMS code is checked, so an owner who is already registered is sent to log
    // in and not told about the code.
    if (findAccountByMobile(request.db, mobileNo))
        return Reply::status("regist_mobileno_registered", "该手机号码已注册，请直接登录");

    switch (checkCode(request.context, request.db, mobileNo, request.param("smsCode"), "reg", request.now)) {
        case CodeCheck::Matched:
            break;
        case CodeCheck::Wrong:
            return Reply::status("regist_smscode_wrong", "验证码错误，请重新输入");
        case CodeCheck::Expired:
            return Reply::status("regist_smscode_expire", "验证码已失效，请重新获取");
    }

    // Hashed before the transaction opens, so the time it takes doesn't hold up other writers.
    const std::string passwordHash = hashPassword(password);
    {
        WriteTransaction transaction(request.db);
        // The number may have been registered while the code was checked and the password hashed;
        // this second look, inside the transaction, decides.
        if (findAccountByMobile(request.db, mobileNo))
            return Reply::status("regist_mobileno_registered", "该手机号码已注册，请直接登录");
        const std::string userName = newSessionName(request.db);
        const std::string shareCode = uniqueValue(request.db, "share_code", [] { return randomDigits(6); });
        const std::int64_t accountId = insertReturningId(
            request.db,
            "INSERT INTO accounts (mobile_no, user_name, password_hash, share_code, client_side, "
            "created_at) VALUES (?, ?, ?, ?, ?, ?) RETURNING id",
            mobileNo, userName, passwordHash, shareCode, clientSide, request.now);
        // The bonus and the spent code are committed with the account row, so there is no account
        // without its bonus and no code used up by a registration that failed.
        grantExperienceMoney(request.db, accountId, kRegistrationBonusName, kRegistrationBonus, request.now);
        consumeCode(request.db, mobileNo, "reg");
        transaction.commit();
    }
    Reply reply = Reply::status("regist_success", "注册成功");
    // Read back from the database, since the user name and share code were made inside the block
    // above.
    addUserMembers(reply, request.db, *findAccountByMobile(request.db, mobileNo));
    return reply;
}

// Locked arises in two ways: no try could be taken, so the password was not compared at all, or
// this wrong password brought on the lock.
enum class LoginPasswordCheck { Accepted, Wrong, Locked };

constexpr const char* kLoginLocked = "密码错误次数过多，请15分钟后再试";

// Checks a login password with the lock-out rule; a wrong password that uses up the tries is Locked.
LoginPasswordCheck checkLoginPassword(EndpointRequest& request, const Account& account,
                                      const std::string& password) {
    // The try is taken before the comparison, so during a lock even the right password is answered
    // with Locked.
    if (!takePasswordTry(request.db, PasswordKind::Login, account.id, request.now))
        return LoginPasswordCheck::Locked;
    if (verifyPassword(password, account.passwordHash)) {
        passwordMatched(request.db, PasswordKind::Login, account.id, request.now);
        return LoginPasswordCheck::Accepted;
    }
    return passwordFailed(request.db, PasswordKind::Login, account.id, request.now)
               ? LoginPasswordCheck::Locked
               : LoginPasswordCheck::Wrong;
}

Reply login(EndpointRequest& request) {
    const auto account = findAccountByMobile(request.db, request.param("loginId"));
    // An unknown number gets the same status and text as a wrong password, so this reply doesn't
    // tell which of the two was wrong.
    if (!account) return Reply::status("login_fail", "手机号或登录密码错误");
    switch (checkLoginPassword(request, *account, request.param("userPw"))) {
        case LoginPasswordCheck::Accepted:
            break;
        case LoginPasswordCheck::Wrong:
            return Reply::status("login_fail", "手机号或登录密码错误");
        case LoginPasswordCheck::Locked:
            return Reply::status("login_fail", kLoginLocked);
    }
    {
        // newSessionName looks for a free name inside the transaction that stores it, so another
        // login can't take the same name in between.
        WriteTransaction transaction(request.db);
        request.db.prepare("UPDATE accounts SET user_name = ? WHERE id = ?")
            .bindAll(newSessionName(request.db), account->id)
            .run();
        transaction.commit();
    }
    Reply reply = Reply::status("login_success", "登录成功");
    // The copy read at the start still has the old user name, so the account is loaded again for
    // the reply.
    addUserMembers(reply, request.db, *findAccountById(request.db, account->id));
    return reply;
}

Reply resetUserPassword(EndpointRequest& request) {
    const Account account = requireAccount(request);
    const std::string& password = request.param("userPw");
    if (!isAcceptablePassword(password))
        return Reply::status("reset_passwd_fail", "请输入6-20位字母、数字和符号");
    const std::string passwordHash = hashPassword(password);
    WriteTransaction transaction(request.db);
    // The code must have been verified for purpose "mod" beforehand; this request carries no code
    // itself. The test runs in the transaction that later consumes the code, so two resets can't
    // both use one verification.
    if (!hasVerifiedCode(request.db, account.mobileNo, "mod", request.now))
        return Reply::status("reset_passwd_fail", "请先完成短信验证");
    // A new session name ends every session of the account: one the old password or a thief held
    // must not outlive the reset.
    request.db
        .prepare(
            "UPDATE accounts SET password_hash = ?, login_failures = 0, login_locked_until = 0, "
            "user_name = ? WHERE id = ?")
        .bindAll(passwordHash, newSessionName(request.db), account.id)
        .run();
    consumeCode(request.db, account.mobileNo, "mod");
    transaction.commit();
    return Reply::status("reset_passwd_success", "密码重置成功");
}

// Needs the old password in place of an SMS code, and a wrong one counts towards the login lock.
// The form of the new password is looked at only after the old one has matched, so with both at
// fault the app hears about the old one.
Reply modUserPassword(EndpointRequest& request) {
    const Account account = requireAccount(request);
    switch (checkLoginPassword(request, account, request.param("oldPw"))) {
        case LoginPasswordCheck::Accepted:
            break;
        case LoginPasswordCheck::Wrong:
            return Reply::status("pw_fail", "原登录密码错误");
        case LoginPasswordCheck::Locked:
            return Reply::status("pw_fail", kLoginLocked);
    }
    const std::string& newPassword = request.param("newPw");
    if (!isAcceptablePassword(newPassword)) return Reply::status("pw_fail", "请输入6-20位字母、数字和符号");
    request.db.prepare("UPDATE accounts SET password_hash = ? WHERE id = ?")
        .bindAll(hashPassword(newPassword), account.id)
        .run();
    return Reply::status("mod_success", "密码修改成功");
}

// Whole minutes, rounded up, until the login password takes tries again; at least one.
int loginLockMinutesLeft(Database& db, std::int64_t accountId, std::int64_t now) {
    auto lock = db.prepare("SELECT login_locked_until FROM accounts WHERE id = ?");
    lock.bind(1, accountId);
    // If the account has no row, the lock is taken to end now, which the clamp below turns into
    // one minute.
    const std::int64_t until = lock.step() ? lock.integer(0) : now;
    // Adding 59 before dividing rounds up: 61 seconds left give 120 / 60 = 2 minutes, 60 give 119
    // / 60 = 1. With 0 left the result is 59 / 60 = 0, raised to 1, so the text never asks for a
    // wait of no minutes.
    return static_cast<int>(std::clamp<std::int64_t>((until - now + 59) / 60, 1, kPasswordLockSeconds / 60));
}

Reply checkUserPassword(EndpointRequest& request) {
    const Account account = requireSession(request);
    switch (checkLoginPassword(request, account, request.param("userPw"))) {
        case LoginPasswordCheck::Accepted:
            return Reply::status("pw_success", "密码正确");
        case LoginPasswordCheck::Wrong:
            return Reply::status("pw_fail", "手机号或登录密码错误");
        case LoginPasswordCheck::Locked:
            break;
    }
    // Every refusal is "pw_fail", the one word an app of the first protocol knows; the lock and the
    // minutes it has left ride along for an app that reads them.
    const int minutes = loginLockMinutesLeft(request.db, account.id, request.now);
    Reply reply = Reply::status("pw_fail", "密码错误次数过多，请" + std::to_string(minutes) + "分钟后再试");
    reply.set("lockMinutes", std::to_string(minutes));
    return reply;
}

Reply changeBindMobile(EndpointRequest& request) {
    // The session is checked against oldMobileNo, the number the account still has at this point.
    const Account account = requireSession(request, "oldMobileNo");
    const std::string& newMobileNo = request.param("newMobileNo");
    if (!isMobileNumber(newMobileNo)) throw Refusal("请输入正确的手机号");
    WriteTransaction transaction(request.db);
    if (findAccountByMobile(request.db, newMobileNo)) throw Refusal("该手机号码已注册");
    // Both numbers must be proved: the old one with a "mod" code, which shows the owner agrees,
    // and the new one with a "reg" code, as if it were being registered. Both are consumed below,
    // together with the change.
    if (!hasVerifiedCode(request.db, account.mobileNo, "mod", request.now) ||
        !hasVerifiedCode(request.db, newMobileNo, "reg", request.now))
        throw Refusal("请先完成原手机号和新手机号的短信验证");
    request.db.prepare("UPDATE accounts SET mobile_no = ? WHERE id = ?")
        .bindAll(newMobileNo, account.id)
        .run();
    consumeCode(request.db, account.mobileNo, "mod");
    consumeCode(request.db, newMobileNo, "reg");
    transaction.commit();
    Reply reply = Reply::status("change_success", "手机号修改成功");
    reply.set("newMobileNo", newMobileNo);
    return reply;
}

// Sends both members in either case; an id of 0, or one without a row, leaves them empty.
void addAdviser(Reply& reply, Database& db, std::int64_t adviserId) {
    std::string name, phone;
    auto adviser = db.prepare("SELECT name, phone FROM advisers WHERE id = ?");
    adviser.bind(1, adviserId);
    if (adviser.step()) {
        name = adviser.text(0);
        phone = adviser.text(1);
    }
    reply.set("empNm", name).set("empPhone", phone);
}

Reply getEmpInfo(EndpointRequest& request) {
    const Account account = requireSession(request);
    Reply reply = Reply::status(account.adviserId ? "emp_found" : "emp_none", "");
    addAdviser(reply, request.db, account.adviserId);
    return reply;
}

// 0 when no adviser has the code. The query ends here, before the binding writes: on SQLite a read
// left open keeps its snapshot, and a write from an outdated snapshot fails instead of waiting.
std::int64_t adviserWithCode(Database& db, const std::string& serviceCode) {
    auto adviser = db.prepare("SELECT id FROM advisers WHERE service_code = ?");
    adviser.bind(1, serviceCode);
    return adviser.step() ? adviser.integer(0) : 0;
}

Reply bindEmpInvite(EndpointRequest& request) {
    const Account account = requireAccount(request);
    Reply reply;
    const std::int64_t adviserId = adviserWithCode(request.db, request.param("inviteCode"));
    if (adviserId == 0) {
        reply.set("errorMsg", "服务码不存在，请向店员确认");
        reply.statusWord = "emp_unknown";
        return reply;
    }
    // Binding the same adviser again passes and is answered "emp_bound", so an app may repeat the
    // request. With adviser 5 bound, a code of adviser 5 succeeds and one of adviser 7 is refused.
    if (account.adviserId != 0 && account.adviserId != adviserId) {
        reply.set("errorMsg", "您已绑定理财顾问");
        reply.statusWord = "emp_already_bound";
        return reply;
    }
    request.db.prepare("UPDATE accounts SET adviser_id = ? WHERE id = ?")
        .bindAll(adviserId, account.id)
        .run();
    reply.set("errorMsg", "");
    reply.statusWord = "emp_bound";
    addAdviser(reply, request.db, adviserId);
    return reply;
}

Reply bindShareUserInvite(EndpointRequest& request) {
    const Account account = requireAccount(request);
    const std::string& shareCode = request.param("inviteCode");
    WriteTransaction transaction(request.db);
    auto owner = request.db.prepare("SELECT id FROM accounts WHERE share_code = ?");
    owner.bind(1, shareCode);
    if (!owner.step()) throw Refusal("分享码不存在");
    const std::int64_t ownerId = owner.integer(0);
    if (ownerId == account.id) throw Refusal("不能使用自己的分享码");
    // A used code left on the account marks the share money as collected. It is read again inside
    // the transaction, because two requests at once could both have seen it empty before.
    if (!findAccountById(request.db, account.id)->usedShareCode.empty())
        throw Refusal("您已领取过分享体验金");
    // Only the number identifies the account here: an older account's number is no licence to
    // collect share money on it.
    const std::int64_t window = request.context.config().shareCodeWindowSeconds;
    // The last second of the window still counts. With a window of 600 seconds and an account
    // created at 1000, a request at 1600 passes and one at 1601 is refused with a text that says
    // 10 minutes.
    if (request.now > account.createdAt + window)
        throw Refusal("分享码须在注册后" + std::to_string(window / 60) + "分钟内填写");
    request.db.prepare("UPDATE accounts SET used_share_code = ? WHERE id = ?")
        .bindAll(shareCode, account.id)
        .run();
    // Both the new user and the owner of the code get the bonus, in the same transaction as the
    // mark, so neither grant can be kept without the other.
    grantExperienceMoney(request.db, account.id, kShareBonusName, kShareBonus, request.now);
    grantExperienceMoney(request.db, ownerId, kShareBonusName, kShareBonus, request.now);
    transaction.commit();
    return Reply::status("bind_success", "200元分享体验金已放入体验金");
}

}  // namespace

// Each entry gives the path, the parameters, those that may be left out, the handler and its kind
// of access. Entries that name no access take the default of the endpoint type, so a new handler
// that only reads has to say so.
EndpointList userEndpoints() {
    return {
        {"/user/check_mobile_no.bl", {"mobileNo"}, {}, checkMobileNo, Access::Reads},
        {"/user/regist_user.bl",
         {"mobileNo", "smsCode", "userPw"},
         {"clientSide"},
         registUser,
         Access::ChangesByPassword},
        {"/user/login.bl", {"loginId", "userPw"}, {}, login, Access::ChangesByPassword},
        {"/user/reset_user_passwd.bl",
         {"mobileNo", "userPw"},
         {},
         resetUserPassword,
         Access::ChangesByPassword},
        {"/user/mod_user_passwd.bl",
         {"mobileNo", "oldPw", "newPw"},
         {},
         modUserPassword,
         Access::ChangesByPassword},
        {"/user/check_user_passwd.bl",
         {"mobileNo", "userName", "userPw"},
         {},
         checkUserPassword,
         Access::ChangesByPassword},
        {"/user/changeBindMobile.bl", {"oldMobileNo", "userName", "newMobileNo"}, {}, changeBindMobile},
        {"/user/getEmpInfo.bl", {"mobileNo", "userName"}, {}, getEmpInfo, Access::Reads},
        {"/user/bindEmpInvite.bl", {"mobileNo", "inviteCode"}, {}, bindEmpInvite},
        {"/user/bindShareUserInvite.bl", {"mobileNo", "inviteCode"}, {}, bindShareUserInvite},
    };
}

}  // namespace tolvar::server
