/*
 * Exercises the SMS code panel on the recovery screen: the first text code, the countdown, the
 * voice code offered after it, reset, and validation of the typed code. Tests give the panel its
 * number either by typing it and answering the service's check, or directly through setMobileNo.
 * The countdown is the static ZKDATA::smsTime, which falls as the driver pumps time and which some
 * tests overwrite. A request stays pending until the test answers it, so its parameters are read
 * with pending() before answer() completes it.
 */
#include <string>

#include "core/data/ZKDATA.h"
#include "core/screens/account/RetrievePwd.h"
#include "core/widgets/JQEditBox.h"
#include "core/widgets/SMSPanel.h"
#include "tests/screens/account_fixture.h"

namespace tolvar::account_testing {
namespace {

constexpr const char* kNumber = "13912345678";

// The recovery screen hosts a panel with busiType "mod" whose number is known once the service has
// confirmed it as registered.
class SMSPanelTest : public AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        screen = open<RetrievePwd>(ZKID_RETRIEVE_PWD);
        // A fatal failure here makes GoogleTest skip the test body, so tests can use screen and
        // panel without checking them.
        ASSERT_NE(screen, nullptr);
        panel = screen->getPanel();
    }

    // Must run before a tap that should send. The ASSERT leaves only this helper, so a test
    // carries on after it fails.
    void confirmNumber() {
        fill("输入您的手机号", kNumber);
        answer("/user/check_mobile_no.bl", statusBody("mobileno_registered"));
        ASSERT_EQ(panel->getMobileNo(), kNumber);
    }

    std::string caption() const { return panel->getSendButton()->getTitleText(); }

    RetrievePwd* screen = nullptr;
    SMSPanel* panel = nullptr;
};

TEST_F(SMSPanelTest, CountsDownThenOffersTheVoiceCode) {
    confirmNumber();
    EXPECT_EQ(caption(), "发送验证码");
    tap("发送验证码");
    const auto sms = pending("/sms/send_sms_verify.bl");
    EXPECT_EQ(sms.parameter("mobileNo"), kNumber);
    EXPECT_EQ(sms.parameter("busiType"), "mod");
    // The tap's own frames have already taken the countdown below 60.
    EXPECT_GT(ZKDATA::smsTime, 59.9f);
    EXPECT_EQ(caption(), "（59）重试");
    EXPECT_FALSE(panel->getSendButton()->isEnabled());
    answer("/sms/send_sms_verify.bl", statusBody("send_success", "验证码已发送"));

    // Thirty seconds off a value just under 60 leaves just under 30, and the caption drops the
    // fraction: 29.
    driver->pump(30);
    EXPECT_EQ(caption(), "（29）重试");

    driver->pump(30);
    EXPECT_EQ(ZKDATA::smsTime, 0.0f);
    EXPECT_EQ(caption(), "语音验证码");
    EXPECT_TRUE(panel->getSendButton()->isEnabled());
    // Tapped as a node because the screen also has a voice link with this same text.
    tapNode(panel->getSendButton());
    const auto voice = pending("/sms/send_voice_verify.bl");
    EXPECT_EQ(voice.parameter("mobileNo"), kNumber);
    EXPECT_EQ(voice.parameter("busiType"), "mod");
    EXPECT_GT(ZKDATA::smsTime, 59.9f);
    answer("/sms/send_voice_verify.bl", statusBody("send_success"));
}

TEST_F(SMSPanelTest, CaptionShowsWholeSecondsLeft) {
    panel->setMobileNo(kNumber);
    panel->sendSMSCode();
    // No frame has run since the send, so the full 60 still shows.
    EXPECT_EQ(caption(), "（60）重试");
    ZKDATA::smsTime = 59.7f;
    // A zero step redraws the caption without taking time off, so 59.7 must show as 59 rather than
    // round up to 60.
    panel->update(0);
    EXPECT_EQ(caption(), "（59）重试");
    ZKDATA::smsTime = 0.4f;
    panel->update(0);
    EXPECT_EQ(caption(), "（0）重试");
    answer("/sms/send_sms_verify.bl", statusBody("send_success"));
}

TEST_F(SMSPanelTest, ButtonIgnoresTapsWhileCountingDown) {
    confirmNumber();
    tap("发送验证码");
    answer("/sms/send_sms_verify.bl", statusBody("send_success"));
    driver->pump(5);
    // Calls the handler directly, as the disabled button would not pass on a tap. Both this route
    // and sendSoundCode must refuse by themselves while smsTime is running.
    panel->btnTouched(panel->getSendButton(), engine::TouchPhase::Ended);
    panel->sendSoundCode();
    driver->pumpFrames(1);
    EXPECT_TRUE(driver->requests().empty());
    EXPECT_EQ(caption(), "（54）重试");
}

TEST_F(SMSPanelTest, WithoutANumberTheButtonOnlyComplains) {
    tap("发送验证码");
    EXPECT_TRUE(driver->hasText("手机号码不能为空"));
    EXPECT_TRUE(driver->requests().empty());
    EXPECT_EQ(caption(), "发送验证码");
}

