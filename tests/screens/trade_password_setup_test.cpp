/*
 * Walks the steps that lead to a new trade password: the SMS code, the ID number, then the same
 * six digits twice. Started with true, the code step leads on to the ID step; started with null it
 * goes straight to the password. Each step takes the place of the one before, so home stays the
 * sole layer underneath. The flag read by ZKDATA::getHasTradePw turns to "Y" and is saved once the
 * service answers reset_passwd_success, while a refusal or a press of back leaves it at "N".
 */
#include "core/bridge/testing/RecordingHost.h"
#include "core/screens/product/TPIDVerify.h"
#include "core/screens/product/TPSMSVerify.h"
#include "core/screens/product/TPSetup.h"
#include "core/widgets/JQEditBox.h"
#include "core/widgets/SMSPanel.h"
#include "core/widgets/TPPanel.h"
#include "core/widgets/TPPopup.h"
#include "host/driver/SceneSearch.h"
#include "product_fixture.h"

namespace tolvar::product_testing {
namespace {

constexpr const char* kResetPath = "/user/reset_trade_passwd.bl";
constexpr const char* kSmsCheckPath = "/sms/check_sms_code.bl";
constexpr const char* kIdCheckPath = "/user/check_user_idCardNo.bl";

// The popup tests define a function with the same name and parameters; the unnamed namespace keeps
// the two apart when they are linked together.
std::string status(const std::string& code, const std::string& message) {
    return signedAnswer(R"({"statusCode":")" + code + R"(","statusMessage":")" + message + R"("})");
}

// The three steps started from the home screen of a signed-in, verified user, as the purchase screen,
// the withdrawal screen and the popup start them.
class TradePasswordSetupTest : public ProductTest {
  protected:
    void SetUp() override {
        ProductTest::SetUp();
        // The ids of all three steps are entered before start boots the app, since one step opens
        // the next without the test's help.
        made.insert({ZKID_TP_SMS_VERIFY, ZKID_TP_ID_VERIFY, ZKID_TP_SETUP});
    }

    void start(ZKID first, const engine::Value& arg) {
        signIn();
        bootOnHome();
        // The ID step shows this name masked, 张三丰 as 张**.
        ZKDATA::setRealNm("张三丰");
        main->pushLayer(first, arg, false);
        driver->pump(0.3);
        // A failed assertion ends this helper but not the test that called it, so tests that need
        // the screen check their pointer again.
        ASSERT_EQ(main->getCurLayerID(), first);
    }

    // Null unless the password step is on top, so the result has to be checked after start.
    TPSetup* setup() const { return dynamic_cast<TPSetup*>(main->getCurLayer()); }

    // Six digits typed, and the entry step's delay.
    void enter(const std::string& digits) {
        // The 0.25 s must outlast the 0.2 s the screen waits after the sixth digit. With a shorter
        // pump the digits would not be taken yet, and the next call would type over them.
        type(digits);
        driver->pump(0.25);
    }

    void passSms() {
        // type names no field, so the code field is first opened by a tap on its hint text.
        tapText("输入您收到的验证码");
        type("123456");
        tapText("下一步");
        ASSERT_TRUE(driver->answer(kSmsCheckPath, 200, status("check_smscode_success", "验证成功")).ok());
        driver->pump(0.3);
    }

    // Only the screen that started the flow lies under the current one.
    void expectOnlyTheStartBelow() {
        // The stack leaves out the current layer, which is why it is empty once home is on top
        // again. A size of 1 therefore means that the step replaced its predecessor; had it been
        // pushed over it, there would be 2. The assertion also guards the index below.
        ASSERT_EQ(main->getLayerStack().size(), 1u);
        EXPECT_EQ(main->getLayerStack()[0]->getZKID(), ZKID_HOME);
    }
};

TEST_F(TradePasswordSetupTest, TheSameSixDigitsTwiceAreSentOnceAndStored) {
    start(ZKID_TP_SETUP, engine::Value::null());
    TPSetup* screen = setup();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(driver->hasText("请设置6立交易密码"));
    const EditTextDialogRequest* dialog = host->openTextDialog();
    ASSERT_NE(dialog, nullptr) << "the keyboard is up at once";
    EXPECT_EQ(dialog->tradePasswordFlag, 1);
    EXPECT_EQ(dialog->alwaysShowKeyboard, 1);

    type("123456");
    EXPECT_EQ(screen->getPanel()->shownDots(), 6);
    // The two pumps lie on either side of the delay: 0.1 s after the sixth digit nothing is taken,
    // at 0.25 s the first entry is stored.
    driver->pump(0.1);
    EXPECT_TRUE(screen->getFirstEntry().empty()) << "the entry is taken 0.2 s after the sixth digit";
    driver->pump(0.15);
    EXPECT_EQ(screen->getFirstEntry(), "123456");
    EXPECT_EQ(screen->getPrompt()->getString(), "请再次输入以确认");
    EXPECT_EQ(screen->getPanel()->shownDots(), 0);
    EXPECT_EQ(screen->getField()->getText(), "");
    // The digits are cleared in the host's keyboard dialog as well as in the field and the dots,
    // so the second entry starts from nothing.
    EXPECT_FALSE(host->callsOf("clearCustomEditTextDialog").empty());
    EXPECT_TRUE(driver->requests().empty());

    enter("123456");
    const auto requests = driver->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kResetPath);
    EXPECT_EQ(requests[0].parameter("tradePw"), "123456");
    EXPECT_EQ(requests[0].parameter("mobileNo"), "13800138000");
    type("123456");
    driver->pump(0.3);
    EXPECT_EQ(driver->requests().size(), 1u) << "typing while the request runs is ignored";

