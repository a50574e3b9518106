/*
 * Drives the trade password popup in a headless app: a test opens it over the home screen, types
 * into the recorded keyboard dialog, answers or fails the check request by hand, then reads the
 * popup, the message box and the result codes. The sixth digit sends the check, so an answer can
 * be given right after typing six. Acceptance closes the popup and reports a code, while a refusal
 * keeps it open behind a box offering a retry or the reset. Frames are pumped after an answer
 * before its outcome is checked.
 */
#include "core/bridge/testing/RecordingHost.h"
#include "core/widgets/JQEditBox.h"
#include "core/widgets/TPPanel.h"
#include "core/widgets/TPPopup.h"
#include "engine/base/Retained.h"
#include "product_fixture.h"

namespace tolvar::product_testing {
namespace {

constexpr const char* kCheckPath = "/user/check_trade_pw.bl";

// Both strings are pasted in without escaping, so a quote or backslash in them would break the
// JSON.
std::string status(const std::string& code, const std::string& message) {
    return signedAnswer(R"({"statusCode":")" + code + R"(","statusMessage":")" + message + R"("})");
}

// The popup opened over the home screen of a signed-in user, its results written down.
class TradePasswordPopupTest : public ProductTest {
  protected:
    // The user signs in and the reset screen's id goes into `made` before the boot. The null check
    // is an EXPECT because ASSERT cannot be used in a function that returns a value, so callers
    // assert on the pointer themselves.
    TPPopup* open(int kind, const std::string& term = "", const std::string& amount = "") {
        signIn();
        made.insert(ZKID_TP_SMS_VERIFY);
        bootOnHome();
        TPPopup* popup = main->showTPPopup(kind, term, amount);
        EXPECT_NE(popup, nullptr);
        if (popup != nullptr) popup->resultCallback = [this](int code) { results.push_back(code); };
        driver->pumpFrames(1);
        return popup;
    }

    // The six digits, sent, and the service's answer.
    void typeAndAnswer(const std::string& digits, const std::string& answer) {
        // A failed ASSERT here leaves this helper alone, and the calling test goes on to its own
        // checks.
        type(digits);
        ASSERT_TRUE(driver->answer(kCheckPath, 200, answer).ok());
        driver->pumpFrames(2);
    }

    // Codes are kept in order of arrival, so comparing with a one-element vector also catches a
    // result reported twice.
    std::vector<int> results;
};

TEST_F(TradePasswordPopupTest, APurchaseNamesTheTermAndTheAmount) {
    TPPopup* popup = open(TPKIND_PURCHASE, "90", "50000");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(main->getTPPopup(), popup);
    EXPECT_EQ(popup->getTitle()->getString(), "请输入交易密码");
    EXPECT_EQ(popup->getSubtitle()->getString(), "购买90天产品\n¥50000");
    EXPECT_TRUE(driver->hasText("忘记交易密码"));
    const EditTextDialogRequest* dialog = host->openTextDialog();
    ASSERT_NE(dialog, nullptr) << "the keyboard opens with the popup";
    EXPECT_EQ(dialog->alwaysShowKeyboard, 1);
    EXPECT_EQ(dialog->tradePasswordFlag, 1);
    EXPECT_EQ(dialog->maxLength, 6);
}

TEST_F(TradePasswordPopupTest, AWithdrawalShowsTheMaskedNumberAndTheCurrentKindAsksForTheOldOne) {
    // Retained keeps the first popup alive after the second replaces it, so its parent can still
    // be read below; a plain pointer might dangle by then.
    const engine::Retained<TPPopup> popup(open(TPKIND_WITHDRAW));
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getKind(), TPKIND_WITHDRAW);
    EXPECT_EQ(popup->getSubtitle()->getString(), "138****8000");
    EXPECT_EQ(popup->getTitle()->getString(), "请输入交易密码");
    TPPopup* current = main->showTPPopup(TPKIND_CURRENT, "", "");
    ASSERT_NE(current, nullptr);
    driver->pumpFrames(1);
    EXPECT_EQ(main->getTPPopup(), current);
    EXPECT_EQ(popup->getParent(), nullptr) << "one popup at a time";
    EXPECT_EQ(current->getTitle()->getString(), "请输入原交易密码");
    EXPECT_EQ(current->getSubtitle()->getString(), "138****8000");
}

TEST_F(TradePasswordPopupTest, MasksTheFourDigitsAfterTheThird) {
    // Three digits stay, the next four become stars and the rest follows: 139, ****, 5678. With
    // five digits the two hidden ones still turn into four stars, and a number with nothing after
    // its third digit comes back unchanged.
    EXPECT_EQ(TPPopup::maskedMobile("13912345678"), "139****5678");
    EXPECT_EQ(TPPopup::maskedMobile("12345"), "123****");
    EXPECT_EQ(TPPopup::maskedMobile("12"), "12");
}

TEST_F(TradePasswordPopupTest, ShowsADotPerDigitAndSendsOneCheckAtTheSixth) {
    TPPopup* popup = open(TPKIND_WITHDRAW);
    ASSERT_NE(popup, nullptr);
    type("123");
    EXPECT_EQ(popup->getPanel()->shownDots(), 3);
    EXPECT_TRUE(driver->requests().empty());
    // type() sets the whole entry and does not append: appending to "123" would have sent 123123,
    // but the check below carries 123456.
    type("1234567");
    EXPECT_EQ(popup->getPanel()->shownDots(), 6) << "a seventh digit is not shown";
    const auto requests = driver->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kCheckPath);
    EXPECT_EQ(requests[0].parameter("tradePw"), "123456");
    EXPECT_EQ(requests[0].parameter("mobileNo"), "13800138000");
    EXPECT_EQ(requests[0].parameter("userName"), "TVabcdefghij");
    EXPECT_TRUE(popup->isChecking());
    // The first check is still waiting, so the entry is locked: its text stays 123456 and no
    // second request is sent.
    type("654321");
    EXPECT_EQ(driver->requests().size(), 1u) << "typing while the check runs sends nothing";
    EXPECT_EQ(popup->getPanel()->getText(), "123456");
    ASSERT_TRUE(driver->answer(kCheckPath, 200, status("pw_success", "交易密码正确")).ok());
    driver->pumpFrames(2);
    EXPECT_EQ(results, std::vector<int>{TPPopup::kResultAccepted});
    EXPECT_EQ(main->getTPPopup(), nullptr);
}

