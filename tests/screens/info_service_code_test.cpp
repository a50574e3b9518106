/*
 * Checks the screen on which a user enters an adviser's four-digit service code. Pressing the
 * button checks the length and sends the code with the mobile number; an accepted code puts the
 * adviser's name and number into ZKDATA and leads back to the home screen, while a refusal or
 * failure shows a message and changes neither. Each test starts with the screen open and no
 * adviser stored, a state SetUp arranges and TearDown restores because ZKDATA is static.
 */
#include <string>
#include <vector>

#include "core/app/ZKConst.h"
#include "core/data/ZKDATA.h"
#include "core/screens/info/ServiceCode.h"
#include "core/widgets/JQEditBox.h"
#include "host/driver/SceneSearch.h"
#include "tests/screens/account_fixture.h"

namespace tolvar::account_testing {
namespace {

constexpr const char* kBindPath = "/user/bindEmpInvite.bl";
constexpr const char* kMobileNo = "13822223333";

// The statusCode is the same for both outcomes: an empty errorMsg means the code was accepted, any
// other text is a refusal to be shown.
std::string boundBody(const std::string& errorMsg, const std::string& name, const std::string& phone) {
    return R"({"statusCode":"emp_bound","errorMsg":")" + errorMsg + R"(","empNm":")" + name +
           R"(","empPhone":")" + phone + R"("})";
}

engine::Vec2 rectCentre(const engine::Rect& rect) {
    return {rect.midX(), rect.midY()};
}

// The service code screen over a stand-in home screen, for a signed-in user without an adviser.
class ServiceCodeTest : public AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        ZKDATA::setMobileNo(kMobileNo);
        ZKDATA::setUserNm("TVABCDEFGHJK");
        ZKDATA::setServiceNm("");
        ZKDATA::setServiceNum("");
        screen = open<ServiceCode>(ZKID_SERVICE_CODE);
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override {
        AccountTest::TearDown();
        ZKDATA::setServiceNm("");
        ZKDATA::setServiceNum("");
    }

    // Returns with the request still pending, so the test decides how and when it is answered.
    void submit(const std::string& code) {
        fillField(screen->getCodeField(), code);
        tap("提交");
    }

    ServiceCode* screen = nullptr;
};

TEST_F(ServiceCodeTest, ACodeThatIsNotFourDigitsIsRefusedBeforeSending) {
    struct Case {
        const char* code;
        const char* toast;
    };
    const Case cases[] = {
        {"", "请输入正确的服务码"},
        {"123", "服务码输入错误，请重新输入"},
        {"12345", "服务码输入错误，请重新输入"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Set directly, so that the check behind the button gets exactly this text, whatever
        // typing it would do.
        screen->getCodeField()->setText(c.code);
        tap("提交");
        EXPECT_TRUE(driver->hasText(c.toast)) << ::testing::PrintToString(driver->visibleTexts());
        EXPECT_TRUE(driver->requests().empty());
        // Gives the toast time to go away; 123 and 12345 expect the same words, so a leftover
        // toast would satisfy the next case.
        driver->pump(2.1);
    }
}

TEST_F(ServiceCodeTest, AKnownCodeStoresTheAdviserAndGoesBack) {
    submit("8801");
    const auto sent = pending(kBindPath);
    EXPECT_EQ(sent.parameter("mobileNo"), kMobileNo);
    EXPECT_EQ(sent.parameter("inviteCode"), "8801");
    EXPECT_EQ(sent.parameters.size(), 5u) << "mobileNo, inviteCode, rn, ts and cVal only";
    answer(kBindPath, boundBody("", "李明", "13900008801"));
    settle();
    EXPECT_EQ(ZKDATA::getServiceNm(), "李明");
    EXPECT_EQ(ZKDATA::getServiceNum(), "13900008801");
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);

    // Kept in memory until the next save, then read back from the store.
    ZKDATA::saveUserInfo();
    // Emptied in memory first, so that the values read back can only come from the store.
    ZKDATA::setServiceNm("");
    ZKDATA::setServiceNum("");
    ZKDATA::loadUserInfo();
    EXPECT_EQ(ZKDATA::getServiceNm(), "李明");
    EXPECT_EQ(ZKDATA::getServiceNum(), "13900008801");
}

