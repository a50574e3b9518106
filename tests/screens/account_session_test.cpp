/*
 * Drives the whole app through the end of a login session: the service refuses a request as void,
 * the user closes the message box, and the app must sign out to a bare login screen from which a
 * login leads home. The tests boot signed in and open the wealth tab, which leaves a figures
 * request pending until the test answers it. That lets a refusal land during a slide, under the
 * gesture lock or after another account's login. ZKDATA is shared by the whole process, so the
 * fixture clears the user and the product list around each test.
 */
#include <string>
#include <vector>

#include "core/app/BotBar.h"
#include "core/screens/account/Login.h"
#include "core/screens/wealth/ZKMine.h"
#include "tests/screens/gesture_screen_fixture.h"

namespace tolvar::session_testing {
namespace {

using app_testing::signedAnswer;
using gesture_testing::kCheckPadOrigin;
using gesture_testing::kCheckPadSide;
using gesture_testing::padPath;

constexpr const char* kVoidSession = "登录状态已失效，请重新登录";
constexpr const char* kAccountInfoPath = "/user/accountInfo.bl";

struct Account {
    std::string mobileNo;
    std::string userNm;
};

const Account kFirst{"13812345678", "TVfirst00001"};
const Account kSecond{"13987654321", "TVsecond0002"};

// The tests deliver this with HTTP status 200, so the app has to recognise the refusal from the
// content of the answer and not from a failed request.
std::string voidSessionAnswer() {
    return signedAnswer(std::string(R"({"errorMsg":")") + kVoidSession + R"("})", 102);
}

std::string loginAnswer(const Account& account) {
    return signedAnswer(R"({"statusCode":"login_success","statusMessage":"登录成功","mobileNo":")" +
                        account.mobileNo + R"(","userNm":")" + account.userNm +
                        R"(","userIdcardNo":"110101199001011237","inviteCode":"","shareCode":"654321",)"
                        R"("hasTradePw":"Y","bindBankCardYn":"N","userRealName":"张三"})");
}

// Just avlAmt and redAmt vary; the trade and experience dates stay empty, so they give the wealth
// tab nothing new to point at.
std::string figuresAnswer(const std::string& balance, const std::string& experience) {
    return signedAnswer(R"({"avlAmt":")" + balance +
                        R"(","accuAmt":"0.00","investingAmt":"0.00","yestdayIncome":"0.00",)"
                        R"("recentTradeDts":"","bindBankCardYn":"N","redAmt":")" +
                        experience + R"(","recentRedDts":""})");
}

