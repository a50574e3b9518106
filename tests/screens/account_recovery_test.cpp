/*
 * Follows a forgotten password from the login screen through number, text-message code and new
 * password, and back to login. The number must be confirmed as registered before the code can be
 * submitted, and an accepted code replaces the recovery screen with the reset screen. Tests play
 * the server by answering each pending request by path. A second fixture opens the reset screen
 * directly, with the number as its argument, to test its checks without the steps before it.
 */
#include <string>

#include "core/data/ZKDATA.h"
#include "core/screens/account/Login.h"
#include "core/screens/account/ResetPwd.h"
#include "core/screens/account/RetrievePwd.h"
#include "core/widgets/JQEditBox.h"
#include "core/widgets/SMSPanel.h"
#include "tests/screens/account_fixture.h"

namespace tolvar::account_testing {
namespace {

constexpr const char* kNumber = "13755556666";

// Recovery as the user reaches it: the login screen over home, then "忘记密码？".
class RecoveryTest : public AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        login = open<Login>(ZKID_LOGIN);
        ASSERT_NE(login, nullptr);
        // Going through the link leaves the login screen on the stack beneath, which the test of
        // the full recovery relies on when it compares the pointer at the end.
        tap("忘记密码？");
        settle();
        retrieve = dynamic_cast<RetrievePwd*>(main->getCurLayer());
        ASSERT_NE(retrieve, nullptr);
    }

    void enterNumber(const std::string& number, const std::string& status) {
        // Taps the node itself and not its text, so it also works when the field already holds a
        // number. Some tests call this twice on one screen.
        fillField(retrieve->getMobileField(), number);
        const auto check = pending("/user/check_mobile_no.bl");
        EXPECT_EQ(check.parameter("mobileNo"), number);
        answer("/user/check_mobile_no.bl", statusBody(status));
    }

    // A registered number and a typed code, then "下一步".
    void submitCode(const std::string& code) {
        enterNumber(kNumber, "mobileno_registered");
        fillField(retrieve->getPanel()->getCodeField(), code);
        tap("下一步");
    }

    Login* login = nullptr;
    RetrievePwd* retrieve = nullptr;
};

TEST_F(RecoveryTest, UnregisteredNumberIsRefusedAtOnceAndAgainOnNext) {
    enterNumber(kNumber, "mobileno_unregistered");
    EXPECT_TRUE(driver->hasText("该手机号码尚未注册"));
    // The panel receives a number only once the server has called it registered; until then it
    // stays empty.
    EXPECT_EQ(retrieve->getPanel()->getMobileNo(), "");
    // The first toast has to be gone, and is checked to be, before the next tap. Otherwise the
    // same text could be left over from the first refusal.
    driver->pump(2.1);
    EXPECT_FALSE(driver->hasText("该手机号码尚未注册"));
    tap("下一步");
    EXPECT_TRUE(driver->hasText("该手机号码尚未注册"));
    EXPECT_TRUE(driver->requests().empty());
}

TEST_F(RecoveryTest, EveryConfirmedNumberIsChecked) {
    // Unlike the login screen, this one sends the check even for an incomplete number such as
    // "123".
    fill("输入您的手机号", "123");
    EXPECT_EQ(pending("/user/check_mobile_no.bl").parameter("mobileNo"), "123");
    answer("/user/check_mobile_no.bl", statusBody("mobileno_unregistered"));
}

