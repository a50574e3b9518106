/*
 * Covers registration from the phone number to the welcome bonus, one screen per step. The steps
 * are number, code, password, identity and success, and each hands over to the next once its
 * request is answered favourably. The flow fixture chains helpers that each run the earlier steps
 * first and return the screen they reach, or null if another one is showing. Tests then check what
 * was sent, how refusals are shown, which screens stay on the stack, and what is passed to home at
 * the end.
 */
#include <string>

#include "core/data/ZKDATA.h"
#include "core/screens/account/SignFirst.h"
#include "core/screens/account/SignPhone.h"
#include "core/screens/account/SignSecond.h"
#include "core/screens/account/SignSuccess.h"
#include "core/screens/account/SignThird.h"
#include "core/widgets/JQEditBox.h"
#include "core/widgets/SMSPanel.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "tests/screens/account_fixture.h"

namespace tolvar::account_testing {
namespace {

constexpr const char* kNumber = "13644447777";

// Lists the screens beneath the current one, bottom first; the screen on display is not included.
// With the login open over home, the result is just home.
std::vector<ZKID> stackIds(ZKMain* main) {
    std::vector<ZKID> ids;
    for (const auto& layer : main->getLayerStack())
        ids.push_back(layer->getZKID());
    return ids;
}

// The number inside must equal kNumber, since tests compare the stored user with it after the
// account is created.
std::string registered() {
    return R"({"statusCode":"regist_success","statusMessage":"注册成功","userNm":"u13644447777",)"
           R"("shareCode":"246810","mobileNo":"13644447777","hasTradePw":"N","bindBankCardYn":"N","inviteCode":""})";
}

class SignPhoneTest : public AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        // Opened over home without an argument; the later steps of the flow start from this same
        // screen.
        screen = open<SignPhone>(ZKID_SIGN_PHONE);
        ASSERT_NE(screen, nullptr);
    }
    void pressRegister() { tapNode(screen->getRegisterButton()); }
    SignPhone* screen = nullptr;
};

TEST_F(SignPhoneTest, AgreementMustBeTicked) {
    screen->getMobileField()->setText(kNumber);
    // The box starts ticked, so the first tap removes the tick and the second, further down,
    // restores it.
    tapNode(screen->getAgreeBox());
    EXPECT_FALSE(screen->isAgreed());
    pressRegister();
    EXPECT_EQ(msgBoxText(), "请同意Tolvar条款");
    // Nothing may be sent before the user agrees, not even the number check.
    EXPECT_TRUE(driver->requests().empty());
    tap("关闭");

    tapNode(screen->getAgreeBox());
    EXPECT_TRUE(screen->isAgreed());
    pressRegister();
    EXPECT_EQ(pending("/user/check_mobile_no.bl").parameter("mobileNo"), kNumber);
    answer("/user/check_mobile_no.bl", statusBody("mobileno_unregistered"));
    settle();
    EXPECT_EQ(main->getCurLayerID(), ZKID_SIGN_FIRST);
    // The code step sent this request as soon as it opened. It is answered here so that it does
    // not stay pending at the end of the test.
    answer("/sms/send_sms_verify.bl", statusBody("send_success"));
}

TEST_F(SignPhoneTest, MalformedNumberShowsTheFieldsMessage) {
    for (const char* number : {"", "1364444777"}) {
        screen->getMobileField()->setText(number);
        pressRegister();
        // The first character decides which text is expected: the empty string ends at once and
        // gives the "empty" message, while the ten-digit number gives the "malformed" one.
        EXPECT_TRUE(driver->hasText(*number ? "请输入正确的手机号" : "手机号码不能为空"));
        EXPECT_TRUE(driver->requests().empty());
        driver->pump(2.1);
    }
}

