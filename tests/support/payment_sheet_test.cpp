/*
 * Opens the desktop host's payment sheet over an empty scene and checks what it shows and which
 * outcome it reports. The fixture passes the sheet a callback that appends to outcomes, and taps
 * go through the driver by visible text, each followed by a frame. The password is typed in the
 * shared TextEntryDialog, which the sheet opens itself. An open sheet ends once, with success,
 * cancel, fail or pending, and then refuses further choices.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DriverSettingsForTests.h"
#include "engine/scene/Scene.h"
#include "host/desktop/PaymentSheet.h"
#include "host/desktop/Script.h"
#include "host/desktop/TextEntryDialog.h"

namespace host {
namespace {

// The simulator's payment sheet over a plain scene, the outcomes it reports written down.
class PaymentSheetTest : public ::testing::Test {
  public:
    void SetUp() override {
        driver = std::make_unique<testing_support::AppDriver>(testing_support::settingsForTest({540, 960}));
        ASSERT_TRUE(driver->show(engine::Scene::create({540, 960})));
    }
    // Sheet and dialog are shared by the whole process, so whatever a test left open is closed
    // here, before the driver showing it goes away. Cancelling still calls back into outcomes,
    // which exists until the fixture is destroyed.
    void TearDown() override {
        if (sheet().isOpen()) sheet().choose("cancel");
        TextEntryDialog::shared().close();
        driver.reset();
    }

    static PaymentSheet& sheet() { return PaymentSheet::shared(); }

    void openSheet() {
        sheet().open({"201408071000001543", "Tolvar账户充值", "100.00", "6222021234567890123"},
                     [this](const std::string& outcome) { outcomes.push_back(outcome); });
        // A frame runs after opening so that the sheet is on screen before a test looks for its
        // texts or taps them.
        driver->pumpFrames(1);
    }

    void tap(const std::string& text) {
        const auto tapped = driver->tapText(text);
        ASSERT_TRUE(tapped.ok()) << tapped.message();
        driver->pumpFrames(1);
    }

    std::unique_ptr<testing_support::AppDriver> driver;
    std::vector<std::string> outcomes;
};

TEST_F(PaymentSheetTest, ShowsTheOrderWithTheCardsTailOnly) {
    openSheet();
    for (const char* shown :
         {"连连支付", "201408071000001543", "Tolvar账户充值", "100.00元", "**** **** **** 0123",
          "点击输入支付密码", "确认支付", "取消", "开发者：模拟处理中", "开发者：模拟失败"})
        EXPECT_TRUE(driver->hasText(shown)) << shown;
    // The full card number must not appear anywhere, only the masked form with its last four
    // digits.
    EXPECT_FALSE(driver->hasText("6222021234567890123"));
}

TEST_F(PaymentSheetTest, PayingNeedsThePasswordWhichIsShownMasked) {
    openSheet();
    // Confirming without a password reports nothing and leaves the sheet open with a hint, so the
    // payment can still be completed below.
    tap("确认支付");
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(sheet().hint(), "请输入支付密码");
    EXPECT_TRUE(sheet().isOpen());

    tap("点击输入支付密码");
    ASSERT_TRUE(TextEntryDialog::shared().isOpen());
    // An empty return value means the text was accepted. Seven digits are typed and six kept,
    // hence the six dots expected on the sheet.
    EXPECT_EQ(TextEntryDialog::shared().typeAndConfirm("1234567"), "");
    driver->pumpFrames(1);
    EXPECT_TRUE(driver->hasText("●●●●●●")) << "six digits at most, never shown";
    EXPECT_FALSE(driver->hasText("123456"));
    tap("确认支付");
    EXPECT_EQ(outcomes, std::vector<std::string>{"success"});
    EXPECT_FALSE(sheet().isOpen());
    driver->pumpFrames(1);
    EXPECT_FALSE(driver->hasText("确认支付"));
}

TEST_F(PaymentSheetTest, EachWayOutEndsTheSheetOnce) {
    struct Case {
        const char* name;
        // The actions reach the fixture through a reference to the base class, so the members they
        // use have to be public there.
        std::function<void(PaymentSheetTest&)> act;
        const char* outcome;
    };
    const Case cases[] = {
        {"cancel button", [](PaymentSheetTest& t) { t.tap("取消"); }, "cancel"},
        {"back key", [](PaymentSheetTest& t) { t.driver->pressBack(); }, "cancel"},
        {"developer's failure", [](PaymentSheetTest& t) { t.tap("开发者：模拟失败"); }, "fail"},
        {"developer's pending, with a password",
         [](PaymentSheetTest& t) {
             // Sets the password directly, without going through the dialog, so that this case is
             // about the pending button alone.
             sheet().setPassword("654321");
             t.tap("开发者：模拟处理中");
         },
         "pending"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outcomes.clear();
        openSheet();
        c.act(*this);
        EXPECT_EQ(outcomes, std::vector<std::string>{c.outcome});
        EXPECT_FALSE(sheet().isOpen());
        // Choosing on a closed sheet returns a reason instead of an empty string, and the callback
        // must not run a second time.
        EXPECT_NE(sheet().choose("success"), "");
        EXPECT_EQ(outcomes.size(), 1u);
    }
}

TEST_F(PaymentSheetTest, ScriptPayAnswersTheOpenSheet) {
    // The script's pay step answers the sheet directly, so it succeeds although no password was
    // entered.
    const ParsedScript parsed = parseScript("pay success\n");
    ASSERT_EQ(parsed.error, "");
    openSheet();
    const auto paid = runScript(parsed.steps, *driver);
    EXPECT_TRUE(paid.ok()) << paid.message();
    EXPECT_EQ(outcomes, std::vector<std::string>{"success"});

    const auto nothingOpen = runScript(parseScript("pay cancel\n").steps, *driver);
    EXPECT_FALSE(nothingOpen.ok());
    EXPECT_NE(nothingOpen.message().find("line 1"), std::string::npos) << nothingOpen.message();
    // An outcome the script language does not know is refused while parsing, before any sheet is
    // involved.
    EXPECT_NE(parseScript("pay later\n").error, "");
}

}  // namespace
}  // namespace host
