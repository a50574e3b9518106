/*
 * Exercises the login screen through the headless app, from typing a number to the screen that
 * follows. Confirming a well-formed number sends a check request, and its answer decides whether
 * the login button may send the login itself. Tests type or set the fields, look up the pending
 * request, answer it by path and then let frames pass so that the screen can react. They go on to
 * check the stored user data, the message box or toast, and which screens remain on the stack.
 */
#include <string>

#include "core/data/ZKDATA.h"
#include "core/screens/account/Login.h"
#include "core/widgets/JQEditBox.h"
#include "tests/screens/account_fixture.h"

namespace tolvar::account_testing {
namespace {

constexpr const char* kNumber = "13811112222";
constexpr const char* kMobilePlaceholder = "输入您的手机号";
constexpr const char* kPasswordPlaceholder = "输入您的登录密码";

// The invite code decides what follows the login: with "" the screen returns home without a
// further answer, with a code such as "8888" it first asks for the service person. The text is
// pasted into the JSON unescaped, so it must not contain quotes.
std::string loginSuccess(const std::string& inviteCode) {
    return R"({"statusCode":"login_success","statusMessage":"登录成功","mobileNo":"13811112222",)"
           R"("userNm":"u13811112222","userIdcardNo":"110101199001011234","inviteCode":")" +
           inviteCode +
           R"(","shareCode":"654321","hasTradePw":"Y","bindBankCardYn":"N","userRealName":"张三"})";
}

class LoginTest : public AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        // The base setup has to come first, since it boots the app that this pushes onto. A
        // current screen of another class gives null here, which the assertion turns into a clear
        // failure.
        screen = open<Login>(ZKID_LOGIN);
        ASSERT_NE(screen, nullptr);
    }

    // Types the number and answers its check.
    void enterNumber(const std::string& status) {
        // The field is found by the placeholder it shows, so this works only while the field is
        // still empty.
        fill(kMobilePlaceholder, kNumber);
        const auto check = pending("/user/check_mobile_no.bl");
        EXPECT_EQ(check.parameter("mobileNo"), kNumber);
        answer("/user/check_mobile_no.bl", statusBody(status));
    }

    void pressLogin() { tapNode(screen->getLoginButton()); }

    // Borrowed from the app's current layer and not deleted here. Tests stop using it once the
    // screen has been left for good.
    Login* screen = nullptr;
};

TEST_F(LoginTest, ChecksInOrderBeforeSending) {
    struct Case {
        const char* name;
        const char* number;
        const char* checkAnswer;  // null: no answer to the number check
        const char* password;
        const char* toast;
    };
    // One screen serves all rows, so their order matters: the row without an answer comes before
    // those that supply one, while the screen has not yet learned anything about the number.
    const Case cases[] = {
        {"empty number", "", nullptr, "", "手机号码不能为空"},
        {"malformed number", "23811112222", nullptr, "secret1", "请输入正确的手机号"},
        {"check not answered yet", kNumber, nullptr, "secret1", "该手机号码尚未注册"},
        {"unregistered number", kNumber, "mobileno_unregistered", "secret1", "该手机号码尚未注册"},
        {"empty password", kNumber, "mobileno_registered", "", "请输入正确的密码"},
        {"short password", kNumber, "mobileno_registered", "abcde", "请输入6-20位字母、数字和符号"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen->getMobileField()->setText(c.number);
        if (c.checkAnswer != nullptr) {
            // Setting the text directly bypasses the dialog, so the end of editing is signalled by
            // hand to make the check request go out.
            screen->editBoxEditingDidEnd(screen->getMobileField());
            answer("/user/check_mobile_no.bl", statusBody(c.checkAnswer));
        }
        screen->getPasswordField()->setText(c.password);
        pressLogin();
        EXPECT_TRUE(driver->hasText(c.toast))
            << "on screen: " << ::testing::PrintToString(driver->visibleTexts());
        // Nothing pending means two things: the number check was used up by its answer, and the
        // press sent no login.
        EXPECT_TRUE(driver->requests().empty());
        // Lets the toast disappear before the next row. Two neighbouring rows expect the same
        // text, so a leftover toast would let the second pass without showing its own.
        driver->pump(2.1);
    }
}

TEST_F(LoginTest, MalformedNumberIsNotChecked) {
    // Seven digits fall short of a full number, so confirming the field must not send the check.
    fill(kMobilePlaceholder, "1381111");
    EXPECT_TRUE(driver->requests().empty());
}

TEST_F(LoginTest, SuccessStoresTheUserAndReturnsToTheScreenThatAsked) {
    enterNumber("mobileno_registered");
    fill(kPasswordPlaceholder, "secret123");
    // Nine characters typed, nine stars shown; the request below still carries the plain text.
    EXPECT_EQ(screen->getPasswordField()->getDisplayedText(), "*********");
    pressLogin();
    const auto login = pending("/user/login.bl");
    EXPECT_EQ(login.parameter("loginId"), kNumber);
    EXPECT_EQ(login.parameter("userPw"), "secret123");
    answer("/user/login.bl", loginSuccess(""));
    // The button stays disabled after success, so a second press cannot send another login while
    // the screen is changing.
    EXPECT_FALSE(screen->getLoginButton()->isEnabled());
    settle();

    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_TRUE(ZKDATA::isLoginUser());
    EXPECT_EQ(ZKDATA::getMobileNo(), kNumber);
    EXPECT_EQ(ZKDATA::getUserNm(), "u13811112222");
    EXPECT_EQ(ZKDATA::getIdCardNo(), "110101199001011234");
    EXPECT_EQ(ZKDATA::getShareCode(), "654321");
    EXPECT_EQ(ZKDATA::getHasTradePw(), "Y");
    EXPECT_FALSE(ZKDATA::didBindBankCard());
    EXPECT_EQ(ZKDATA::getRealNm(), "张三");
    // The list is searched, not compared whole, so other recorded events do not disturb the test.
    const auto events = host->umengEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "p_1_0_0_login_hp"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "c_1_0_0_login_login"), events.end());
}

