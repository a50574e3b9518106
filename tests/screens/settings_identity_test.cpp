/*
 * Drives the identity form and the two-step phone rebind through the headless app, from the
 * settings tab to the answers of the service. A test taps or types, reads the pending request,
 * answers it by hand and then checks the message box, the current screen and the static ZKDATA
 * record. The request has to be read before it is answered, since an answered one is no longer
 * pending. IdentityTest prepares the signed-in settings tab, and BindPhoneTest adds the way
 * through the first step.
 */
#include <string>
#include <vector>

#include "core/data/GestureDigest.h"
#include "core/screens/settings/BindPhone.h"
#include "core/screens/settings/BindPhoneN.h"
#include "core/screens/settings/IDCard.h"
#include "core/screens/settings/ZKMore.h"
#include "core/widgets/JQEditBox.h"
#include "core/widgets/SMSPanel.h"
#include "engine/store/Files.h"
#include "tests/screens/settings_fixture.h"

namespace tolvar::settings_testing {
namespace {

constexpr const char* kBindingPath = "/user/idcard_binding.bl";
constexpr const char* kSendPath = "/sms/send_sms_verify.bl";
constexpr const char* kCheckPath = "/sms/check_sms_code.bl";
constexpr const char* kRebindPath = "/user/changeBindMobile.bl";
constexpr const char* kNewMobileNo = "13987654321";
constexpr const char* kIdCardNo = "110101199001011237";

// The settings tab of a signed-in user, with the screens under test made over it.
class IdentityTest : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        boot({ZKID_MORE, ZKID_ID_CARD, ZKID_BIND_PHONE, ZKID_BIND_PHONE_N});
        signIn();
        openMoreTab();
        opened.clear();
    }
    // smsTime is static and clearRecord does not touch it, so without this reset a value left by
    // one test would reach the next one in the same process.
    void TearDown() override {
        SettingsTest::TearDown();
        ZKDATA::smsTime = 0;
    }

    // Returns null when the tap led to another screen. A failed assertion inside tap only leaves
    // tap itself, so callers must check the result before using it.
    IDCard* openIdCard() {
        tap("实名认证");
        settle();
        return current<IDCard>();
    }
};