TEST_F(RecoveryTest, NextChecksInOrder) {
    struct Case {
        const char* name;
        const char* number;
        const char* checkAnswer;
        const char* code;
        const char* toast;
    };
    // The rows share one screen, so the unchecked number has to come before the first row that
    // answers "registered".
    const Case cases[] = {
        {"empty number", "", nullptr, "123456", "手机号码不能为空"},
        {"malformed number", "1375555666", nullptr, "123456", "请输入正确的手机号"},
        {"number not checked", kNumber, nullptr, "123456", "该手机号码尚未注册"},
        {"empty code", kNumber, "mobileno_registered", "", "请输入短信验证码"},
        {"five digits", kNumber, "mobileno_registered", "12345", "请输入六位的短信验证码"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        retrieve->getMobileField()->setText(c.number);
        if (c.checkAnswer != nullptr) {
            // Text set directly does not end an edit, so the handler is called by hand to send the
            // check.
            retrieve->editBoxEditingDidEnd(retrieve->getMobileField());
            answer("/user/check_mobile_no.bl", statusBody(c.checkAnswer));
        }
        retrieve->getPanel()->getCodeField()->setText(c.code);
        tap("下一步");
        EXPECT_TRUE(driver->hasText(c.toast)) << ::testing::PrintToString(driver->visibleTexts());
        EXPECT_TRUE(driver->requests().empty());
        // Waits out the toast so that the next row cannot be satisfied by the previous one.
        driver->pump(2.1);
    }
}

TEST_F(RecoveryTest, WrongOrExpiredCodeShowsTheServiceText) {
    for (const char* status : {"check_smscode_wrong", "check_smscode_expire"}) {
        SCOPED_TRACE(status);
        // The second round types number and code again into fields that are already filled, which
        // shows that a refused code leaves the screen usable.
        submitCode("123456");
        answer("/sms/check_sms_code.bl", statusBody(status, "验证码错误"));
        EXPECT_EQ(msgBoxText(), "验证码错误");
        tap("关闭");
        EXPECT_EQ(main->getCurLayerID(), ZKID_RETRIEVE_PWD);
    }
}

TEST_F(RecoveryTest, CorrectCodeLeadsToANewPasswordAndBackToLogin) {
    // Gives the gesture lock a value first; otherwise finding it empty after the reset would prove
    // nothing.
    ZKDATA::setMimaOn(true);
    ZKDATA::setMimaStr("digest");
    submitCode("654321");
    const auto check = pending("/sms/check_sms_code.bl");
    EXPECT_EQ(check.parameter("mobileNo"), kNumber);
    EXPECT_EQ(check.parameter("smsCode"), "654321");
    answer("/sms/check_sms_code.bl", statusBody("check_smscode_success"));
    settle();

    auto* reset = dynamic_cast<ResetPwd*>(main->getCurLayer());
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->getMobileNo(), kNumber);
    // Replaced, not stacked: back from here is the login screen.
    ASSERT_EQ(main->getLayerStack().size(), 2u);
    EXPECT_EQ(main->getLayerStack()[1]->getZKID(), ZKID_LOGIN);

    fill("设置新的登录密码", "newSecret9");
    tap("修改");
    const auto request = pending("/user/reset_user_passwd.bl");
    EXPECT_EQ(request.parameter("mobileNo"), kNumber);
    EXPECT_EQ(request.parameter("userPw"), "newSecret9");
    answer("/user/reset_user_passwd.bl", statusBody("reset_passwd_success"));
    settle();
    // The same login object as in the setup, so the reset popped back to it and did not create
    // another.
    EXPECT_EQ(main->getCurLayer(), login);
    EXPECT_FALSE(ZKDATA::isMimaOn());
    EXPECT_EQ(ZKDATA::getMimaStr(), "");
}

TEST_F(RecoveryTest, PanelHoldsTheLastNumberConfirmedAsRegistered) {
    enterNumber(kNumber, "mobileno_registered");
    enterNumber("13700000000", "mobileno_unregistered");
    // The later, unregistered number does not overwrite the confirmed one, although the field now
    // shows it.
    EXPECT_EQ(retrieve->getPanel()->getMobileNo(), kNumber);
}

class ResetPwdTest : public AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        // The reset screen takes the number as a plain string argument, just as the recovery
        // screen hands it over.
        reset = open<ResetPwd>(ZKID_RESET_PWD, engine::Value(kNumber));
        ASSERT_NE(reset, nullptr);
    }
    ResetPwd* reset = nullptr;
};

TEST_F(ResetPwdTest, ChecksThePassword) {
    struct Case {
        const char* password;
        const char* toast;
    };
    // The lengths are 0, 5 and 21, on either side of the allowed 6 to 20, with a separate message
    // for an empty field.
    for (const Case& c : {Case{"", "密码不能为空"}, Case{"abcde", "请输入6-20位字母、数字和符号"},
                          Case{"abcdefghijklmnopqrstu", "请输入6-20位字母、数字和符号"}}) {
        SCOPED_TRACE(c.password);
        reset->getPasswordField()->setText(c.password);
        tap("修改");
        EXPECT_TRUE(driver->hasText(c.toast));
        EXPECT_TRUE(driver->requests().empty());
        driver->pump(2.1);
    }
}

TEST_F(ResetPwdTest, RefusalShowsTheServiceTextAndUnknownAnswersAreLogged) {
    // Six characters is the shortest password that passes, so this also covers the lower limit.
    reset->getPasswordField()->setText("abcdef");
    tap("修改");
    answer("/user/reset_user_passwd.bl", statusBody("reset_passwd_fail", "修改失败"));
    EXPECT_EQ(msgBoxText(), "修改失败");
    tap("关闭");
    // The password is still in the field after the refusal, so a second tap sends the request
    // again without retyping.
    tap("修改");
    answer("/user/reset_user_passwd.bl", statusBody("odd", "奇怪"));
    // An unknown status goes to the log, and the screen stays open.
    EXPECT_TRUE(logged("unknown server response : 奇怪"));
    EXPECT_EQ(main->getCurLayerID(), ZKID_RESET_PWD);
}

}  // namespace
}  // namespace tolvar::account_testing