// The whole app on its real screens, on a data folder that outlives the test's restarts, past the
// splash with the product list answered, and an account signed in as its login leaves it.
class SessionTest : public screen_testing::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        app_testing::forgetUser();
        // The product list is static and would carry over from an earlier test. bootSignedIn
        // relies on the boot asking for it, because answerProducts fails when no such request is
        // pending.
        ZKDATA::getInvestInfo().clear();
        ZKDATA::needUpdateInvest = true;
    }

    void TearDown() override {
        ScreenTest::TearDown();
        app_testing::forgetUser();
        ZKDATA::getInvestInfo().clear();
    }

    // With `pattern` the account's gesture lock is on.
    void bootSignedIn(const Account& account, const std::string& pattern = "") {
        const auto booted = bootApp({1080, 1920}, folder.path().string());
        ASSERT_TRUE(booted.ok()) << booted.message();
        driver->pump(2.5);
        answerProducts();
        // The account is put in place after the boot, so the app starts with the user forgotten in
        // SetUp and reaches home without a login or a lock.
        ZKDATA::setMobileNo(account.mobileNo);
        ZKDATA::setUserNm(account.userNm);
        ZKDATA::setIdCardNo("110101199001011237");
        // An empty pattern means no lock: the switch is off and the stored digest is left empty
        // instead of being made from an empty pattern.
        ZKDATA::setMimaOn(!pattern.empty());
        ZKDATA::setMimaStr(pattern.empty() ? "" : makeGestureDigest(pattern));
        ZKDATA::saveUserInfo();
        ZKDATA::saveMimaInfo();
    }

    void answerProducts() {
        const auto answered = driver->answer(
            "/dyh/invest_money.bl", 200,
            signedAnswer(
                R"([{"period":"30","lRate":"6.5","mRate":"7.0","hRate":"7.5","nextDate":"2026-12-24",)"
                R"("endDate":"2027-01-23","realInvestDays":"30","hight":"100000","middle":"100000",)"
                R"("low":"30000","pid":"P30"}])"));
        // An ASSERT in a helper returns from the helper alone; the calling test carries on, so the
        // first failure reported is the one to look at.
        ASSERT_TRUE(answered.ok()) << answered.message();
        driver->pumpFrames(2);
    }

    // Index 1 is the wealth tab and 2 the settings tab. The tap goes to the middle of the button's
    // place on the screen, as a finger would, so it fails to switch if something covers the bar.
    void tapTab(int index) {
        const engine::Rect tab = testing_support::worldRect(*main->getBotBar()->getTabButton(index));
        ASSERT_TRUE(driver->tap({tab.midX(), tab.midY()}).ok());
    }

    // The wealth tab, whose figures request waits for the test.
    void openWealth() {
        tapTab(1);
        driver->pump(0.3);
        ASSERT_EQ(main->getCurLayerID(), ZKID_MINE);
    }

    // The newest request is at the back of the list. It is answered by index because two figures
    // requests with the same path can be out at once, and a path would not tell them apart.
    void answerLastFigures(const std::string& answer) {
        const auto requests = driver->requests();
        ASSERT_FALSE(requests.empty());
        ASSERT_EQ(requests.back().path, kAccountInfoPath);
        ASSERT_TRUE(driver->answer(requests.size() - 1, 200, answer).ok());
        driver->pumpFrames(2);
    }

    // On the login screen, as a person: the number, its check, the password, the button.
    void logIn(const Account& account) {
        auto* login = dynamic_cast<Login*>(main->getCurLayer());
        ASSERT_NE(login, nullptr) << "on screen " << main->getCurLayerID();
        fill("输入您的手机号", account.mobileNo);
        answer("/user/check_mobile_no.bl", R"({"statusCode":"mobileno_registered","statusMessage":""})");
        fill("输入您的登录密码", "secret12");
        tapNode(login->getLoginButton());
        // The account that ends up signed in comes from this answer's body, so it has to be built
        // from the same account whose number was typed.
        const auto answered = driver->answer("/user/login.bl", 200, loginAnswer(account));
        ASSERT_TRUE(answered.ok()) << answered.message();
        driver->pump(0.5);
        // After a return from the background the home screen asks for the products again.
        for (const auto& request : driver->requests())
            if (request.path == "/dyh/invest_money.bl") return answerProducts();
    }

    // Draws the pattern on the check screen and waits for it to leave.
    void unlock(const std::string& pattern) {
        ASSERT_EQ(main->getCurLayerID(), ZKID_MIMA_CHECK);
        const auto drawn = driver->drag(padPath(kCheckPadOrigin, kCheckPadSide, pattern), 1.0);
        ASSERT_TRUE(drawn.ok()) << drawn.message();
        driver->pump(0.5);
    }

    // An empty layer stack matters as much as the login being on display: a screen left below it
    // could be reached again by going back.
    void expectLoginAlone() {
        EXPECT_EQ(main->getCurLayerID(), ZKID_LOGIN);
        EXPECT_TRUE(main->getLayerStack().empty()) << "nothing of the account signed out stays behind";
        EXPECT_FALSE(ZKDATA::isLoginUser());
        EXPECT_EQ(main->getMsgBox(), nullptr);
    }

    // Reads the file on disk and not ZKDATA's copy in memory, so it shows what was really saved. A
    // number without an entry gives an empty map, which callers must check before using at().
    engine::ValueMap mimaEntry(const std::string& mobileNo) const {
        const engine::ValueMap file = engine::Files::shared().readValueMap(ZKDATA::getMimaFilePath());
        const auto entry = file.find(mobileNo);
        return entry == file.end() ? engine::ValueMap{} : entry->second.asMap();
    }

    // Counts texts equal to the whole message, so two boxes stacked with the same words give 2,
    // which a look at the current box alone would not reveal.
    int boxesShowing(const std::string& text) const {
        int count = 0;
        for (const std::string& shown : driver->visibleTexts())
            count += shown == text ? 1 : 0;
        return count;
    }

    testing_support::TempFolder folder;
};

