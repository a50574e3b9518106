/*
 * Brings a booted app to each account screen, in the state its picture should show. Most steps
 * push the screen directly with the value it takes and name a text of that screen; the
 * login-typing and sign-first steps go on from there with taps, typing or a network answer. Each
 * step returns the first failure it meets, and the list at the end ties the steps to page names
 * for the tour to run in order.
 */
#include "host/desktop/TextEntryDialog.h"
#include "host/desktop/tour/TourPages.h"
#include "host/desktop/tour/TourSteps.h"

namespace host::tour {
namespace {

testing_support::Outcome reachLogin(testing_support::AppDriver& driver) {
    return reachPushed(driver, tolvar::ZKID_LOGIN, engine::Value::null(), "忘记密码？");
}

// The text-entry dialog open over the login screen's mobile field, a number half typed.
testing_support::Outcome reachLoginTyping(testing_support::AppDriver& driver) {
    if (auto login = reachLogin(driver); !login) return login;
    if (auto tapped = driver.tapText("输入您的手机号"); !tapped) return tapped;
    // Needs the tap before it, which opens the dialog. The text is inserted without Enter, so the
    // dialog is still open when the picture is taken.
    if (!TextEntryDialog::shared().insert("1381234"))
        return testing_support::Outcome::failure("no dialog opened");
    driver.pumpFrames(1);
    return driver.expectText("1381234");
}

testing_support::Outcome reachRetrievePwd(testing_support::AppDriver& driver) {
    return reachPushed(driver, tolvar::ZKID_RETRIEVE_PWD, engine::Value::null(), "发送验证码");
}

testing_support::Outcome reachResetPwd(testing_support::AppDriver& driver) {
    return reachPushed(driver, tolvar::ZKID_RESET_PWD, engine::Value("13800138000"), "修改");
}

testing_support::Outcome reachSignPhone(testing_support::AppDriver& driver) {
    return reachPushed(driver, tolvar::ZKID_SIGN_PHONE, engine::Value::null(), "《Tolvar服务协议》");
}

// The code step sends its code at once; the answer's box is closed to show the countdown.
testing_support::Outcome reachSignFirst(testing_support::AppDriver& driver) {
    // The expected text contains the number passed in, so finding it also shows that the value
    // reached the screen.
    if (auto reached = reachPushed(driver, tolvar::ZKID_SIGN_FIRST, engine::Value("13800138000"),
                                   "验证码已发送到13800138000");
        !reached)
        return reached;
    if (auto answered = driver.answer(
            "/sms/send_sms_verify.bl", 200,
            R"({"code":101,"cVal":"","body":{"statusCode":"send_success","statusMessage":"验证码已发送"}})");
        !answered)
        return answered;
    // The answer needs frames to be handled and its box drawn before the box's button can be
    // tapped.
    driver.pumpFrames(2);
    if (auto closed = driver.tapText("关闭"); !closed) return closed;
    driver.pump(kSlide);
    // The number left depends on the time pumped so far, so a longer or shorter pump in the steps
    // before can change 56 and fail this check.
    return driver.expectText("（56）重试");
}

testing_support::Outcome reachSignSecond(testing_support::AppDriver& driver) {
    // Both values are given here, under keys 1 and 2, so this step opens without going through the
    // earlier sign-up screens.
    return reachPushed(driver, tolvar::ZKID_SIGN_SECOND,
                       engine::IntValueMap{{1, engine::Value("13800138000")}, {2, engine::Value("123456")}},
                       "设置登录密码");
}

testing_support::Outcome reachSignThird(testing_support::AppDriver& driver) {
    return reachPushed(driver, tolvar::ZKID_SIGN_THIRD, engine::Value::null(), "立即验证");
}

testing_support::Outcome reachSignSuccess(testing_support::AppDriver& driver) {
    return reachPushed(driver, tolvar::ZKID_SIGN_SUCCESS, engine::Value::null(), "我没有分享码>>");
}

}  // namespace

// Names must be unique, as each becomes a PNG's file name; the identifier may repeat, as with the
// two login pages.
std::vector<TourScreen> accountTourScreens() {
    return {
        {"login", tolvar::ZKID_LOGIN, "Login", reachLogin},
        {"login-typing", tolvar::ZKID_LOGIN, "Login", reachLoginTyping},
        {"retrieve-pwd", tolvar::ZKID_RETRIEVE_PWD, "RetrievePwd", reachRetrievePwd},
        {"reset-pwd", tolvar::ZKID_RESET_PWD, "ResetPwd", reachResetPwd},
        {"sign-phone", tolvar::ZKID_SIGN_PHONE, "SignPhone", reachSignPhone},
        {"sign-first", tolvar::ZKID_SIGN_FIRST, "SignFirst", reachSignFirst},
        {"sign-second", tolvar::ZKID_SIGN_SECOND, "SignSecond", reachSignSecond},
        {"sign-third", tolvar::ZKID_SIGN_THIRD, "SignThird", reachSignThird},
        {"sign-success", tolvar::ZKID_SIGN_SUCCESS, "SignSuccess", reachSignSuccess},
    };
}

}  // namespace host::tour