TEST_F(SignPhoneTest, RegisteredNumberOffersTheLogin) {
    fill("输入您的手机号", kNumber);
    pressRegister();
    answer("/user/check_mobile_no.bl", statusBody("mobileno_registered"));
    EXPECT_EQ(msgBoxText(), "此号码已经注册，请直接登录");
    tap("取消");
    settle();
    EXPECT_EQ(main->getCurLayerID(), ZKID_SIGN_PHONE);

    // Cancelling keeps the typed number, so the button can send the same check again straight
    // away.
    pressRegister();
    answer("/user/check_mobile_no.bl", statusBody("mobileno_registered"));
    tap("直接登录");
    settle();
    EXPECT_EQ(main->getCurLayerID(), ZKID_LOGIN);
    // The login takes the place of the registration screen, so going back from it leads home.
    EXPECT_EQ(stackIds(main), std::vector<ZKID>{ZKID_HOME});
}

TEST_F(SignPhoneTest, AgreementLinkOpensTheAgreementPage) {
    tap("《Tolvar服务协议》");
    settle();
    ASSERT_EQ(main->getCurLayerID(), ZKID_WEB);
    // The fixture records each screen the layer factory is asked for, so the last entry is the web
    // page just opened. Its argument is a map with number keys, holding the title under 11 and the
    // address under 1.
    const auto& page = opened.back().arg.asIntKeyMap();
    EXPECT_EQ(page.at(11).asString(), "Tolvar服务协议");
    EXPECT_EQ(page.at(1).asString(), std::string(kTestWebBase) + "/agreement/regist.html");
}

TEST_F(SignPhoneTest, LoginReplacesTheScreen) {
    tap("登录");
    settle();
    EXPECT_EQ(main->getCurLayerID(), ZKID_LOGIN);
    EXPECT_EQ(stackIds(main), std::vector<ZKID>{ZKID_HOME});
}

// The flow from a free number to the home screen, through every step's request and answer.
class RegistrationFlowTest : public SignPhoneTest {
  protected:
    // Stops with the request for the text message still pending, so a caller can inspect it or
    // answer it. Returns null when the code step is not the screen on display.
    SignFirst* toCodeStep() {
        fill("输入您的手机号", kNumber);
        pressRegister();
        answer("/user/check_mobile_no.bl", statusBody("mobileno_unregistered"));
        settle();
        return dynamic_cast<SignFirst*>(main->getCurLayer());
    }

    SignSecond* toPasswordStep() {
        // Each helper runs the one before it and passes a null on, so a flow that breaks early
        // shows up in the caller's assertion and not as a crash.
        SignFirst* first = toCodeStep();
        if (first == nullptr) return nullptr;
        // The answer opens a message box, which has to be closed before the code field beneath it
        // can be tapped.
        answer("/sms/send_sms_verify.bl", statusBody("send_success", "验证码已发送"));
        tap("关闭");
        fillField(first->getPanel()->getCodeField(), "135790");
        tap("提交");
        answer("/sms/check_sms_code.bl", statusBody("check_smscode_success"));
        settle();
        return dynamic_cast<SignSecond*>(main->getCurLayer());
    }

    SignThird* toIdentityStep() {
        SignSecond* second = toPasswordStep();
        if (second == nullptr) return nullptr;
        fill("请输入您的登录密码", "pass1234");
        tap("下一步");
        // This answer also logs the user in, so every test that starts at the identity step has a
        // stored number and user name.
        answer("/user/regist_user.bl", registered());
        settle();
        return dynamic_cast<SignThird*>(main->getCurLayer());
    }

    // Runs the whole flow. The eighteen-character identity number ends in X, a valid last
    // character, so this path covers that form as well.
    SignSuccess* toSuccess() {
        SignThird* third = toIdentityStep();
        if (third == nullptr) return nullptr;
        fill("请输入您的真实姓名", "张小明");
        fill("请输入二代身份证号，18位数字", "11010119900101123X");
        tap("立即验证");
        answer("/user/idcard_binding.bl", statusBody("idcard_bind_success"));
        settle();
        return dynamic_cast<SignSuccess*>(main->getCurLayer());
    }
};