struct Closing {
    const char* name;
    bool background;  // a trip to the background while the box is up
    bool backKey;     // closed by the back key rather than its button
};

// GoogleTest finds this by its name and prints the case's name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const Closing& c, std::ostream* os) {
    *os << c.name;
}

class VoidSessionTest : public SessionTest, public ::testing::WithParamInterface<Closing> {};

TEST_P(VoidSessionTest, ClosingTheBoxSignsOutToTheLoginAloneAndALoginLeadsHome) {
    const Closing& c = GetParam();
    bootSignedIn(kFirst, "01258");
    openWealth();
    answerLastFigures(voidSessionAnswer());
    ASSERT_EQ(msgBoxText(), kVoidSession);
    EXPECT_TRUE(driver->hasText("关闭"));
    EXPECT_TRUE(ZKDATA::isLoginUser()) << "signed out only once the user has read why";
    if (c.background) {
        driver->background();
        driver->foreground();
        driver->pump(0.5);
        unlock("01258");
        ASSERT_EQ(msgBoxText(), kVoidSession);
        // Back on display, the wealth tab has asked for its figures again. Refusing that request
        // too must not queue a second box, since expectLoginAlone below wants none left after a
        // single closing.
        answerLastFigures(voidSessionAnswer());
    }
    if (c.backKey) {
        driver->pressBack();
    } else {
        tap("关闭");
    }
    driver->pump(0.5);
    expectLoginAlone();
    EXPECT_EQ(ZKDATA::getMobileNo(), "");
    // Checked with ASSERT because the at() on the next line throws when the key is absent.
    ASSERT_EQ(mimaEntry(kFirst.mobileNo).count("mimaOn"), 1u) << "the number's gesture entry is kept";
    EXPECT_TRUE(mimaEntry(kFirst.mobileNo).at("mimaOn").asBool());
    // A second store on the same file reads what was written, apart from the values the shared
    // store holds in memory. The fallback "x" makes a missing key fail, so the empty name must
    // really have been saved.
    engine::SettingsStore written;
    written.setFilePath(engine::SettingsStore::shared().filePath());
    EXPECT_EQ(written.getString("userNm", "x"), "") << "signed out on disk too";

    logIn(kFirst);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_TRUE(main->getLayerStack().empty());
    EXPECT_TRUE(ZKDATA::isLoginUser());
    // The login answer says nothing about a lock, so the switch can only come from the gesture
    // entry kept under the number.
    EXPECT_TRUE(ZKDATA::isMimaOn()) << "the number's lock comes back with its login";
}