    ASSERT_TRUE(driver->answer(kResetPath, 200, status("reset_passwd_success", "交易密码设置成功")).ok());
    driver->pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_EQ(ZKDATA::getHasTradePw(), "Y");
    // Overwrites the value in memory, so that a "Y" after loadUserInfo can only have come from
    // storage.
    ZKDATA::setHasTradePw("N");
    ZKDATA::loadUserInfo();
    EXPECT_EQ(ZKDATA::getHasTradePw(), "Y") << "saved";
}

TEST_F(TradePasswordSetupTest, TwoDifferentEntriesStartOver) {
    start(ZKID_TP_SETUP, engine::Value::null());
    TPSetup* screen = setup();
    ASSERT_NE(screen, nullptr);
    enter("123456");
    enter("654321");
    EXPECT_EQ(msgBoxText(), "两次输入不一致,请重新输入");
    EXPECT_EQ(screen->getPanel()->shownDots(), 6) << "the dots stay while the box is up";
    EXPECT_TRUE(driver->requests().empty());
    // Starting over waits for this tap. It drops the first entry too, so the next six digits count
    // as a first entry again and are not compared with the old one.
    tapText("确认");
    EXPECT_EQ(screen->getPrompt()->getString(), "请设置6立交易密码");
    EXPECT_EQ(screen->getPanel()->shownDots(), 0);
    EXPECT_TRUE(screen->getFirstEntry().empty());
}

TEST_F(TradePasswordSetupTest, TheServicesRefusalIsShownAndStartsOver) {
    start(ZKID_TP_SETUP, engine::Value::null());
    TPSetup* screen = setup();
    ASSERT_NE(screen, nullptr);
    enter("123456");
    enter("123456");
    ASSERT_TRUE(driver->answer(kResetPath, 200, status("reset_passwd_fail", "请先完成短信验证")).ok());
    driver->pumpFrames(2);
    EXPECT_EQ(msgBoxText(), "请先完成短信验证");
    // A refusal by the service costs both entries, unlike a failed request, which keeps them so
    // that the same digits can be sent again.
    tapText("确认");
    EXPECT_EQ(screen->getPrompt()->getString(), "请设置6立交易密码");
    EXPECT_EQ(ZKDATA::getHasTradePw(), "N");
}

TEST_F(TradePasswordSetupTest, AFailedRequestKeepsTheConfirmationToSendAgain) {
    start(ZKID_TP_SETUP, engine::Value::null());
    TPSetup* screen = setup();
    ASSERT_NE(screen, nullptr);
    enter("123456");
    enter("123456");
    ASSERT_TRUE(driver->fail(kResetPath, "connection refused").ok());
    driver->pumpFrames(2);
    // Takes the box away without tapping a button, so the state checked next is what the failed
    // request itself left behind.
    main->removeMsgBox();
    EXPECT_EQ(screen->getFirstEntry(), "123456");
    EXPECT_EQ(screen->getPanel()->shownDots(), 6);
    // The field still shows six digits, so it is brought down to five first; enter then lets the
    // sixth arrive anew, which starts the delay and the sending.
    type("12345");
    enter("123456");
    EXPECT_EQ(driver->requests().size(), 1u) << "sent again";
    ASSERT_TRUE(driver->answer(kResetPath, 200, status("reset_passwd_success", "")).ok());
    driver->pump(0.3);
}

TEST_F(TradePasswordSetupTest, AForgottenPasswordGoesThroughTheCodeAndTheIdNumber) {
    // The argument true makes this a reset: isReset() holds, the SMS panel asks with the type
    // "mod", and the ID step comes between the code and the password.
    start(ZKID_TP_SMS_VERIFY, engine::Value(true));
    auto* sms = dynamic_cast<TPSMSVerify*>(main->getCurLayer());
    ASSERT_NE(sms, nullptr);
    EXPECT_TRUE(sms->isReset());
    EXPECT_TRUE(driver->hasText("138****8000"));
    EXPECT_EQ(sms->getPanel()->getBusiType(), "mod");
    EXPECT_EQ(sms->getPanel()->getMobileNo(), "13800138000");
    passSms();
    ASSERT_EQ(main->getCurLayerID(), ZKID_TP_ID_VERIFY);
    expectOnlyTheStartBelow();
    EXPECT_TRUE(driver->hasText("张**")) << "the verified name, masked";
    // This is the account name. It goes out as userName with the ID check, but the page must not
    // show it.
    EXPECT_FALSE(driver->hasText("TVabcdefghij"));

    tapText("请填入实名认证时的身份证号码");
    // Seventeen digits, one short of the 18 required, so the step answers with a hint of its own
    // and sends nothing.
    type("11010119900101123");
    tapText("下一步");
    EXPECT_TRUE(driver->hasText("请输入18位身份证号"));
    EXPECT_TRUE(driver->requests().empty());
    driver->pump(3);
    // The field holds digits by now, so it is found by its position and not by its hint text.
    const engine::Rect field =
        testing_support::worldRect(*dynamic_cast<TPIDVerify*>(main->getCurLayer())->getIdField());
    ASSERT_TRUE(driver->tap({field.midX(), field.midY()}).ok());
    type("110101199001011237");
    tapText("下一步");
    const auto requests = driver->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kIdCheckPath);
    EXPECT_EQ(requests[0].parameter("idCardNo"), "110101199001011237");
    EXPECT_EQ(requests[0].parameter("userName"), "TVabcdefghij");
    ASSERT_TRUE(driver->answer(kIdCheckPath, 200, status("id_success", "验证成功")).ok());
    driver->pump(0.3);
    ASSERT_EQ(main->getCurLayerID(), ZKID_TP_SETUP);
    expectOnlyTheStartBelow();