TEST_F(SMSPanelTest, MalformedNumberDoesNotStartTheCountdown) {
    panel->setMobileNo("2391234567");
    panel->sendSMSCode();
    driver->pumpFrames(1);
    EXPECT_TRUE(driver->hasText("请输入正确的手机号"));
    EXPECT_EQ(ZKDATA::smsTime, 0.0f);
    EXPECT_TRUE(driver->requests().empty());
}

TEST_F(SMSPanelTest, VoiceLinkAsksForAVoiceCodeForTheTypedNumber) {
    fill("输入您的手机号", kNumber);
    // The number is refused as unregistered, yet the voice link still sends it: it needs a typed
    // number, not a confirmed one.
    answer("/user/check_mobile_no.bl", statusBody("mobileno_unregistered"));
    // The toast about the unknown number takes the next touch; wait until it has gone.
    driver->pump(2.1);
    tap("语音验证码");
    const auto voice = pending("/sms/send_voice_verify.bl");
    EXPECT_EQ(voice.parameter("mobileNo"), kNumber);
    EXPECT_FALSE(panel->getSendButton()->isEnabled());
    answer("/sms/send_voice_verify.bl", statusBody("send_success"));
}

TEST_F(SMSPanelTest, CountdownKeepsRunningWhileTheScreenIsCovered) {
    confirmNumber();
    tap("发送验证码");
    answer("/sms/send_sms_verify.bl", statusBody("send_success"));
    // Read together with the driver's clock, so the expected time left also covers the frames
    // spent in settle(), not just the 20 seconds pumped.
    const float before = ZKDATA::smsTime;
    const double start = driver->elapsed();
    main->pushLayer(ZKID_WEB, engine::IntValueMap{{11, engine::Value("页面")}}, false);
    driver->pump(20);
    main->popLayer(engine::Value::null(), true);
    settle();
    ASSERT_EQ(main->getCurLayer(), screen);
    const float left = before - static_cast<float>(driver->elapsed() - start);
    EXPECT_NEAR(ZKDATA::smsTime, left, 0.02f);
    EXPECT_EQ(caption(), "（" + std::to_string(static_cast<int>(left)) + "）重试");
    EXPECT_FALSE(panel->getSendButton()->isEnabled());
}

// A screen shown again with no countdown running offers what the panel sends next: the text code
// before the first send, the voice code after it.
TEST_F(SMSPanelTest, AScreenShownAgainOffersTheCodeThePanelSendsNext) {
    confirmNumber();
    const auto coverAndReveal = [&](double seconds) {
        main->pushLayer(ZKID_WEB, engine::IntValueMap{{11, engine::Value("页面")}}, false);
        driver->pump(seconds);
        main->popLayer(engine::Value::null(), true);
        settle();
        ASSERT_EQ(main->getCurLayer(), screen);
    };
    coverAndReveal(1);
    EXPECT_EQ(caption(), "发送验证码");
    tap("发送验证码");
    answer("/sms/send_sms_verify.bl", statusBody("send_success"));
    // Longer than the 60-second countdown, so it runs out while the screen is covered and the
    // caption must be right on return.
    coverAndReveal(65);
    EXPECT_EQ(ZKDATA::smsTime, 0.0f);
    EXPECT_EQ(caption(), "语音验证码");
    EXPECT_TRUE(panel->getSendButton()->isEnabled());
}

TEST_F(SMSPanelTest, ResetReturnsToTheFirstSend) {
    confirmNumber();
    tap("发送验证码");
    answer("/sms/send_sms_verify.bl", statusBody("send_success"));
    // Called mid-countdown: it must clear both the time left and the static s_isSound, or the next
    // tap would be ignored or ask for a voice code.
    panel->resetSMSPanel();
    EXPECT_EQ(ZKDATA::smsTime, 0.0f);
    EXPECT_FALSE(SMSPanel::s_isSound);
    EXPECT_EQ(caption(), "发送验证码");
    EXPECT_TRUE(panel->getSendButton()->isEnabled());
    tap("发送验证码");
    EXPECT_FALSE(pending("/sms/send_sms_verify.bl").path.empty());
    answer("/sms/send_sms_verify.bl", statusBody("send_success"));
}

TEST_F(SMSPanelTest, CodeValidation) {
    struct Case {
        const char* code;
        const char* message;
    };
    // 12a456 has the right length but holds a letter, and gets the same message as the five-digit
    // 12345.
    for (const Case& c : {Case{"", "请输入短信验证码"}, Case{"12345", "请输入六位的短信验证码"},
                          Case{"12a456", "请输入六位的短信验证码"}, Case{"123456", ""}}) {
        panel->getCodeField()->setText(c.code);
        EXPECT_EQ(panel->checkSMSValidation(), c.message) << "code " << c.code;
        EXPECT_EQ(panel->getCurSMSInput(), c.code);
    }
}

}  // namespace
}  // namespace tolvar::account_testing
