/*
 * Finds the account behind a request and throws Refusal when there is none, so handlers hold a
 * real account after the call.
 */
#include "Sessions.h"

#include "Crypto.h"
#include "Settlement.h"

namespace tolvar::server {

Account requireAccount(EndpointRequest& request, const std::string& mobileParam) {
    auto account = findAccountByMobile(request.db, request.param(mobileParam));
    if (!account) throw Refusal("该手机号码尚未注册");
    return *account;
}

Account requireSession(EndpointRequest& request, const std::string& mobileParam, bool* settled) {
    auto account = findAccountByMobile(request.db, request.param(mobileParam));
    if (!account || !constantTimeEquals(account->userName, request.param("userName")))
        throw Refusal("登录状态已失效，请重新登录");
    const bool paid = settleDueItems(request.db, account->id, request.now, request.context.dueTimes(),
                                     request.context.clock().turnsBack());
    // Settlement may have changed the stored account, so the copy read above is replaced before a
    // handler relies on its balance.
    if (paid) account = findAccountById(request.db, account->id);
    if (settled) *settled = paid;
    return *account;
}

}  // namespace tolvar::server
