/*
 * Plays a table of user journeys with the registration code, each step paired with the status the
 * service must answer. One loop takes the journeys in turn, each on a mobile number of its own,
 * reads the latest code before each step and builds the request from the kind of step. Waiting
 * moves the service's business clock instead of sleeping, so the limits of one and five minutes
 * are tested without delay.
 */
#include <vector>

#include "ServerFixture.h"

namespace tolvar::testing {
namespace {

using SmsCodeLifecycleTest = ServerFixture;

// What a user does with the registration code of one number.
enum class Step {
    Ask,       // "获取验证码"
    TypeCode,  // the code last sent to the handset
    TypeWrong,
    Register,  // registration with the code last sent
    WaitMinute,
    WaitFiveMinutes,
};

struct Journey {
    const char* name;
    std::vector<std::pair<Step, const char*>> steps;  // each with the status the service answers
};

const std::pair<Step, const char*> kAsk = {Step::Ask, "send_sms_success"};
const std::pair<Step, const char*> kWrong = {Step::TypeWrong, "check_smscode_wrong"};
// A waiting step sends nothing, so its status is never compared.
const std::pair<Step, const char*> kWaitMinute = {Step::WaitMinute, ""};

// Wrong tries belong to the code, not to the request for it: three, a repeated request and two
// more make five and void it. After a re-issue four wrong tries leave the new code usable, which a
// count carried over would not.
const Journey kJourneys[] = {
    {"used for a registration, it is gone",
     {kAsk,
      {Step::TypeCode, "check_smscode_success"},
      {Step::Register, "regist_success"},
      {Step::TypeCode, "check_smscode_expire"}}},
    {"expired after five minutes",
     {kAsk,
      {Step::WaitFiveMinutes, ""},
      {Step::TypeCode, "check_smscode_expire"},
      {Step::Register, "regist_smscode_expire"}}},
    {"voided by five wrong tries",
     {kAsk, kWrong, kWrong, kWrong, kWrong, kWrong, {Step::TypeCode, "check_smscode_expire"}}},
    {"asked again within the minute: the same code, its tries still counted",
     {kAsk, kWrong, kWrong, kWrong, kAsk, kWrong, kWrong, {Step::TypeCode, "check_smscode_expire"}}},
    {"asked again within the minute of a voided code",
     {kAsk, kWrong, kWrong, kWrong, kWrong, kWrong, {Step::Ask, "send_sms_frequent"}}},
    {"re-issued after it was voided: usable, with five fresh tries",
     {kAsk,
      kWrong,
      kWrong,
      kWrong,
      kWrong,
      kWrong,
      kWaitMinute,
      kAsk,
      kWrong,
      kWrong,
      kWrong,
      kWrong,
      {Step::TypeCode, "check_smscode_success"},
      {Step::Register, "regist_success"}}},
};

// Six digits sure to differ from the code: 000000, or 111111 if the code happens to be 000000.
std::string wrongCode(const std::string& code) {
    return code == "000000" ? "111111" : "000000";
}

TEST_F(SmsCodeLifecycleTest, TheRegistrationCodeAsUsersMeetIt) {
    for (const Journey& journey : kJourneys) {
        SCOPED_TRACE(journey.name);
        const std::string mobile = freshMobile();
        int index = 0;
        for (const auto& [step, expected] : journey.steps) {
            SCOPED_TRACE("step " + std::to_string(++index));
            // Read anew at each step, as a re-issue can replace the code. Before the first request
            // none has been sent, and Ask does not use it.
            const std::string code = latestSmsCode(client(), mobile, "reg");
            ParamMap params;
            switch (step) {
                case Step::Ask:
                    params = {
                        {"baseUrl", "/sms/send_sms_verify.bl"}, {"mobileNo", mobile}, {"busiType", "reg"}};
                    break;
                case Step::TypeCode:
                case Step::TypeWrong:
                    params = {{"baseUrl", "/sms/check_sms_code.bl"},
                              {"mobileNo", mobile},
                              {"smsCode", step == Step::TypeCode ? code : wrongCode(code)}};
                    break;
                case Step::Register:
                    params = {{"baseUrl", "/user/regist_user.bl"},
                              {"mobileNo", mobile},
                              {"smsCode", code},
                              {"userPw", "secret123"},
                              {"clientSide", "android"}};
                    break;
                case Step::WaitMinute:
                case Step::WaitFiveMinutes:
                    // One second past the limit, 61 or 301. The continue goes on to the next step,
                    // past the request below.
                    advanceBusinessClock(client(), step == Step::WaitMinute ? 61 : 301);
                    continue;
            }
            EXPECT_EQ(client().get(params).text("statusCode"), expected);
        }
    }
}

}  // namespace
}  // namespace tolvar::testing