TEST_F(TradePasswordPopupTest, AWrongPasswordOffersARetryWithAnEmptyEntry) {
    TPPopup* popup = open(TPKIND_PURCHASE, "90", "5000");
    ASSERT_NE(popup, nullptr);
    typeAndAnswer("111111", status("pw_fail", ""));
    EXPECT_EQ(msgBoxText(), "交易密码输入错误！");
    EXPECT_EQ(host->openTextDialog(), nullptr) << "the keyboard closes for the box";
    EXPECT_TRUE(results.empty());
    tapText("重新输入");
    EXPECT_EQ(main->getTPPopup(), popup);
    EXPECT_EQ(popup->getPanel()->shownDots(), 0);
    EXPECT_EQ(popup->getEditBox()->getText(), "");
    ASSERT_NE(host->openTextDialog(), nullptr) << "the keyboard is open again";
    type("222222");
    // driver->requests() lists what still waits for an answer. The first check was answered and
    // has dropped out, so a size of one means the retry was sent.
    EXPECT_EQ(driver->requests().size(), 1u) << "a second try is checked";
    ASSERT_TRUE(driver->answer(kCheckPath, 200, status("pw_success", "")).ok());
    driver->pumpFrames(2);
    EXPECT_EQ(results, std::vector<int>{TPPopup::kResultAccepted});
}

TEST_F(TradePasswordPopupTest, OnlyALockOrAMissingPasswordShowsTheServicesWords) {
    struct Case {
        const char* status;
        const char* message;
        const char* shown;
    };
    // The service's message is shown for pw_locked and pw_unset if it is not empty. With pw_fail
    // or an unknown code the fixed text wins even when a message came along.
    const Case cases[] = {
        {"pw_fail", "交易密码错误", "交易密码输入错误！"},
        {"pw_locked", "交易密码错误次数过多，请15分钟后再试", "交易密码错误次数过多，请15分钟后再试"},
        {"pw_unset", "请先设置交易密码", "请先设置交易密码"},
        {"pw_locked", "", "交易密码输入错误！"},
        {"pw_other", "另一种拒绝", "交易密码输入错误！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.status) + " " + c.message);
        ASSERT_NE(open(TPKIND_WITHDRAW), nullptr);
        typeAndAnswer("111111", status(c.status, c.message));
        EXPECT_EQ(msgBoxText(), c.shown);
        // Restarting by hand gives the next case a fresh app and leaves the fixture set up for the
        // framework's own TearDown after the last one.
        TearDown();
        SetUp();
    }
}

struct BrokenAnswer {
    const char* name;
    bool transportFails;
    std::string body;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in place of the
// struct's raw bytes.
void PrintTo(const BrokenAnswer& c, std::ostream* os) {
    *os << c.name;
}

class TradePasswordBrokenAnswerTest : public TradePasswordPopupTest,
                                      public ::testing::WithParamInterface<BrokenAnswer> {};

TEST_P(TradePasswordBrokenAnswerTest, IsTakenAsARefusal) {
    const BrokenAnswer& c = GetParam();
    TPPopup* popup = open(TPKIND_PURCHASE, "90", "5000");
    ASSERT_NE(popup, nullptr);
    type("123456");
    if (c.transportFails) {
        ASSERT_TRUE(driver->fail(kCheckPath, "connection refused").ok());
    } else {
        ASSERT_TRUE(driver->answer(kCheckPath, 200, c.body).ok());
    }
    driver->pumpFrames(2);
    EXPECT_TRUE(results.empty()) << "nothing reported as accepted";
    EXPECT_EQ(main->getTPPopup(), popup);
    EXPECT_FALSE(popup->isChecking());
    EXPECT_EQ(msgBoxText(), "交易密码输入错误！");
}

// Apart from the transport failure, these arrive with HTTP status 200, so the body alone has to
// lead to the refusal. The array does contain pw_success, but not as a statusCode member. The
// broken JSON bypasses signedAnswer because the envelope itself is cut off.
INSTANTIATE_TEST_SUITE_P(
    Answers, TradePasswordBrokenAnswerTest,
    ::testing::Values(BrokenAnswer{"transport", true, ""},
                      BrokenAnswer{"no status", false, signedAnswer(R"({"statusMessage":7})")},
                      BrokenAnswer{"status not a string", false, signedAnswer(R"({"statusCode":true})")},
                      BrokenAnswer{"array body", false, signedAnswer(R"(["pw_success"])")},
                      BrokenAnswer{"broken json", false, R"({"code":101,"cVal":"x","body":{)"}));

TEST_F(TradePasswordPopupTest, ForgettingAfterARefusalReportsAndLeadsToTheReset) {
    ASSERT_NE(open(TPKIND_PURCHASE, "90", "5000"), nullptr);
    typeAndAnswer("111111", status("pw_fail", ""));
    // The box shown after a refusal offers the same words as the popup's own link, but choosing
    // them here reports kResultForgot, while the link in the next test reports nothing.
    tapText("忘记交易密码");
    EXPECT_EQ(results, std::vector<int>{TPPopup::kResultForgot});
    EXPECT_EQ(main->getTPPopup(), nullptr);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().id, ZKID_TP_SMS_VERIFY);
    EXPECT_EQ(opened.back().arg, engine::Value(true));
}

TEST_F(TradePasswordPopupTest, TheForgotLinkLeadsToTheResetWithoutAResult) {
    ASSERT_NE(open(TPKIND_WITHDRAW), nullptr);
    tapText("忘记交易密码");
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(main->getTPPopup(), nullptr);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().id, ZKID_TP_SMS_VERIFY);
    EXPECT_EQ(opened.back().arg, engine::Value(true));
}