TEST_F(RegistrationFlowTest, CodeStepSendsTheCodeAtOnce) {
    SignFirst* first = toCodeStep();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(stackIds(main), (std::vector<ZKID>{ZKID_HOME, ZKID_SIGN_PHONE}));
    const auto sms = pending("/sms/send_sms_verify.bl");
    EXPECT_EQ(sms.parameter("mobileNo"), kNumber);
    EXPECT_EQ(sms.parameter("busiType"), "reg");
    EXPECT_TRUE(driver->hasText(std::string("验证码已发送到") + kNumber));
    EXPECT_TRUE(SMSPanel::s_isSound);
    // The button is disabled while a code has just been sent, so a second one cannot be requested
    // at once.
    EXPECT_FALSE(first->getPanel()->getSendButton()->isEnabled());
    // The code went out, so the voice offer is not on the screen.
    EXPECT_FALSE(driver->hasText("没有收到短信？"));
    EXPECT_TRUE(driver->hasText("请致电 400-1234567"));

    // A failed send also shows the server's text; the request is the same one that opening the
    // screen sent.
    answer("/sms/send_sms_verify.bl", statusBody("send_fail", "发送太频繁"));
    EXPECT_EQ(msgBoxText(), "发送太频繁");
}

TEST_F(RegistrationFlowTest, CodeStepWithoutANumberOffersTheVoiceCode) {
    // An empty number gives the screen nothing to send to, so no request goes out and the button
    // keeps its plain title.
    auto* first = open<SignFirst>(ZKID_SIGN_FIRST, engine::Value(""));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(driver->requests().empty());
    EXPECT_TRUE(driver->hasText("没有收到短信？"));
    EXPECT_EQ(first->getPanel()->getSendButton()->getTitleText(), "发送验证码");
}

TEST_F(RegistrationFlowTest, CodeStepChecksTheCodeAndReportsRefusals) {
    SignFirst* first = toCodeStep();
    ASSERT_NE(first, nullptr);
    // The pending send has to be answered first, because the loops below expect no request at all
    // after a rejected code.
    answer("/sms/send_sms_verify.bl", statusBody("send_success", "已发送"));
    tap("关闭");
    struct Case {
        const char* code;
        const char* toast;
    };
    // An empty code and one of five digits are refused on the device, each with its own text,
    // before the server is asked.
    for (const Case& c : {Case{"", "请输入短信验证码"}, Case{"13579", "请输入六位的短信验证码"}}) {
        first->getPanel()->getCodeField()->setText(c.code);
        tap("提交");
        EXPECT_TRUE(driver->hasText(c.toast)) << c.code;
        EXPECT_TRUE(driver->requests().empty());
        driver->pump(2.1);
    }
    for (const char* status : {"check_smscode_wrong", "check_smscode_expire"}) {
        // The code is typed afresh for each status, and the screen must still be the code step
        // after both refusals.
        fillField(first->getPanel()->getCodeField(), "135790");
        tap("提交");
        answer("/sms/check_sms_code.bl", statusBody(status, "验证码不对"));
        EXPECT_EQ(msgBoxText(), "验证码不对");
        tap("关闭");
        EXPECT_EQ(main->getCurLayerID(), ZKID_SIGN_FIRST);
    }
}

TEST_F(RegistrationFlowTest, PasswordStepGetsNumberAndCode) {
    SignSecond* second = toPasswordStep();
    ASSERT_NE(second, nullptr);
    // The password step needs both values because the account request sends number and code again
    // together with the password.
    EXPECT_EQ(second->getMobileNo(), kNumber);
    EXPECT_EQ(second->getSmsCode(), "135790");
    // The code step is still on the stack, so the password step was pushed over it and did not
    // replace it.
    EXPECT_EQ(stackIds(main), (std::vector<ZKID>{ZKID_HOME, ZKID_SIGN_PHONE, ZKID_SIGN_FIRST}));
}