INSTANTIATE_TEST_SUITE_P(Closings, VoidSessionTest,
                         ::testing::Values(Closing{"ItsButton", false, false},
                                           Closing{"TheBackKey", false, true},
                                           Closing{"ItsButtonAfterATripToTheBackground", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionTest, ManyRefusalsOfOneVoidSessionShowOneBoxAndOneSignOut) {
    bootSignedIn(kFirst);
    openWealth();
    // Tabs changed while the service is slow: two figures requests of the same session are out.
    tapTab(2);
    driver->pump(0.3);
    openWealth();
    // Both requests must still be out; had leaving the tab dropped the first, the test would prove
    // nothing about repeated refusals.
    ASSERT_EQ(driver->requests().size(), 2u);
    ASSERT_TRUE(driver->answer(0, 200, voidSessionAnswer()).ok());
    driver->pumpFrames(2);
    // An answered request leaves the list, so index 0 now means the second one.
    ASSERT_TRUE(driver->answer(0, 200, voidSessionAnswer()).ok());
    driver->pumpFrames(2);
    EXPECT_EQ(boxesShowing(kVoidSession), 1);
    tap("关闭");
    driver->pump(0.5);
    expectLoginAlone();
    EXPECT_EQ(boxesShowing(kVoidSession), 0);
}

TEST_F(SessionTest, ALateRefusalOfTheSignedOutSessionLeavesTheNextAccountSignedIn) {
    bootSignedIn(kFirst);
    openWealth();
    tapTab(2);
    driver->pump(0.3);
    openWealth();
    // Refuses the older of the two requests; the other stays pending through the sign-out and the
    // next login.
    ASSERT_TRUE(driver->answer(0, 200, voidSessionAnswer()).ok());
    driver->pumpFrames(2);
    tap("关闭");
    driver->pump(0.5);
    logIn(kSecond);
    ASSERT_EQ(ZKDATA::getUserNm(), kSecond.userNm);

    // The first account's other request, refused for its void session, comes only now.
    ASSERT_EQ(driver->requests().size(), 1u);
    // Shows that the request still waiting was sent for the first account, although the second is
    // now signed in.
    EXPECT_EQ(driver->requests()[0].parameter("userName"), kFirst.userNm);
    ASSERT_TRUE(driver->answer(0, 200, voidSessionAnswer()).ok());
    driver->pump(0.5);
    EXPECT_EQ(main->getMsgBox(), nullptr) << "nothing left to tell of a session already ended";
    EXPECT_EQ(ZKDATA::getUserNm(), kSecond.userNm);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
}

TEST_F(SessionTest, ARefusalClosedDuringASlideSignsOutOnceTheSlideHasEnded) {
    bootSignedIn(kFirst);
    openWealth();
    tapTab(2);
    // A single frame starts the slide without finishing it; the two isTransitioning checks prove
    // that the refusal and the closing of the box both fall within it.
    driver->pumpFrames(1);
    ASSERT_TRUE(main->isTransitioning());
    ASSERT_TRUE(driver->answer(0, 200, voidSessionAnswer()).ok());
    driver->pumpFrames(1);
    ASSERT_EQ(msgBoxText(), kVoidSession);
    driver->pressBack();
    ASSERT_TRUE(main->isTransitioning()) << "the box went while the settings tab still slides in";
    driver->pump(0.5);
    expectLoginAlone();
}

TEST_F(SessionTest, ARefusalThatArrivesUnderTheGestureLockIsReadOnceUnlockedAndThenSignsOut) {
    bootSignedIn(kFirst, "01258");
    openWealth();
    driver->background();
    driver->foreground();
    driver->pump(0.5);
    ASSERT_EQ(main->getCurLayerID(), ZKID_MIMA_CHECK);
    // This request was sent before the trip to the background and is answered while the check
    // screen covers the wealth tab.
    answerLastFigures(voidSessionAnswer());
    EXPECT_TRUE(ZKDATA::isLoginUser());

    unlock("01258");
    ASSERT_EQ(main->getCurLayerID(), ZKID_MINE);
    ASSERT_EQ(msgBoxText(), kVoidSession);
    // Back on display the overview asks again, and hears the same.
    answerLastFigures(voidSessionAnswer());
    EXPECT_EQ(boxesShowing(kVoidSession), 1);
    tap("关闭");
    driver->pump(0.5);
    expectLoginAlone();
    logIn(kFirst);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
}

TEST_F(SessionTest, TheNextAccountsMarksAreNotDrivenByTheFiguresTheLastOneSaw) {
    bootSignedIn(kFirst);
    openWealth();
    answerLastFigures(figuresAnswer("5000.00", "500.00"));
    // The first account looked at everything, then bought: a trade to look at.
    ZKDATA::setAvlAmt("5000.00");
    ZKDATA::setExpValue("500.00");
    ZKDATA::setTransFlag(true);
    tapTab(2);
    driver->pump(0.3);
    // Here the user signs out from the settings tab and confirms, so the clearing is tested
    // without any refusal.
    tap("退出当前账户");
    tap("确认");
    driver->pump(0.5);
    expectLoginAlone();
    logIn(kSecond);
    openWealth();
    answerLastFigures(figuresAnswer("0.00", "0.00"));
    auto* mine = dynamic_cast<ZKMine*>(main->getCurLayer());
    ASSERT_NE(mine, nullptr);
    // A mark is a child of its row under kMarkName, so a null result means the row carries none.
    EXPECT_EQ(mine->getTradeRow()->getChildByName(ZKMine::kMarkName), nullptr);
    EXPECT_EQ(mine->getExperienceRow()->getChildByName(ZKMine::kMarkName), nullptr);
}

}  // namespace
}  // namespace tolvar::session_testing
