/*
 * Makes up the replies that the monkey's fake service gives to the app's requests. A caller draws
 * a kind with pickKind and passes it with the request's URL to answerFor, which looks up a good
 * body by path and then signs it, signs it with the wrong key, spoils it, or drops it for an
 * error. No state is kept between calls except a constant table. Every random choice comes from
 * the Dice passed in, so the order and number of draws are part of what makes a seed replay the
 * same run.
 */
#include "MonkeyAnswers.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <map>
#include <vector>

#include "tests/support/ServiceAnswers.h"
#include "tests/support/WireSigning.h"

namespace tolvar::monkey {
namespace {

// What curl reports when the whole transfer outlasts its limit.
constexpr const char* kTimeoutError = "Timeout was reached";
constexpr const char* kConnectError = "Couldn't connect to server";
// Signs the wrong-check answers: their body is an intact one, so only the check value sets them
// apart from a success. It must stay different from the key that signedAnswer uses.
constexpr const char* kOtherKey = "not-the-service-key-0000000000";

const std::string kProducts =
    R"([{"period":"30","lRate":"6.5","mRate":"7.0","hRate":"7.5","nextDate":"2026-12-24","endDate":"2027-01-23",)"
    R"("realInvestDays":"30","hight":"100000","middle":"100000","low":"30000","pid":"P30"},)"
    R"({"period":"90","lRate":"8.0","mRate":"8.5","hRate":"9.0","nextDate":"2026-12-24","endDate":"2027-03-24",)"
    R"("realInvestDays":"90","hight":"0","middle":"100000","low":"30000","pid":"P90"}])";

const std::string kOrder =
    R"({"statusCode":"order_created","llPayPaymentInfo":{"no_order":"TV20261224101500123456","oid_partner":"p",)"
    R"("busi_partner":"b","sign_type":"MD5","notify_url":"https://api.test/payNotice.bl","acct_name":"王小明",)"
    R"("name_goods":"g","card_no":"6222020000000000","money_order":"100.00","info_order":"i","risk_item":"r",)"
    R"("sign":"s","valid_order":"30","id_type":"0","user_id":"u","dt_order":"20261224101500","id_no":"110101199001011237"}})";

// One incoming and one outgoing row, differing in type, sign, status and isRed, so a single answer
// takes a list through both values of each.
const std::string kTrades =
    R"([{"tradeType":"1","tradeTime":"2026-12-23 10:12:00","tradeAmt":"+100.00","tradeStatus":"1","isRed":"N"},)"
    R"({"tradeType":"2","tradeTime":"2026-12-22 09:00:00","tradeAmt":"-50.00","tradeStatus":"0","isRed":"Y"}])";

// A full page of movements, so that a list runs past the screen and a pull asks for the next page.
std::string fullTradePage() {
    std::string rows = "[";
    for (int i = 0; i < 10; ++i) {
        // The comma goes before each row but the first, since JSON allows none after the last.
        if (i > 0) rows += ",";
        // Starting at 10 keeps the day at two digits without padding: row 0 is the 10th with
        // +100.00 and type 1, row 1 the 11th with -101.00 and type 2, row 9 the 19th with +109.00.
        const std::string day = std::to_string(10 + i);
        rows += R"({"tradeType":")" + std::string(i % 3 == 0 ? "1" : "2") + R"(","tradeTime":"2026-12-)" +
                day + R"( 10:12:00","tradeAmt":")" + (i % 3 == 0 ? "+" : "-") + std::to_string(100 + i) +
                R"(.00","tradeStatus":"1","isRed":"N"})";
    }
    return rows + "]";
}