TEST_F(IdentityTest, AnIdentityIsCheckedBeforeItIsSent) {
    IDCard* screen = openIdCard();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(driver->hasText("为了维护您的权益，完成身份验证后，才可以进行理财投资"));
    struct Case {
        const char* name;
        const char* idCard;
        const char* toast;
    };
    // Each row spoils one field and keeps the other valid, so the toast tells which check refused:
    // a name of one character, a number of 17 digits instead of 18, and an empty name.
    const Case cases[] = {
        {"王", kIdCardNo, "请输入中文姓名"},
        {"王小明", "11010119900101123", "请输入18位身份证号"},
        {"", kIdCardNo, "请输入姓名"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        screen->getNameField()->setText(c.name);
        screen->getIdCardField()->setText(c.idCard);
        tap("立即验证");
        EXPECT_TRUE(driver->hasText(c.toast)) << ::testing::PrintToString(driver->visibleTexts());
        EXPECT_TRUE(driver->requests().empty());
        // Gives the toast time to go, so the next row starts without it.
        driver->pump(2.1);
    }
}

TEST_F(IdentityTest, ABoundIdentityPopsAndTheSettingsRowShowsTheMaskedName) {
    IDCard* screen = openIdCard();
    ASSERT_NE(screen, nullptr);
    // fillField goes through a tap and the host's text entry, unlike setText, so this test also
    // covers typing by the user.
    fillField(screen->getNameField(), "王小明");
    fillField(screen->getIdCardField(), kIdCardNo);
    tap("立即验证");
    const auto sent = pending(kBindingPath);
    EXPECT_EQ(sent.parameter("mobileNo"), kMobileNo);
    EXPECT_EQ(sent.parameter("relNm"), "王小明");
    EXPECT_EQ(sent.parameter("idCardNo"), kIdCardNo);
    answer(kBindingPath, statusBody("idcard_bind_success", "身份认证成功"));
    settle();
    EXPECT_EQ(main->getCurLayerID(), ZKID_MORE);
    EXPECT_EQ(ZKDATA::getRealNm(), "王小明");
    EXPECT_EQ(ZKDATA::getIdCardNo(), kIdCardNo);
    // The mask keeps the first character and stars the others, so 王小明 becomes 王**. The row is
    // disabled because a bound identity is not to be entered again.
    EXPECT_TRUE(driver->hasText("王**"));
    EXPECT_FALSE(current<ZKMore>()->getRealNameRow()->isEnabled());
}

TEST_F(IdentityTest, EveryRefusalShowsTheServicesMessageAndKeepsTheFields) {
    IDCard* screen = openIdCard();
    ASSERT_NE(screen, nullptr);
    const char* refusals[] = {"relnm_is_error",  "idcard_bind_fail", "idcard_user_is_bind", "idcard_is_error",
                              "idcard_is_minor", "idcard_is_bind",   "idcard_more_limit"};
    for (const char* status : refusals) {
        SCOPED_TRACE(status);
        screen->getNameField()->setText("王小明");
        screen->getIdCardField()->setText(kIdCardNo);
        tap("立即验证");
        // The message carries the status, as in 拒绝:relnm_is_error, so a box left from an earlier
        // pass could not satisfy the check below.
        answer(kBindingPath, statusBody(status, std::string("拒绝:") + status));
        EXPECT_EQ(msgBoxText(), std::string("拒绝:") + status);
        tap("关闭");
        settle();
        EXPECT_EQ(main->getCurLayerID(), ZKID_ID_CARD);
        EXPECT_EQ(screen->getNameField()->getText(), "王小明");
        // The record is written on success only, so both values are still the empty ones set by
        // clearRecord.
        EXPECT_EQ(ZKDATA::getRealNm(), "");
        EXPECT_EQ(ZKDATA::getIdCardNo(), "");
    }
}

class BindPhoneTest : public IdentityTest {
  protected:
    BindPhone* openBindPhone() {
        tap("绑定手机号");
        settle();
        return current<BindPhone>();
    }

    // Through the first step with a code the service accepts.
    BindPhoneN* openSecondStep() {
        BindPhone* first = openBindPhone();
        if (first == nullptr) return nullptr;
        // The code is set without asking for one to be sent, so no send request is left pending
        // and smsTime stays as it was.
        first->getPanel()->getCodeField()->setText("123456");
        tap("下一步");
        answer(kCheckPath, statusBody("check_smscode_success", "验证成功"));
        settle();
        return current<BindPhoneN>();
    }

    // Leaves the send request pending; the caller answers it as accepted or refused.
    void sendCodeTo(BindPhoneN* screen, const std::string& mobileNo) {
        fillField(screen->getMobileField(), mobileNo);
        tapNode(screen->getPanel()->getSendButton());
    }
};

TEST_F(BindPhoneTest, TheFirstStepSendsTheCodeToTheCurrentNumber) {
    BindPhone* screen = openBindPhone();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(driver->hasText(std::string("原手机号 ") + kMobileNo));
    tap("下一步");
    EXPECT_TRUE(driver->hasText("请输入短信验证码"));
    EXPECT_TRUE(driver->requests().empty());
    driver->pump(2.1);

    tapNode(screen->getPanel()->getSendButton());
    const auto sent = pending(kSendPath);
    EXPECT_EQ(sent.parameter("mobileNo"), kMobileNo);
    // The current number is sent with "mod", while the second step sends the new number with
    // "reg".
    EXPECT_EQ(sent.parameter("busiType"), "mod");
    answer(kSendPath, statusBody("send_sms_success", "验证码已发送至138****5678"));
    EXPECT_EQ(msgBoxText(), "验证码已发送至138****5678");
}

TEST_F(BindPhoneTest, AWrongOrExpiredCodeShowsTheServicesMessageAndStays) {
    BindPhone* screen = openBindPhone();
    ASSERT_NE(screen, nullptr);
    for (const char* status : {"check_smscode_wrong", "check_smscode_expire"}) {
        SCOPED_TRACE(status);
        screen->getPanel()->getCodeField()->setText("123456");
        tap("下一步");
        const auto sent = pending(kCheckPath);
        EXPECT_EQ(sent.parameter("mobileNo"), kMobileNo);
        EXPECT_EQ(sent.parameter("smsCode"), "123456");
        answer(kCheckPath, statusBody(status, "验证码错误，请重新输入"));
        EXPECT_EQ(msgBoxText(), "验证码错误，请重新输入");
        tap("关闭");
        settle();
        EXPECT_EQ(main->getCurLayerID(), ZKID_BIND_PHONE);
    }
}

TEST_F(BindPhoneTest, AnAcceptedCodeReplacesTheFirstStepAndTheBackArrowReturnsToSettings) {
    BindPhoneN* second = openSecondStep();
    ASSERT_NE(second, nullptr);
    // The stack holds the layers under the current one. Had the second step been pushed over the
    // first, the size would be 2.
    EXPECT_EQ(main->getLayerStack().size(), 1u) << "the first step is replaced, the settings tab kept";
    tapBackArrow();
    settle();
    EXPECT_EQ(main->getCurLayerID(), ZKID_MORE);
    EXPECT_EQ(ZKDATA::getMobileNo(), kMobileNo);
}

TEST_F(BindPhoneTest, ARegisteredNewNumberBlocksTheStepUntilACodeGoesOut) {
    BindPhoneN* screen = openSecondStep();
    ASSERT_NE(screen, nullptr);
    sendCodeTo(screen, "13900001111");
    const auto sent = pending(kSendPath);
    EXPECT_EQ(sent.parameter("mobileNo"), "13900001111");
    EXPECT_EQ(sent.parameter("busiType"), "reg");
    answer(kSendPath, statusBody("mobile_exists", "该手机号码已注册"));
    EXPECT_EQ(msgBoxText(), "该手机号码已注册");
    tap("关闭");
    EXPECT_TRUE(screen->isMobileTaken());
    // A refused send starts no wait, so another number can be tried at once.
    EXPECT_FLOAT_EQ(ZKDATA::smsTime, 0);
    EXPECT_TRUE(screen->getPanel()->getSendButton()->isEnabled());

    // The refusal is remembered by the screen: even with a code filled in, the next tap repeats
    // the message and sends nothing.
    screen->getPanel()->getCodeField()->setText("123456");
    tap("下一步");
    EXPECT_EQ(msgBoxText(), "该手机号码已注册");
    EXPECT_TRUE(driver->requests().empty());
    tap("关闭");

    // An accepted send to another number lifts the block. Only the number field is refilled, so
    // the code 123456 entered earlier is the one checked below.
    sendCodeTo(screen, kNewMobileNo);
    answer(kSendPath, statusBody("send_sms_success", "验证码已发送至139****4321"));
    tap("关闭");
    EXPECT_FALSE(screen->isMobileTaken());
    tap("下一步");
    const auto check = pending(kCheckPath);
    EXPECT_EQ(check.parameter("mobileNo"), kNewMobileNo);
    EXPECT_EQ(check.parameter("smsCode"), "123456");
    answer(kCheckPath, statusBody("check_smscode_wrong", "验证码错误，请重新输入"));
    EXPECT_EQ(msgBoxText(), "验证码错误，请重新输入");
    EXPECT_EQ(ZKDATA::getMobileNo(), kMobileNo);
}

TEST_F(BindPhoneTest, ARebindMovesTheRecordAndTheGestureLockToTheNewNumber) {
    // The lock is saved while the old number is signed in, which files it under that number. The
    // digest is kept to show later that the entry moved unchanged.
    ZKDATA::setMimaOn(true);
    ZKDATA::setMimaStr(makeGestureDigest("01258"));
    ZKDATA::saveMimaInfo();
    const std::string digest = ZKDATA::getMimaStr();
    BindPhoneN* screen = openSecondStep();
    ASSERT_NE(screen, nullptr);
    screen->getMobileField()->setText(kNewMobileNo);
    screen->getPanel()->getCodeField()->setText("654321");
    tap("下一步");
    answer(kCheckPath, statusBody("check_smscode_success", "验证成功"));
    // No tap comes between the two requests: an accepted code makes the screen send the rebind by
    // itself.
    const auto sent = pending(kRebindPath);
    EXPECT_EQ(sent.parameter("oldMobileNo"), kMobileNo);
    EXPECT_EQ(sent.parameter("userName"), kUserNm);
    EXPECT_EQ(sent.parameter("newMobileNo"), kNewMobileNo);
    answer(kRebindPath,
           std::string(R"({"statusCode":"change_success","newMobileNo":")") + kNewMobileNo + "\"}");
    settle();
    EXPECT_EQ(main->getCurLayerID(), ZKID_MORE);
    EXPECT_EQ(ZKDATA::getMobileNo(), kNewMobileNo);
    EXPECT_TRUE(driver->hasText("139****4321"));

    // The file maps each mobile number to its own lock entry, so the move must remove the old key
    // as well as add the new one.
    const engine::ValueMap file = engine::Files::shared().readValueMap(ZKDATA::getMimaFilePath());
    EXPECT_EQ(file.count(kMobileNo), 0u);
    ASSERT_EQ(file.count(kNewMobileNo), 1u);
    EXPECT_EQ(file.at(kNewMobileNo).asMap().at("mimaStr").asString(), digest);
    // The record on disk already names the new number.
    ZKDATA::setMobileNo(kMobileNo);
    // Memory was just set back to the old number, so getting the new one here proves that it was
    // read from disk.
    ZKDATA::loadUserInfo();
    EXPECT_EQ(ZKDATA::getMobileNo(), kNewMobileNo);
}

TEST_F(BindPhoneTest, ARebindAnswerWithoutTheNewNumberChangesNothing) {
    BindPhoneN* screen = openSecondStep();
    ASSERT_NE(screen, nullptr);
    screen->getMobileField()->setText(kNewMobileNo);
    screen->getPanel()->getCodeField()->setText("654321");
    tap("下一步");
    answer(kCheckPath, statusBody("check_smscode_success", "验证成功"));
    // A success status is not enough: the new number has to come back in the answer, and the typed
    // one is not used in its place.
    answer(kRebindPath, R"({"statusCode":"change_success","newMobileNo":null})");
    settle();
    EXPECT_EQ(main->getCurLayerID(), ZKID_BIND_PHONE_N);
    EXPECT_EQ(ZKDATA::getMobileNo(), kMobileNo);
}

TEST_F(BindPhoneTest, AnInvalidNewNumberIsToastedBeforeAnythingIsSent) {
    BindPhoneN* screen = openSecondStep();
    ASSERT_NE(screen, nullptr);
    // Ten digits starting with 2, where the accepted numbers here have eleven starting with 1. No
    // code is entered on this screen, so the toast also shows that the number is checked before
    // the code.
    screen->getMobileField()->setText("2390000111");
    tap("下一步");
    EXPECT_TRUE(driver->hasText("请输入正确的手机号"));
    EXPECT_TRUE(driver->requests().empty());
}

}  // namespace
}  // namespace tolvar::settings_testing