TEST_F(RegistrationFlowTest, PasswordStepChecksAndTogglesVisibility) {
    SignSecond* second = toPasswordStep();
    ASSERT_NE(second, nullptr);
    // Naming std::pair turns the string literals into pointers, which gives both elements the same
    // type. The braced list needs that, as literals of different lengths have different types.
    for (const auto& [password, toast] :
         {std::pair{"", "密码不能为空"}, std::pair{"abcde", "请输入6-20位字母、数字和符号"}}) {
        second->getPasswordField()->setText(password);
        tap("下一步");
        EXPECT_TRUE(driver->hasText(toast)) << password;
        EXPECT_TRUE(driver->requests().empty());
        driver->pump(2.1);
    }

    second->getPasswordField()->setText("pass1234");
    EXPECT_EQ(second->getPasswordField()->getDisplayedText(), "********");
    // Visibility changes only what is displayed: the eight stars turn into the text and back, and
    // the field's content stays the same.
    tapNode(second->getToggle());
    EXPECT_TRUE(second->isPasswordVisible());
    EXPECT_EQ(second->getPasswordField()->getDisplayedText(), "pass1234");
    tapNode(second->getToggle());
    EXPECT_FALSE(second->isPasswordVisible());
    EXPECT_EQ(second->getPasswordField()->getDisplayedText(), "********");
    // The getter's result has to be cast to a sprite before its texture can be read. Cached
    // textures are shared, so equal pointers mean the same picture.
    auto* normal = dynamic_cast<engine::Sprite*>(second->getToggle()->getNormalPicture());
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->getTexture(), engine::TextureCache::shared().load("img/pwd_hide.png"));
}

TEST_F(RegistrationFlowTest, AccountCreationLogsInAndReplacesThePasswordStep) {
    SignSecond* second = toPasswordStep();
    ASSERT_NE(second, nullptr);
    fill("请输入您的登录密码", "pass1234");
    tap("下一步");
    const auto request = pending("/user/regist_user.bl");
    EXPECT_EQ(request.parameter("mobileNo"), kNumber);
    EXPECT_EQ(request.parameter("smsCode"), "135790");
    EXPECT_EQ(request.parameter("userPw"), "pass1234");
    EXPECT_EQ(request.parameter("clientSide"), "android");
    // The login is checked before the screen change has finished: the user data is stored when the
    // answer arrives, not when the next screen opens.
    answer("/user/regist_user.bl", registered());
    EXPECT_TRUE(ZKDATA::isLoginUser());
    EXPECT_EQ(ZKDATA::getMobileNo(), kNumber);
    EXPECT_EQ(ZKDATA::getShareCode(), "246810");
    settle();
    EXPECT_EQ(main->getCurLayerID(), ZKID_SIGN_THIRD);
    // The password step is missing from the stack because the identity step replaced it. Going
    // back can therefore not create the account a second time.
    EXPECT_EQ(stackIds(main), (std::vector<ZKID>{ZKID_HOME, ZKID_SIGN_PHONE, ZKID_SIGN_FIRST}));
}

TEST_F(RegistrationFlowTest, AccountRefusalsShowTheServiceText) {
    SignSecond* second = toPasswordStep();
    ASSERT_NE(second, nullptr);
    // Set once for all rounds; the password stays in the field after each refusal, so one tap
    // sends the request again.
    second->getPasswordField()->setText("pass1234");
    for (const char* status :
         {"regist_mobileno_registered", "regist_smscode_expire", "regist_smscode_wrong"}) {
        tap("下一步");
        // The status doubles as the message, so the box shows exactly which round produced it.
        answer("/user/regist_user.bl", statusBody(status, status));
        EXPECT_EQ(msgBoxText(), status);
        tap("关闭");
        EXPECT_EQ(main->getCurLayerID(), ZKID_SIGN_SECOND);
    }
    // None of the refusals may leave a user logged in.
    EXPECT_FALSE(ZKDATA::isLoginUser());
}