TEST_F(TradePasswordPopupTest, TheCloseIconReportsClosedOnceAfterThePopupIsGone) {
    TPPopup* popup = open(TPKIND_WITHDRAW);
    ASSERT_NE(popup, nullptr);
    bool goneWhenCalled = false;
    // Replaces the callback set by open(). Looking at the navigator during the call shows the
    // order: the popup is removed first, then the code is reported.
    popup->resultCallback = [this, &goneWhenCalled](int code) {
        results.push_back(code);
        goneWhenCalled = main->getTPPopup() == nullptr;
    };
    const engine::Rect panel = popup->getChildren().front()->getBoundingBox();
    // The close button is centred 40 design pixels inside the panel's top-right corner.
    ASSERT_TRUE(driver->tap({panel.maxX() - 40 * SCALE, panel.maxY() - 40 * SCALE}).ok());
    EXPECT_EQ(results, std::vector<int>{TPPopup::kResultClosed});
    EXPECT_TRUE(goneWhenCalled);
    EXPECT_EQ(host->openTextDialog(), nullptr) << "the keyboard goes with the popup";
}

TEST_F(TradePasswordPopupTest, TheBackKeyClosesThePopupAndALateAnswerChangesNothing) {
    signIn();
    // open() is not used because a second screen has to lie under the popup, to show that the back
    // key does not pop that screen as well.
    made.insert(ZKID_CALC);
    bootOnHome();
    main->pushLayer(ZKID_CALC, engine::Value(1), false);
    driver->pump(0.3);
    TPPopup* popup = main->showTPPopup(TPKIND_WITHDRAW, "", "");
    ASSERT_NE(popup, nullptr);
    popup->resultCallback = [this](int code) { results.push_back(code); };
    driver->pumpFrames(1);
    type("123456");
    driver->pressBack();
    driver->pumpFrames(1);
    EXPECT_EQ(main->getTPPopup(), nullptr);
    EXPECT_EQ(main->getCurLayerID(), ZKID_CALC) << "the back key closes the popup only";
    // The check outlives the popup that sent it and can still be answered, but its success must
    // not reach the callback. The back key itself reports no code either.
    ASSERT_TRUE(driver->answer(kCheckPath, 200, status("pw_success", "")).ok());
    driver->pumpFrames(2);
    EXPECT_TRUE(results.empty());
}

TEST_F(TradePasswordPopupTest, TappingTheBoxesReopensTheKeyboard) {
    TPPopup* popup = open(TPKIND_WITHDRAW);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(host->dismissDialog());
    EXPECT_EQ(host->openTextDialog(), nullptr);
    const engine::Vec2 centre = popup->getPanel()->convertToWorldSpace(
        {popup->getPanel()->getContentSize().width / 2, popup->getPanel()->getContentSize().height / 2});
    ASSERT_TRUE(driver->tap(centre).ok());
    EXPECT_NE(host->openTextDialog(), nullptr);
}

}  // namespace
}  // namespace tolvar::product_testing
