/*
 * Binds a real name and an identity card number to an account, and later checks a number typed
 * again against the bound one. bindIdCard() looks at the account's state first, then at the limit,
 * then at the submitted data. Refusals of the submitted data go through refuse(), which records an
 * attempt that attemptsToday() counts on the next request.
 */
#include <ctime>

#include "Accounts.h"
#include "BusinessClock.h"
#include "Endpoints.h"
#include "IdCardNumber.h"
#include "Sessions.h"

namespace tolvar::server {
namespace {

constexpr int kDailyIdentityAttempts = 5;

Reply refuse(EndpointRequest& request, const Account& account, const std::string& status,
             const std::string& message) {
    request.db.prepare("INSERT INTO identity_attempts (account_id, at) VALUES (?, ?)")
        .bindAll(account.id, request.now)
        .run();
    return Reply::status(status, message);
}

// Each query's statement ends before anything is written: on SQLite an open read keeps the snapshot
// it started with, and a write from an outdated snapshot fails at once instead of waiting its turn.
std::int64_t attemptsToday(EndpointRequest& request, const Account& account) {
    // The window is the last 86400 seconds, not the calendar day: an attempt made at 10:00 stops
    // counting at 10:00 the next day.
    auto attempts =
        request.db.prepare("SELECT COUNT(*) FROM identity_attempts WHERE account_id = ? AND at > ?");
    attempts.bindAll(account.id, request.now - 86400);
    return attempts.step() ? attempts.integer(0) : 0;
}

bool isBoundToAnAccount(EndpointRequest& request, const std::string& idCardNo) {
    auto holder = request.db.prepare("SELECT id FROM accounts WHERE id_card_no = ?");
    holder.bind(1, idCardNo);
    return holder.step();
}

Reply bindIdCard(EndpointRequest& request) {
    const Account account = requireAccount(request);
    if (account.hasIdentity()) return Reply::status("idcard_user_is_bind", "您已完成身份认证");

    if (attemptsToday(request, account) >= kDailyIdentityAttempts)
        return Reply::status("idcard_more_limit", "今日认证次数已用完，请明天再试");

    const std::string& name = request.param("relNm");
    std::string idCardNo = request.param("idCardNo");
    // Puts the final check character in the one form that is stored, because the lookup below and
    // the comparison in checkUserIdCardNo() match exactly.
    if (!idCardNo.empty() && idCardNo.back() == 'x') idCardNo.back() = 'X';
    if (!isAcceptableRealName(name))
        return refuse(request, account, "relnm_is_error", "请输入正确的真实姓名");
    const auto birth = validIdCardBirthDate(idCardNo);
    if (!birth) return refuse(request, account, "idcard_is_error", "身份证号码有误，请重新输入");
    if (!hasKnownRegion(idCardNo)) return refuse(request, account, "idcard_bind_fail", "身份信息核验未通过");

    const auto now = static_cast<std::time_t>(request.now);
    // tm counts years from 1900 and months from 0, hence the offsets below.
    std::tm today{};
    localtime_r(&now, &today);
    if (!isAdultOn(*birth, today.tm_year + 1900, today.tm_mon + 1, today.tm_mday))
        return refuse(request, account, "idcard_is_minor", "未满18周岁不能进行投资理财");

    WriteTransaction transaction(request.db);
    // Looked up inside the transaction so that this check and the update below belong to one unit.
    if (isBoundToAnAccount(request, idCardNo)) {
        Reply refusal = refuse(request, account, "idcard_is_bind", "该身份证已被其他账户绑定");
        // The refusal is committed too, so that the attempt refuse() has just inserted is kept and
        // counts toward the limit.
        transaction.commit();
        return refusal;
    }
    request.db
        .prepare("UPDATE accounts SET real_name = ?, id_card_no = ? WHERE id = ? AND id_card_no IS NULL")
        .bindAll(name, idCardNo, account.id)
        .run();
    // The account was read before the transaction, so another request may have bound it since. The
    // IS NULL condition then leaves the row alone and changes() is 0.
    const bool bound = request.db.changes() == 1;
    transaction.commit();
    if (!bound) return Reply::status("idcard_user_is_bind", "您已完成身份认证");
    return Reply::status("idcard_bind_success", "身份认证成功");
}

Reply checkUserIdCardNo(EndpointRequest& request) {
    const Account account = requireSession(request);
    std::string idCardNo = request.param("idCardNo");
    if (!idCardNo.empty() && idCardNo.back() == 'x') idCardNo.back() = 'X';
    if (!account.hasIdentity() || idCardNo != account.idCardNo)
        return Reply::status("id_fail", "身份证号码与实名认证信息不符");
    return Reply::status("id_success", "验证成功");
}

}  // namespace

EndpointList identityEndpoints() {
    return {
        {"/user/idcard_binding.bl", {"mobileNo", "relNm", "idCardNo"}, {}, bindIdCard},
        {"/user/check_user_idCardNo.bl", {"mobileNo", "userName", "idCardNo"}, {}, checkUserIdCardNo},
    };
}

}  // namespace tolvar::server