    enter("246810");
    enter("246810");
    ASSERT_TRUE(driver->answer(kResetPath, 200, status("reset_passwd_success", "")).ok());
    driver->pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    // Home is reached by going back to it. A step left behind, or a second home pushed on top,
    // would leave a layer in the stack.
    EXPECT_TRUE(main->getLayerStack().empty());
}

TEST_F(TradePasswordSetupTest, AFirstSetupGoesFromTheCodeToThePassword) {
    start(ZKID_TP_SMS_VERIFY, engine::Value::null());
    passSms();
    EXPECT_EQ(main->getCurLayerID(), ZKID_TP_SETUP);
    expectOnlyTheStartBelow();
}

// One refusal by the service: the step to start, the request it sends, and the statusCode that
// turns it down.
struct RefusedStep {
    const char* name;
    ZKID screen;
    const char* path;
    const char* status;
};

void PrintTo(const RefusedStep& c, std::ostream* os) {
    *os << c.name;
}

class TradePasswordRefusedStepTest : public TradePasswordSetupTest,
                                     public ::testing::WithParamInterface<RefusedStep> {};

TEST_P(TradePasswordRefusedStepTest, ShowsTheServicesWordsAndStays) {
    const RefusedStep& c = GetParam();
    start(c.screen, engine::Value(true));
    // Each step checks its field before sending, an empty code or an ID number of the wrong length
    // being stopped on the screen, so the matching field gets a well-formed value for the request
    // to go out at all.
    if (c.screen == ZKID_TP_SMS_VERIFY) {
        tapText("输入您收到的验证码");
        type("123456");
    } else {
        tapText("请填入实名认证时的身份证号码");
        type("110101199001011237");
    }
    tapText("下一步");
    ASSERT_TRUE(driver->answer(c.path, 200, status(c.status, "不对")).ok());
    driver->pumpFrames(2);
    // The text comes from the answer and not from the code, so a wrong and an expired code show
    // the same words here.
    EXPECT_EQ(msgBoxText(), "不对");
    EXPECT_EQ(main->getCurLayerID(), c.screen);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TradePasswordRefusedStepTest,
    ::testing::Values(RefusedStep{"wrong code", ZKID_TP_SMS_VERIFY, kSmsCheckPath, "check_smscode_wrong"},
                      RefusedStep{"expired code", ZKID_TP_SMS_VERIFY, kSmsCheckPath, "check_smscode_expire"},
                      RefusedStep{"wrong id", ZKID_TP_ID_VERIFY, kIdCheckPath, "id_fail"}));

TEST_F(TradePasswordSetupTest, AnEmptyCodeIsRefusedBeforeSending) {
    start(ZKID_TP_SMS_VERIFY, engine::Value::null());
    tapText("下一步");
    EXPECT_TRUE(driver->hasText("请输入短信验证码"));
    // Nothing was typed, so the request list shows that the hint came from the screen and not from
    // the service.
    EXPECT_TRUE(driver->requests().empty());
}

class TradePasswordBackTest : public TradePasswordSetupTest, public ::testing::WithParamInterface<ZKID> {};

TEST_P(TradePasswordBackTest, BackReturnsToTheStartAndStoresNothing) {
    // Each step is opened directly over home, so a single press has to lead there from any of the
    // three.
    start(GetParam(), engine::Value(true));
    driver->pressBack();
    driver->pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_EQ(ZKDATA::getHasTradePw(), "N");
}

INSTANTIATE_TEST_SUITE_P(Steps, TradePasswordBackTest,
                         ::testing::Values(ZKID_TP_SMS_VERIFY, ZKID_TP_ID_VERIFY, ZKID_TP_SETUP));

}  // namespace
}  // namespace tolvar::product_testing
