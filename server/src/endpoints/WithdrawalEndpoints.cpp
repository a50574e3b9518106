/*
 * Serves the withdrawal form, the cities of a chosen province and the withdrawal itself. Each
 * handler first requires a session; a refusal is a normal Reply whose errorMsg is filled, while
 * success sends it empty. The withdrawal checks its text input first, then does the remaining
 * checks and all its writes in one transaction, so balance, movements and card details change
 * together or not at all.
 */
#include "Accounts.h"
#include "Banks.h"
#include "Endpoints.h"
#include "JsonRows.h"
#include "Sessions.h"
#include "Settlement.h"
#include "StoredText.h"
#include "TradePassword.h"

namespace tolvar::server {
namespace {

// In cents, so 1.00 yuan, charged on top of the amount withdrawn.
constexpr Cents kWithdrawalFee = 100;
// As long as the app's branch field takes.
constexpr std::size_t kBranchCharacters = 18;

Reply withErrorMsg(const std::string& statusWord, const std::string& message) {
    Reply reply;
    reply.statusWord = statusWord;
    reply.set("errorMsg", message);
    return reply;
}

// The table name only picks one of two fixed statements and does not become part of the SQL; a
// name other than "provinces" means cities. An unknown code gives an empty string, which queryCity
// uses as its test that a province exists.
std::string nameOf(Database& db, const std::string& table, const std::string& code) {
    auto row = db.prepare(table == "provinces" ? "SELECT name FROM provinces WHERE code = ?"
                                               : "SELECT name FROM cities WHERE code = ?");
    row.bind(1, code);
    return row.step() ? row.text(0) : std::string();
}

// The statement must select the name first and the code second. No rows give an empty array, so
// the member is present either way.
void appendPlaces(Reply& reply, const char* member, Statement& rows) {
    rapidjson::Value list(rapidjson::kArrayType);
    while (rows.step())
        list.PushBack(makeObject(reply, {{"name", rows.text(0)}, {"code", rows.text(1)}}), reply.allocator());
    reply.body.AddMember(rapidjson::Value(member, reply.allocator()), list, reply.allocator());
}

Reply goWithdrawals(EndpointRequest& request) {
    const Account account = requireSession(request);
    const auto card = boundCard(request.db, account.id);
    if (!card) return withErrorMsg("card_none", "请先绑定银行卡");
    Reply reply;
    reply.statusWord = "withdraw_ready";
    reply.set("errorMsg", "")
        .set("cardNo", card->cardNo)
        .set("cardName", card->bank.name)
        .set("avlAmt", formatCents(account.balance))
        .set("provinceNm", nameOf(request.db, "provinces", card->provinceCode))
        .set("cityNm", nameOf(request.db, "cities", card->cityCode))
        .set("hasOpenBankInfo", card->branchName.empty() ? "N" : "Y")
        .set("cardOpenBandName", card->branchName)
        .set("wdCounterFee", formatCents(kWithdrawalFee))
        .set("bankCode", card->bank.code);
    auto provinces = request.db.prepare("SELECT name, code FROM provinces ORDER BY seq");
    appendPlaces(reply, "allProvince", provinces);
    return reply;
}

Reply queryCity(EndpointRequest& request) {
    requireSession(request);
    const std::string& province = request.param("privateCd");
    // Tells an unknown province from one that has no cities, which would get an empty list.
    if (nameOf(request.db, "provinces", province).empty())
        return withErrorMsg("province_unknown", "所在省份有误");
    Reply reply;
    reply.statusWord = "cities";
    reply.set("errorMsg", "");
    auto cities = request.db.prepare("SELECT name, code FROM cities WHERE province_code = ? ORDER BY seq");
    cities.bind(1, province);
    appendPlaces(reply, "cityList", cities);
    return reply;
}

Reply withdraw(EndpointRequest& request) {
    const Account account = requireSession(request);
    // The minimum is 100 cents: 1.00 yuan passes, 0.99 is refused. Text that does not parse is
    // caught first, before the amount is dereferenced.
    const auto amount = parseYuan(request.param("moneyOrder"));
    if (!amount || *amount < 100) return withErrorMsg("withdraw_refused", "请输入正确的提现金额");
    const std::string& branch = request.param("openBankNm");
    if (!isStorableText(branch, kBranchCharacters))
        return withErrorMsg("withdraw_refused", "请输入您的开户行");
    const std::string& cityCode = request.param("cityCode");

    // Opened after the checks that need no stored data. The reads below belong to the same
    // transaction as the writes, so the balance that is checked is the one that is reduced; a
    // return before the commit stores nothing.
    WriteTransaction transaction(request.db);
    const auto card = boundCard(request.db, account.id);
    // The request must name the card bound now, which refuses a form filled in before the card was
    // changed.
    if (!card || card->cardNo != request.param("cardNo"))
        return withErrorMsg("withdraw_refused", "提现只能转入已绑定的银行卡");
    auto city = request.db.prepare("SELECT province_code FROM cities WHERE code = ?");
    city.bind(1, cityCode);
    if (!city.step()) return withErrorMsg("withdraw_refused", "请选择开户行所在地");
    // The province comes from the city's own row, not from the request, so the stored pair cannot
    // disagree.
    const std::string provinceCode = city.text(0);
    // Read again because the session's copy was fetched before the transaction and its balance may
    // be out of date.
    const Account current = *findAccountById(request.db, account.id);
    // The fee must be covered too: with a balance of 10000 cents, 9900 passes and 9901 is refused.
    if (*amount + kWithdrawalFee > current.balance)
        return withErrorMsg("withdraw_refused", "提现金额大于您的账户余额");
    // Last of the checks, so a request refused for its card, city or balance does not get as far
    // as taking the password check.
    if (!takeTradePasswordCheck(request.db, current, request.now))
        return withErrorMsg("withdraw_refused", "请先验证交易密码");

    // The money leaves the balance at once, although the movement below is still pending:
    // withdrawing 50.00 yuan takes 5100 cents.
    request.db.prepare("UPDATE accounts SET balance_cents = balance_cents - ? WHERE id = ?")
        .bindAll(*amount + kWithdrawalFee, account.id)
        .run();
    request.db
        .prepare(
            "INSERT INTO movements (account_id, kind, title, cash_cents, trade_cents, status, settle_at, "
            "created_at) VALUES (?, 'T', '提现', ?, ?, ?, ?, ?)")
        .bindAll(account.id, -*amount, -*amount, std::string(kPendingStatus),
                 request.now + kWithdrawalDelaySeconds, request.now)
        .run();
    // The fee gets a row of its own, without a status or settle time. The two rows add up to the
    // debit: -5000 and -100 make -5100.
    request.db
        .prepare(
            "INSERT INTO movements (account_id, kind, title, cash_cents, trade_cents, created_at) "
            "VALUES (?, 'F', '提现手续费', ?, ?, ?)")
        .bindAll(account.id, -kWithdrawalFee, -kWithdrawalFee, request.now)
        .run();
    // Kept with the card so that goWithdrawals can show the branch and place the next time.
    request.db
        .prepare("UPDATE cards SET province_code = ?, city_code = ?, branch_name = ? WHERE account_id = ?")
        .bindAll(provinceCode, cityCode, branch, account.id)
        .run();
    // Committed before the reply is built, so acceptance is reported only for a stored withdrawal.
    transaction.commit();

    Reply reply;
    reply.statusWord = "withdraw_accepted";
    // moneyOrder repeats the amount asked for, without the fee.
    reply.set("errorMsg", "")
        .set("bankNm", card->bank.name)
        .set("cardNo", card->cardNo)
        .set("moneyOrder", formatCents(*amount));
    return reply;
}

}  // namespace

// The two lookups are marked Access::Reads; withdraw changes data, so it must not be and keeps the
// default.
EndpointList withdrawalEndpoints() {
    return {
        {"/money/go_withdrawals.bl", {"mobileNo", "userName"}, {}, goWithdrawals, Access::Reads},
        {"/money/query_city.bl", {"mobileNo", "userName", "privateCd"}, {}, queryCity, Access::Reads},
        {"/money/withdrawals.bl",
         {"mobileNo", "userName", "cardNo", "openBankNm", "moneyOrder", "tradePw", "cityCode"},
         {},
         withdraw},
    };
}

}  // namespace tolvar::server