TEST_F(RegistrationFlowTest, IdentityStepChecksInOrder) {
    SignThird* third = toIdentityStep();
    ASSERT_NE(third, nullptr);
    struct Case {
        const char* name;
        const char* idCard;
        const char* toast;
    };
    // The fourth number has 16 characters and fails on length. The fifth has the right 18, but its
    // hyphen fails the check of the characters.
    const Case cases[] = {
        {"", "11010119900101123X", "请输入姓名"},
        {"abc", "11010119900101123X", "请输入中文姓名"},
        {"张小明", "", "请输入身份证号"},
        {"张小明", "1101011990010112", "请输入18位身份证号"},
        {"张小明", "11010119900101-23X", "请输入正确的身份证号码"},
    };
    for (const Case& c : cases) {
        third->getNameField()->setText(c.name);
        third->getIdCardField()->setText(c.idCard);
        tap("立即验证");
        EXPECT_TRUE(driver->hasText(c.toast)) << c.toast;
        EXPECT_TRUE(driver->requests().empty());
        // The toast has to be gone before the next row looks for its own text.
        driver->pump(2.1);
    }
}

TEST_F(RegistrationFlowTest, IdentityRefusalsShowTheServiceText) {
    SignThird* third = toIdentityStep();
    ASSERT_NE(third, nullptr);
    third->getNameField()->setText("张小明");
    third->getIdCardField()->setText("11010119900101123X");
    // Every listed status is handled alike: the server's text appears in a box and the form stays
    // filled, so each round can send the same three values again.
    for (const char* status : {"relnm_is_error", "idcard_bind_fail", "idcard_user_is_bind", "idcard_is_error",
                               "idcard_is_minor", "idcard_is_bind", "idcard_more_limit"}) {
        tap("立即验证");
        const auto request = pending("/user/idcard_binding.bl");
        EXPECT_EQ(request.parameter("mobileNo"), kNumber);
        EXPECT_EQ(request.parameter("relNm"), "张小明");
        EXPECT_EQ(request.parameter("idCardNo"), "11010119900101123X");
        answer("/user/idcard_binding.bl", statusBody(status, status));
        EXPECT_EQ(msgBoxText(), status);
        tap("关闭");
    }
    // The name is stored only when the server accepts the identity, so after seven refusals it is
    // still empty.
    EXPECT_EQ(ZKDATA::getRealNm(), "");
}

TEST_F(RegistrationFlowTest, IdentityStepCanBeLeftToHome) {
    ASSERT_NE(toIdentityStep(), nullptr);
    tapBackArrow();
    settle();
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    // Home is opened without an argument here, so leaving early brings no bonus, though the
    // account exists and the user stays logged in.
    EXPECT_TRUE(opened.back().arg.isNull());
    EXPECT_TRUE(ZKDATA::isLoginUser());
}

TEST_F(RegistrationFlowTest, BoundIdentityLeadsToSuccess) {
    SignSuccess* success = toSuccess();
    ASSERT_NE(success, nullptr);
    // Name and identity number are stored from what the user typed, since the answer holds nothing
    // but a status.
    EXPECT_EQ(ZKDATA::getRealNm(), "张小明");
    EXPECT_EQ(ZKDATA::getIdCardNo(), "11010119900101123X");
    EXPECT_TRUE(driver->hasText("已获得500元体验金"));
}