// A few success bodies per endpoint path, as the service writes them.
const std::map<std::string, std::vector<std::string>>& fixtures() {
    // Keys must equal what pathOf returns: leading slash, no host, no query. Each list needs at
    // least one body, because successBody draws an index below its size. The bodies include
    // refusals such as login_fail, which still arrive properly signed. Repeating a body raises its
    // odds: the trade lists give a full page half the time, and two rows or an empty list a
    // quarter each.
    static const std::map<std::string, std::vector<std::string>> table = {
        {"/checkVersion.bl",
         {R"({"statusCode":"version","latestVersion":"1.0.0","downLink":"https://web.test/app.apk"})",
          R"({"statusCode":"version","latestVersion":"9.9.9","downLink":"https://web.test/app.apk"})"}},
        {"/dyh/invest_money.bl", {kProducts, "[]"}},
        {"/dyh/leftAmt.bl", {R"({"statusCode":"success","leftAmt":"50000"})"}},
        {"/dyh/leftMult.bl", {R"({"statusCode":"success","leftMult":"3"})"}},
        {"/dyh/invest.bl", {R"({"statusCode":"invest_success","statusMessage":"投资成功"})"}},
        {"/sms/send_sms_verify.bl",
         {R"({"statusCode":"send_sms_success"})", R"({"statusCode":"send_sms_frequent"})"}},
        {"/sms/send_voice_verify.bl", {R"({"statusCode":"send_sms_success"})"}},
        {"/sms/check_sms_code.bl",
         {R"({"statusCode":"check_smscode_success"})", R"({"statusCode":"check_smscode_wrong"})"}},
        {"/user/check_mobile_no.bl",
         {R"({"statusCode":"mobileno_registered"})", R"({"statusCode":"mobileno_unregistered"})"}},
        {"/user/login.bl",
         {R"({"statusCode":"login_success","statusMessage":"登录成功","mobileNo":"13811112222",)"
          R"("userNm":"u13811112222","userIdcardNo":"110101199001011234","inviteCode":"",)"
          R"("shareCode":"654321","hasTradePw":"Y","bindBankCardYn":"N","userRealName":"张三"})",
          R"({"statusCode":"login_fail","statusMessage":"密码错误"})"}},
        {"/user/regist_user.bl",
         {R"({"statusCode":"regist_success","statusMessage":"注册成功","userNm":"u13644447777",)"
          R"("shareCode":"246810","mobileNo":"13644447777","hasTradePw":"N","bindBankCardYn":"N","inviteCode":""})"}},
        {"/user/idcard_binding.bl", {R"({"statusCode":"idcard_bind_success"})"}},
        {"/user/reset_user_passwd.bl", {R"({"statusCode":"reset_passwd_success"})"}},
        {"/user/mod_user_passwd.bl", {R"({"statusCode":"mod_success"})"}},
        {"/user/accountInfo.bl",
         {R"({"avlAmt":"1234.50","accuAmt":"88.10","investingAmt":"10000.00","yestdayIncome":"2.30",)"
          R"("recentTradeDts":"2026-12-23 10:12:00","bindBankCardYn":"Y","redAmt":"20.00",)"
          R"("recentRedDts":"2026-12-20 09:00:00"})"}},
        {"/user/userAccountAvlAmt.bl", {R"({"avlAmt":"10.00"})", R"({"avlAmt":"0.00"})"}},
        {"/user/bankCardList.bl", {R"({"bindBankCardYn":"Y"})", R"({"bindBankCardYn":"N"})"}},
        {"/user/tradeList.bl", {kTrades, "[]", fullTradePage(), fullTradePage()}},
        {"/user/accountTradeList.bl", {kTrades, "[]", fullTradePage(), fullTradePage()}},
        {"/user/getEmpInfo.bl", {R"({"statusCode":"emp_found","empNm":"李明","empPhone":"13900008801"})"}},
        {"/user/bindEmpInvite.bl",
         {R"({"statusCode":"emp_bound","errorMsg":"","empNm":"李明","empPhone":"13900008801"})"}},
        {"/money/go_recharge.bl",
         {R"({"statusCode":"card_bound","cardNo":"6222020000000000","userRealName":"王小明","bankNm":"工商银行",)"
          R"("bindBankCardYn":"Y","bankCode":"01020000"})"}},
        {"/money/query_card.bl",
         {R"({"statusCode":"card_supported","bankNm":"工商银行","bankCode":"01020000","limitAmtDay":5})"}},
        {"/money/recharge.bl", {kOrder}},
        {"/money/query_recharge.bl",
         {R"({"statusCode":"order_paid","successYn":"Y"})",
          R"({"statusCode":"order_unpaid","successYn":"N"})"}},
    };
    return table;
}

std::string pathOf(const std::string& url) {
    const std::size_t scheme = url.find("://");
    const std::size_t start = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (start == std::string::npos) return "";
    // Without a query, find gives npos; the count is then still far larger than the URL, and
    // substr stops at the end.
    return url.substr(start, url.find('?', start) - start);
}

std::string write(const rapidjson::Value& value) {
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    value.Accept(writer);
    return text.GetString();
}

// Every object in the tree, the root first.
void collectObjects(rapidjson::Value& value, std::vector<rapidjson::Value*>& out) {
    // The pointers lead into the tree itself, so they hold only until it is changed; spoil makes
    // its one change after collecting. Arrays are searched but not added, so "[]" yields nothing.
    if (value.IsObject()) {
        out.push_back(&value);
        for (auto& member : value.GetObject())
            collectObjects(member.value, out);
    } else if (value.IsArray()) {
        for (auto& item : value.GetArray())
            collectObjects(item, out);
    }
}

// A value of another JSON type than `value`.
void replaceType(rapidjson::Value& value, rapidjson::Document::AllocatorType& alloc, Dice& dice) {
    // Draws again when the type drawn is the one the value already has. A value matches just one
    // of the six cases, so the loop ends as soon as another comes up, and the type is sure to
    // change.
    for (;;) {
        switch (dice.below(6)) {
            case 0:
                if (value.IsNull()) continue;
                value.SetNull();
                return;
            case 1:
                if (value.IsNumber()) continue;
                // Gives -1000 to 999; the cast comes first so that the subtraction is done in a
                // signed type.
                value.SetInt(static_cast<int>(dice.below(2000)) - 1000);
                return;
            case 2:
                if (value.IsBool()) continue;
                value.SetBool(dice.chance(50));
                return;
            case 3:
                if (value.IsArray()) continue;
                value.SetArray();
                if (dice.chance(50)) value.PushBack(rapidjson::Value("x", alloc), alloc);
                return;
            case 4:
                if (value.IsObject()) continue;
                value.SetObject();
                return;
            default:
                if (value.IsString()) continue;
                value.SetString(dice.chance(50) ? "" : "junk", alloc);
                return;
        }
    }
}

// The document with one member dropped or retyped: a member of a random object, or the whole
// document when it holds no object with members.
void spoil(rapidjson::Document& doc, bool drop, Dice& dice) {
    std::vector<rapidjson::Value*> objects;
    collectObjects(doc, objects);
    // An object without members has nothing to drop or retype, and would leave the member draw
    // below with a range of zero.
    std::erase_if(objects, [](const rapidjson::Value* object) { return object->MemberCount() == 0; });
    if (objects.empty()) {
        // Taken for a body such as "[]", even when a drop was asked for: a missing-member answer
        // then carries a value of another type instead.
        replaceType(doc, doc.GetAllocator(), dice);
        return;
    }
    // The object is drawn before its member, so members of small objects are hit more often. The
    // recharge order has an outer object of 2 members and an inner one of 17: statusCode is picked
    // one time in 4, a given inner member one time in 34.
    rapidjson::Value& object = *objects[dice.below(objects.size())];
    auto member = object.MemberBegin() + static_cast<long>(dice.below(object.MemberCount()));
    if (drop) {
        object.EraseMember(member);
    } else {
        replaceType(member->value, doc.GetAllocator(), dice);
    }
}

// The body must be valid JSON, as the fixtures and the fallback body are, since the parsed
// document is used without a check.
std::string spoiledAnswer(const std::string& body, bool drop, Dice& dice) {
    rapidjson::Document doc;
    if (dice.chance(70)) {
        // The body's member: the envelope is signed over what was sent, so only the content is wrong.
        doc.Parse(body.c_str());
        spoil(doc, drop, dice);
        return app_testing::signedAnswer(write(doc));
    }
    // In the other 30 percent the envelope is damaged after signing and not signed again, so the
    // fault lies in the wrapping and not in the content.
    const std::string envelope = app_testing::signedAnswer(body);
    doc.Parse(envelope.c_str());
    spoil(doc, drop, dice);
    return write(doc);
}

}  // namespace

const char* kindName(AnswerKind kind) {
    switch (kind) {
        case AnswerKind::Success:
            return "success";
        case AnswerKind::FailureStatus:
            return "failure status";
        case AnswerKind::WrongCheck:
            return "wrong check value";
        case AnswerKind::MissingMember:
            return "missing member";
        case AnswerKind::OtherType:
            return "other JSON type";
        case AnswerKind::TransportError:
            return "transport error";
        case AnswerKind::NoAnswer:
            return "no answer";
    }
    // Reached only by a value outside the enumeration; with no default above, a compiler can warn
    // when a new kind lacks a name.
    return "?";
}

AnswerKind pickKind(Dice& dice) {
    // Successes dominate so that the monkey gets past the first screens.
    const std::size_t roll = dice.below(100);
    // The limits are cumulative and exclusive: a roll of 61 is a failure status, 62 a wrong check
    // value. The shares are 55, 7, 7, 9, 9, 6 and 7 percent, so widening one band narrows the next
    // unless the later limits move too.
    if (roll < 55) return AnswerKind::Success;
    if (roll < 62) return AnswerKind::FailureStatus;
    if (roll < 69) return AnswerKind::WrongCheck;
    if (roll < 78) return AnswerKind::MissingMember;
    if (roll < 87) return AnswerKind::OtherType;
    if (roll < 93) return AnswerKind::TransportError;
    return AnswerKind::NoAnswer;
}

std::string successBody(const std::string& path, Dice& dice) {
    const auto found = fixtures().find(path);
    // A path without a fixture gets a bare success and takes no draw. Giving it an entry, or
    // adding a body to a list, can therefore change what an existing seed replays.
    if (found == fixtures().end()) return R"({"statusCode":"success"})";
    return found->second[dice.below(found->second.size())];
}

MonkeyAnswer answerFor(const std::string& url, AnswerKind kind, Dice& dice) {
    // Only a success is special for addresses outside the API; the other kinds go on below and are
    // built just as for an API request.
    if (!url.starts_with(app_testing::kTestApiBase) && kind == AnswerKind::Success) {
        // A page of the web site, for the web screen.
        return {false, 200, "<html><body><p>Tolvar</p></body></html>", ""};
    }
    // Drawn ahead of the switch even for kinds that send no body. Moving it into the cases would
    // shift the later draws of a seed.
    const std::string body = successBody(pathOf(url), dice);
    switch (kind) {
        case AnswerKind::Success:
            return {false, 200, app_testing::signedAnswer(body), ""};
        case AnswerKind::FailureStatus: {
            static constexpr int kStatuses[] = {400, 403, 404, 500, 502, 503};
            const int status = kStatuses[dice.below(std::size(kStatuses))];
            // The body is empty or HTML, never JSON, so nothing in it can be read as a service
            // answer.
            return {false, status, dice.chance(50) ? "" : "<html>error</html>", ""};
        }
        case AnswerKind::WrongCheck:
            return {false, 200, wire::envelope(body, 101, kOtherKey), ""};
        case AnswerKind::MissingMember:
            return {false, 200, spoiledAnswer(body, true, dice), ""};
        case AnswerKind::OtherType:
            return {false, 200, spoiledAnswer(body, false, dice), ""};
        case AnswerKind::TransportError:
            return {true, 0, "", kConnectError};
        case AnswerKind::NoAnswer:
            // Differs from the transport error only in its text. How long the request stays open
            // before this is delivered is not decided here.
            return {true, 0, "", kTimeoutError};
    }
    return {};
}

}  // namespace tolvar::monkey
