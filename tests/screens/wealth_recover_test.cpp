/*
 * Tests early redemption of an investment: the screen is pushed with its figures, the red button
 * raises a confirmation, and only confirming sends the request. The answer then decides between a
 * success box with the trade flag set and a message box with the flag untouched. The tests follow
 * that order, so confirm() must run before a request can be answered or failed. Requests leave the
 * driver's list once answered, which lets its size show how many are still pending.
 */
#include "core/screens/wealth/Recover.h"
#include "core/widgets/ZKMsgBox.h"
#include "wealth_fixture.h"

namespace tolvar::wealth_testing {
namespace {

constexpr const char* kRedeemPath = "/user/redeem_apply.bl";

// The keys are the screen's contract: 1 is the id sent as creditId, 2 the principal, 3 the loss, 4
// and 5 the ends of the income range, 6 the total and 7 the experience money. The total is
// 10000.00 + 500.00 = 10500.00.
engine::Value figures() {
    return engine::Value(engine::IntValueMap{{1, engine::Value("CR1001")},
                                             {2, engine::Value("10000.00")},
                                             {3, engine::Value("96.58")},
                                             {4, engine::Value("31.56")},
                                             {5, engine::Value("38.69")},
                                             {6, engine::Value("10500.00")},
                                             {7, engine::Value("500.00")}});
}

class RecoverTest : public WealthTest {
  protected:
    Recover* open(engine::Size window = {1080, 1920}) {
        boot({ZKID_RECOVER}, "110101199001011237", window);
        // Without this check a failed boot() would go on to push a layer, since its fatal
        // assertion leaves boot() only.
        if (::testing::Test::HasFatalFailure()) return nullptr;
        main->pushLayer(ZKID_RECOVER, figures(), false);
        driver->pump(0.5);
        return screen();
    }
    Recover* screen() const { return dynamic_cast<Recover*>(main->getCurLayer()); }