// The gesture lock belongs to the number: logging in brings back what this device keeps for it.
TEST_F(LoginTest, SuccessRestoresTheGestureLockKeptForThatNumber) {
    // The number is set before saving because the lock is kept per number. Logging out then clears
    // the live state, and the assertion proves it, so what appears after the login must come from
    // the saved copy.
    ZKDATA::setMobileNo(kNumber);
    ZKDATA::setUserNm("u13811112222");
    ZKDATA::setMimaOn(true);
    ZKDATA::setMimaStr("digest-of-the-pattern");
    ZKDATA::saveMimaInfo();
    ZKDATA::doLogout();
    ASSERT_FALSE(ZKDATA::isMimaOn());

    enterNumber("mobileno_registered");
    fill(kPasswordPlaceholder, "secret123");
    pressLogin();
    answer("/user/login.bl", loginSuccess(""));
    settle();
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_TRUE(ZKDATA::isMimaOn());
    EXPECT_EQ(ZKDATA::getMimaStr(), "digest-of-the-pattern");
}

TEST_F(LoginTest, InvitedUserReturnsOnlyAfterTheServicePersonIsKnown) {
    enterNumber("mobileno_registered");
    fill(kPasswordPlaceholder, "secret123");
    pressLogin();
    answer("/user/login.bl", loginSuccess("8888"));
    const auto emp = pending("/user/getEmpInfo.bl");
    EXPECT_EQ(emp.parameter("mobileNo"), kNumber);
    EXPECT_EQ(emp.parameter("userName"), "u13811112222");
    // This wait is long enough for a screen change, so still being on the login screen shows that
    // the return is held back until the second answer.
    settle();
    EXPECT_EQ(main->getCurLayerID(), ZKID_LOGIN);

    answer("/user/getEmpInfo.bl", R"({"empNm":"李经理","empPhone":"13600000000"})");
    settle();
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_EQ(ZKDATA::getServiceNm(), "李经理");
    EXPECT_EQ(ZKDATA::getServiceNum(), "13600000000");
}

TEST_F(LoginTest, RefusedLoginShowsTheServiceTextAndCanBeRetried) {
    enterNumber("mobileno_registered");
    fill(kPasswordPlaceholder, "wrong-password");
    pressLogin();
    answer("/user/login.bl", statusBody("login_fail", "密码错误"));
    EXPECT_EQ(msgBoxText(), "密码错误");
    EXPECT_TRUE(driver->hasText("关闭"));
    EXPECT_TRUE(screen->getLoginButton()->isEnabled());
    EXPECT_FALSE(ZKDATA::isLoginUser());
    tap("关闭");
    // The second press sends at once, without typing or checking again: both fields and the answer
    // to the number check survive a refusal.
    pressLogin();
    EXPECT_FALSE(pending("/user/login.bl").path.empty());
    // A status the screen does not know is only logged: no box opens and the user stays where they
    // were.
    answer("/user/login.bl", R"({"statusCode":"locked","statusMessage":"稍后再试"})");
    EXPECT_TRUE(logged("unknown server response : 稍后再试"));
    EXPECT_EQ(main->getMsgBox(), nullptr);
    EXPECT_EQ(main->getCurLayerID(), ZKID_LOGIN);
}

TEST_F(LoginTest, RegisterReplacesTheLoginScreen) {
    tap("注册");
    settle();
    EXPECT_EQ(main->getCurLayerID(), ZKID_SIGN_PHONE);
    // The stack holds the screens beneath the current one. A single entry, home, shows that the
    // login screen was replaced and not covered.
    ASSERT_EQ(main->getLayerStack().size(), 1u);
    EXPECT_EQ(main->getLayerStack()[0]->getZKID(), ZKID_HOME);
}

TEST_F(LoginTest, CancelPopsBack) {
    tap("取消");
    settle();
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
}

TEST_F(LoginTest, ForgottenPasswordComesBackToEmptyFields) {
    fill(kMobilePlaceholder, kNumber);
    answer("/user/check_mobile_no.bl", statusBody("mobileno_registered"));
    fill(kPasswordPlaceholder, "secret123");
    tap("忘记密码？");
    settle();
    EXPECT_EQ(main->getCurLayerID(), ZKID_RETRIEVE_PWD);
    const auto events = host->umengEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "c_1_0_0_login_forget"), events.end());

    tapBackArrow();
    settle();
    // Comparing the pointer shows that the same screen object came back from under the recovery
    // screen, so the empty fields were cleared on return and are not those of a new screen.
    ASSERT_EQ(main->getCurLayer(), screen);
    EXPECT_EQ(screen->getMobileField()->getText(), "");
    EXPECT_EQ(screen->getPasswordField()->getText(), "");
    EXPECT_TRUE(driver->hasText(kMobilePlaceholder));
    EXPECT_TRUE(driver->hasText(kPasswordPlaceholder));
}

}  // namespace
}  // namespace tolvar::account_testing
