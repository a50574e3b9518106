/*
 * Issues and checks the codes sent to a mobile number. sendCode() serves both the text and the
 * voice path, which differ only in the log line and the wording of the reply. It checks the
 * purpose, the number and whether that number is registered before it asks issueCode();
 * checkSmsCode() turns the result of checkCode() into a status word.
 */
#include "Accounts.h"
#include "Endpoints.h"
#include "SmsCodes.h"

namespace tolvar::server {
namespace {

Reply sendCode(EndpointRequest& request, bool voice) {
    const std::string& mobileNo = request.param("mobileNo");
    const std::string& busiType = request.param("busiType");
    if (busiType != "reg" && busiType != "mod") throw Refusal("请求参数错误");
    if (!isMobileNumber(mobileNo)) return Reply::status("send_sms_fail", "请输入正确的手机号");

    // The purpose "reg" needs a number without an account and "mod" one with an account; in the
    // other two cases no code is issued.
    const bool registered = findAccountByMobile(request.db, mobileNo).has_value();
    if (busiType == "reg" && registered) return Reply::status("mobile_exists", "该手机号码已注册");
    if (busiType == "mod" && !registered) return Reply::status("mobile_not_exists", "该手机号码尚未注册");

    // Passed to issueCode() to be filled in and used only in the Issued case. The log lines carry
    // the masked number, not the code.
    std::string code;
    switch (issueCode(request.context, request.db, mobileNo, busiType, request.now, code)) {
        case CodeIssue::TooSoon:
            return Reply::status("send_sms_frequent", "验证码发送过于频繁，请稍后再试");
        // Leaves the switch just as Issued does, so the caller gets the same success reply
        // although nothing new was sent.
        case CodeIssue::StillValid:
            // A screen entered again within the minute: the code already sent is the one to type.
            request.context.log().line("code for " + maskMobile(mobileNo) + " (" + busiType +
                                       ") still valid; nothing sent");
            break;
        case CodeIssue::Issued:
            request.context.metrics().countSmsCodeIssued();
            if (request.context.config().development)
                request.context.outbox().deliver(mobileNo, busiType, code);
            request.context.log().line(std::string(voice ? "voice" : "sms") + " code sent to " +
                                       maskMobile(mobileNo) + " (" + busiType + ")");
            break;
    }
    return Reply::status("send_sms_success", voice ? "语音验证码将通过电话告知您，请注意接听"
                                                   : "验证码已发送至" + maskMobile(mobileNo));
}

Reply checkSmsCode(EndpointRequest& request) {
    switch (checkCode(request.context, request.db, request.param("mobileNo"), request.param("smsCode"), "",
                      request.now)) {
        case CodeCheck::Matched:
            return Reply::status("check_smscode_success", "验证成功");
        case CodeCheck::Wrong:
            return Reply::status("check_smscode_wrong", "验证码错误，请重新输入");
        // Shares the return below the switch, which also gives the function a reply when no case
        // matches.
        case CodeCheck::Expired:
            break;
    }
    return Reply::status("check_smscode_expire", "验证码已失效，请重新获取");
}

}  // namespace

EndpointList smsEndpoints() {
    return {
        {"/sms/send_sms_verify.bl", {"mobileNo", "busiType"}, {}, [](auto& r) { return sendCode(r, false); }},
        {"/sms/send_voice_verify.bl",
         {"mobileNo", "busiType"},
         {},
         [](auto& r) { return sendCode(r, true); }},
        {"/sms/check_sms_code.bl", {"mobileNo", "smsCode"}, {}, checkSmsCode},
    };
}

}  // namespace tolvar::server