TEST_F(ServiceCodeTest, ARefusedCodeShowsTheServicesMessageAndTheScreenStays) {
    submit("1234");
    answer(kBindPath, boundBody("服务码不存在，请向店员确认", "", ""));
    EXPECT_EQ(msgBoxText(), "服务码不存在，请向店员确认");
    EXPECT_TRUE(driver->hasText("关闭"));
    tap("关闭");
    settle();
    EXPECT_EQ(main->getCurLayerID(), ZKID_SERVICE_CODE);
    EXPECT_EQ(ZKDATA::getServiceNm(), "");
    EXPECT_EQ(ZKDATA::getServiceNum(), "");
}

TEST_F(ServiceCodeTest, FailedRequestsLeaveTheScreenAndTheRecordAsTheyWere) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        const char* message;
    };
    const Case cases[] = {
        {"unreachable", 500, "", "网络无法连接"},
        {"refused", 200, signedAnswer(R"({"errorMsg":"请求参数错误"})", 102), "请求参数错误"},
        {"broken", 200, "{\"code\":101,", "网络异常，请您稍后重试"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one screen, so each submit after the first also proves that a failed
        // request does not block the next one.
        submit("8801");
        ASSERT_TRUE(driver->answer(kBindPath, c.status, c.body).ok());
        driver->pumpFrames(2);
        EXPECT_EQ(msgBoxText(), c.message);
        main->removeMsgBox();
        EXPECT_EQ(main->getCurLayerID(), ZKID_SERVICE_CODE);
        EXPECT_EQ(ZKDATA::getServiceNm(), "");
    }
}

TEST_F(ServiceCodeTest, PressingAgainWhileTheRequestRunsSendsNothingMore) {
    submit("8801");
    // The waiting spinner takes the touch; a press that reaches the button is dropped as well.
    EXPECT_FALSE(driver->tapText("提交").ok());
    // Calls the handler directly, past the spinner, to reach the guard behind it; the log entry
    // checked below is the trace of the dropped request.
    screen->submitTouched();
    EXPECT_EQ(sentPaths(), std::vector<std::string>{kBindPath});
    EXPECT_TRUE(logged("There is a running main http connection, yet..."));
    answer(kBindPath, boundBody("", "李明", "13900008801"));
}

TEST_F(ServiceCodeTest, AnAnswerWithoutTheAdvisersMembersStoresEmptyValues) {
    // The old name makes it visible that members of the wrong type overwrite the stored value with
    // an empty one instead of leaving it alone. An answer without an errorMsg still counts as
    // accepted, so the screen goes back home.
    ZKDATA::setServiceNm("旧顾问");
    submit("8801");
    answer(kBindPath, R"({"empNm":7,"empPhone":null})");
    settle();
    EXPECT_EQ(ZKDATA::getServiceNm(), "");
    EXPECT_EQ(ZKDATA::getServiceNum(), "");
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
}

TEST_F(ServiceCodeTest, TheExplanationSitsAboveTheRowAndTheButtonBelow) {
    const auto centreOf = [&](const std::string& text) {
        const auto labels = testing_support::labelsShowing(*driver->scene(), text);
        EXPECT_EQ(labels.size(), 1u) << text;
        return labels.empty() ? engine::Vec2{} : rectCentre(testing_support::worldRect(*labels.front()));
    };
    const engine::Vec2 label = centreOf("填写服务码");
    const engine::Vec2 first = centreOf("服务码代表为您服务的Tolvar金融员工的编码，");
    const engine::Vec2 second = centreOf("该员工将为您提供一对一的专业服务。");
    const engine::Vec2 button = centreOf("提交");
    // 1080 x 1920: the row at the centre, 170 high.
    EXPECT_NEAR(label.y, 960, 1);
    // That is 1230 for the first line and, further down, 740 for the button. y grows upwards, so
    // the second line of the explanation has the smaller value.
    EXPECT_NEAR(first.y, 960 + 170 + 100, 1);
    EXPECT_LT(second.y, first.y);
    EXPECT_NEAR(button.y, 960 - 170 - 50, 1);
    EXPECT_NEAR(testing_support::worldRect(*screen->getCodeField()).size.height, 170, 1);
}

}  // namespace
}  // namespace tolvar::account_testing