TEST_F(RegistrationFlowTest, SuccessHandsTheBonusesToHome) {
    enum class Leave { NoShareCode, BackArrow, ShareCode };
    struct Case {
        const char* name;
        Leave leave;
        engine::IntValueMap bonus;
    };
    // Key 1 carries the 500 that every way out brings, and key 2 the additional 200 that is
    // present only after a share code was accepted.
    const Case cases[] = {
        {"no share code", Leave::NoShareCode, {{1, engine::Value(500)}}},
        {"back arrow", Leave::BackArrow, {{1, engine::Value(500)}}},
        {"share code", Leave::ShareCode, {{1, engine::Value(500)}, {2, engine::Value(200)}}},
    };
    // The success screen is opened directly, without a registration before it, so the number its
    // share request sends has to be stored by hand.
    ZKDATA::setMobileNo(kNumber);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round starts from home, because each way of leaving the screen ends there.
        SignSuccess* success = open<SignSuccess>(ZKID_SIGN_SUCCESS);
        ASSERT_NE(success, nullptr);
        switch (c.leave) {
            case Leave::NoShareCode:
                tap("我没有分享码>>");
                break;
            case Leave::BackArrow:
                tapBackArrow();
                break;
            // The braces give the request its own scope, as a declaration directly under a case
            // label would be in reach of later labels.
            case Leave::ShareCode: {
                fillField(success->getShareCodeField(), "123456");
                tap("领取分享体验金");
                const auto request = pending("/user/bindShareUserInvite.bl");
                EXPECT_EQ(request.parameter("mobileNo"), kNumber);
                EXPECT_EQ(request.parameter("inviteCode"), "123456");
                answer("/user/bindShareUserInvite.bl", statusBody("bind_success"));
                break;
            }
        }
        settle();
        ASSERT_EQ(main->getCurLayerID(), ZKID_HOME);
        // The type is asserted before the argument is read as a map, so a missing bonus fails here
        // with a clear message.
        ASSERT_EQ(opened.back().arg.type(), engine::Value::Type::IntKeyMap);
        const auto& bonus = opened.back().arg.asIntKeyMap();
        // Comparing sizes first catches an extra entry, such as key 2 without a share code, which
        // the loop over the expected keys would miss.
        ASSERT_EQ(bonus.size(), c.bonus.size());
        for (const auto& [key, value] : c.bonus)
            EXPECT_EQ(bonus.at(key).asInt(), value.asInt());
    }
}

TEST_F(RegistrationFlowTest, ShareCodeMustBeSixDigits) {
    SignSuccess* success = open<SignSuccess>(ZKID_SIGN_SUCCESS);
    ASSERT_NE(success, nullptr);
    // Five digits are one too few, so the code is refused on the device and no request goes out.
    success->getShareCodeField()->setText("12345");
    tap("领取分享体验金");
    EXPECT_TRUE(driver->hasText("请输入正确的分享码"));
    EXPECT_TRUE(driver->requests().empty());
    driver->pump(2.1);
    tap("什么是分享码？");
    settle();
    ASSERT_EQ(main->getCurLayerID(), ZKID_WEB);
    // Key 1 of the web screen's argument holds the address, built from the base the tests
    // configure.
    EXPECT_EQ(opened.back().arg.asIntKeyMap().at(1).asString(),
              std::string(kTestWebBase) + "/agreement/shareCodeInfo.html");
}

TEST_F(RegistrationFlowTest, WholeFlowByTyping) {
    SignSuccess* success = toSuccess();
    ASSERT_NE(success, nullptr);
    // The success screen replaced the identity step, so the stack is the same as it was at the
    // password step.
    EXPECT_EQ(stackIds(main), (std::vector<ZKID>{ZKID_HOME, ZKID_SIGN_PHONE, ZKID_SIGN_FIRST}));
    tap("我没有分享码>>");
    settle();
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    const auto events = host->umengEvents();
    // Two events are expected for the number screen and for each of the three steps after it. They
    // are only looked up, so their order and any repeats do not matter.
    for (const char* id :
         {"p_1_0_0_reg", "c_1_0_0_reg_reg", "p_1_0_0_reg_step1", "c_1_0_0_reg_step1_submit",
          "p_1_0_0_reg_step2", "c_1_0_0_reg_step2_submit", "p_1_0_0_reg_step3", "c_1_0_0_reg_step3_submit"}) {
        EXPECT_NE(std::find(events.begin(), events.end(), id), events.end()) << id;
    }
}

}  // namespace
}  // namespace tolvar::account_testing