    // Presses the red button and answers its confirmation with `choice`.
    void confirm(const std::string& choice) {
        tapText("同意收益减少并提前赎回");
        // A fatal failure here ends only this helper; the calling test carries on with its next
        // line.
        ASSERT_NE(main->getMsgBox(), nullptr);
        EXPECT_TRUE(driver->hasText("确定赎回？"));
        tapText(choice);
        driver->pumpFrames(2);
    }
};

TEST_F(RecoverTest, ShowsTheHoldingsFiguresAsReceived) {
    ASSERT_NE(open(), nullptr);
    for (const char* text :
         {"收益损失将超过96.58元", "10500.00", "10000.00", "500.00", "31.56~38.69", "本次投资金额（元）",
          "投资本金（元）", "体验金额（元）", "赎回后收益（元）", "包含体验金所带来收益",
          "预计7日内赎回至账户余额", "（利息结算至到账户日前一天）"})
        EXPECT_TRUE(driver->hasText(text)) << text;
    EXPECT_TRUE(driver->requests().empty()) << "nothing is sent before the confirmation";
}

TEST_F(RecoverTest, CancellingTheConfirmationSendsNothing) {
    ASSERT_NE(open(), nullptr);
    confirm("取消");
    // The list is read after the box has handled the tap, so a request sent by cancelling would
    // show up here.
    EXPECT_TRUE(driver->requests().empty());
    EXPECT_EQ(main->getMsgBox(), nullptr);
}

TEST_F(RecoverTest, AnAcceptedRedemptionSetsTheTradeFlagAndSaysSo) {
    ASSERT_NE(open(), nullptr);
    confirm("确认");
    EXPECT_EQ(host->umengEvents().back(), "c_1_0_0_wealth_current_redeem_redeem");
    const auto requests = driver->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kRedeemPath);
    EXPECT_EQ(requests[0].parameter("creditId"), "CR1001");
    EXPECT_EQ(requests[0].parameter("userName"), "TV3k9d2x7q1m");
    EXPECT_EQ(requests[0].parameter("mobileNo"), "13800138000");
    // Success is the string "true", not a JSON boolean, as the refusal cases below confirm.
    answer(kRedeemPath, R"({"success":"true"})");
    EXPECT_TRUE(ZKDATA::getTransFlag());
    EXPECT_TRUE(driver->hasText("已申请赎回"));
    EXPECT_EQ(msgBoxText(), "预计7日内将会赎回至您的账户");
    tapText("关闭");
    EXPECT_EQ(main->getMsgBox(), nullptr) << "no error box follows";
    EXPECT_EQ(main->getCurLayerID(), ZKID_RECOVER) << "the screen stays";
}

TEST_F(RecoverTest, RefusalsShowTheirMessageAndLeaveTheTradeFlag) {
    struct Case {
        const char* name;
        std::string body;
        std::string shown;
    };
    // A success member that is present and not null decides first: "false" gives the general text
    // even beside an errorMsg, and so does the boolean true. With success null or absent, errorMsg
    // is shown if it is a string. Everything else, including an array body, falls back to the
    // general text.
    const Case cases[] = {
        {"reason", R"({"errorMsg":"该笔投资正在赎回中"})", "该笔投资正在赎回中"},
        {"too early", R"({"errorMsg":"购买时间不足30天，无法赎回。"})", "购买时间不足30天，无法赎回。"},
        {"false with a reason", R"({"success":"false","errorMsg":"x"})", "不能进行赎回操作！"},
        {"boolean true", R"({"success":true})", "不能进行赎回操作！"},
        {"null success", R"({"success":null,"errorMsg":"已赎回"})", "已赎回"},
        {"nothing", R"({})", "不能进行赎回操作！"},
        {"reason of another type", R"({"errorMsg":12})", "不能进行赎回操作！"},
        {"array", R"([1])", "不能进行赎回操作！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(), nullptr);
        confirm("确认");
        answer(kRedeemPath, c.body);
        // The flag starts out clear because each case has a fresh fixture, so a refusal that set
        // it would be noticed.
        EXPECT_FALSE(ZKDATA::getTransFlag());
        EXPECT_TRUE(driver->hasText("提示"));
        EXPECT_EQ(msgBoxText(), c.shown);
        EXPECT_TRUE(driver->hasText("收益损失将超过96.58元")) << "the page is unchanged";
        TearDown();
        SetUp();
    }
}

TEST_F(RecoverTest, ADoubleTapSendsOneRedemption) {
    Recover* recover = open();
    ASSERT_NE(recover, nullptr);
    // The position is measured once, so both taps hit the same point even though the confirmation
    // covers the button by the second.
    const engine::Rect button = testing_support::worldRect(*recover->getRedeemButton());
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(driver->tap({button.midX(), button.midY()}).ok());
    driver->pumpFrames(1);
    ASSERT_NE(main->getMsgBox(), nullptr) << "the second tap lands on the confirmation";
    const auto ok = testing_support::labelsShowing(*main->getMsgBox(), "确认");
    ASSERT_EQ(ok.size(), 1u);
    // Measured before tapping, because the first tap may close the box and take its label away.
    const engine::Rect okRect = testing_support::worldRect(*ok[0]);
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(driver->tap({okRect.midX(), okRect.midY()}).ok());
    driver->pumpFrames(2);
    EXPECT_EQ(driver->requests().size(), 1u);
    // A confirmation that still arrives while the request runs sends nothing more.
    recover->recoverProc(ZKMsgBox::kOkCode);
    EXPECT_EQ(driver->requests().size(), 1u);
    answer(kRedeemPath, R"({"success":"true"})");
    // The answered request is gone from the list and nothing was queued behind it.
    EXPECT_TRUE(driver->requests().empty());
}

TEST_F(RecoverTest, AFailedRequestShowsNoBoxOfItsOwn) {
    ASSERT_NE(open(), nullptr);
    confirm("确认");
    // The failure is injected straight into the driver, so time has to be pumped by hand before
    // its effects can be read.
    ASSERT_TRUE(driver->fail(kRedeemPath, "unreachable").ok());
    driver->pump(0.5);
    EXPECT_FALSE(ZKDATA::getTransFlag());
    EXPECT_FALSE(driver->hasText("已申请赎回"));
}

TEST_F(RecoverTest, AShortScreenScrollsOverTheWholePage) {
    // The window is short enough that the page's full height, 1704 * SCALE, exceeds the visible
    // part; the second comparison makes sure this test really covers scrolling.
    Recover* recover = open({720, 960});
    ASSERT_NE(recover, nullptr);
    EXPECT_FLOAT_EQ(recover->getPage()->getInnerContainerSize().height, 1704 * SCALE);
    EXPECT_GT(recover->getPage()->getInnerContainerSize().height,
              recover->getPage()->getContentSize().height);
}

TEST_F(RecoverTest, WithoutEveryFigureTheScreenIsNotMade) {
    boot({ZKID_RECOVER});
    // Only the id is given. Creation is refused as a whole instead of showing a page with gaps, so
    // the home screen remains the current layer.
    main->pushLayer(ZKID_RECOVER, engine::IntValueMap{{1, engine::Value("CR1001")}}, false);
    driver->pump(0.5);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
}

}  // namespace
}  // namespace tolvar::wealth_testing
